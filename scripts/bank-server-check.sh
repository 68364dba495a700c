#!/usr/bin/env bash
# Follows README's "Preparing a bank's own server" step by step on a fresh private MariaDB (binary logging on, as
# a bank runs it) and ends with a week exported with no finding:
#   the bank's core tables with the demo bank's rows, standing in for a real core schema
#   1. the bank scripts, run by an administrator account with exactly the README's rights
#   2. the offices statement
#   3. every code list imported with `kivu-cli reference import` from a file as the regulator publishes it
#   4. the parameter rows
#   then the program's account with the README's GRANT, a profile written with `kivu-cli profile`, and the week:
#   `kivu-cli fill --all`, `check`, `export --strict`.
# Usage: scripts/bank-server-check.sh [BUILD_DIR]   (default build-test, installed into a temporary prefix)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build-test}")
[ -x "$build/bin/kivu-cli" ] || { echo "build $build first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kivu-bank-check.XXXXXX")
cleanup() {
    scripts/db-server.sh stop "$work/db" || true
    rm -rf "$work"
}
trap cleanup EXIT
# Installed as a workstation installs it: the tool and the scripts come from the prefix.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cli=$work/prefix/bin/kivu-cli
scripts=$work/prefix/share/kivu/database/bank
port=$(KIVU_DB_SERVER_ARGS="--log-bin=$work/db/binlog --server-id=1" scripts/db-server.sh start "$work/db")
root_sql() { scripts/db-server.sh client "$work/db" "$@"; }
as() { # ACCOUNT PASSWORD SCHEMA: the mariadb client over TCP as that account
    MYSQL_PWD=$2 mariadb --no-defaults -h127.0.0.1 -P"$port" -u"$1" "$3"
}
step() { echo "== $*" >&2; }

step "the bank's core schema (the demo bank's core tables and rows)"
root_sql -e "CREATE DATABASE demo; CREATE DATABASE core_only; CREATE DATABASE bank"
cat database/schema/*.sql database/demo/*.sql | root_sql demo
root_sql core_only <database/schema/01_core_tables.sql
for t in $(root_sql -N -e "SELECT table_name FROM information_schema.tables WHERE table_schema = 'core_only'"); do
    root_sql -e "CREATE TABLE bank.\`$t\` LIKE demo.\`$t\`; INSERT INTO bank.\`$t\` SELECT * FROM demo.\`$t\`"
done

step "1. the bank scripts, as the administrator account with the README's rights"
admin_pass=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
root_sql <<SQL
CREATE USER 'kivu_admin'@'127.0.0.1' IDENTIFIED BY '$admin_pass';
GRANT SELECT, INSERT, DELETE, CREATE, ALTER, DROP, INDEX, CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE
    ON bank.* TO 'kivu_admin'@'127.0.0.1';
SET GLOBAL log_bin_trust_function_creators = 1;
SQL
for f in "$scripts"/*.sql; do as kivu_admin "$admin_pass" bank <"$f"; done

step "2. the offices"
as kivu_admin "$admin_pass" bank <<'SQL'
INSERT INTO kivu_ref_kantor (id, sandi, keterangan, selectable)
SELECT ROW_NUMBER() OVER (ORDER BY sandi_cabang), sandi_cabang,
       COALESCE(MIN(CASE WHEN jenis_kantor <> 'K' THEN nama_kantor END), MIN(nama_kantor)), 1
FROM app_kode_kantor GROUP BY sandi_cabang;
SQL

step "the program's account with the README's GRANT, and its profile"
kivu_pass=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
root_sql <<SQL
CREATE USER 'kivu'@'127.0.0.1' IDENTIFIED BY '$kivu_pass';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, CREATE TEMPORARY TABLES, EXECUTE ON bank.* TO
    'kivu'@'127.0.0.1';
SQL
ini=$work/config/kivu/kivu.ini
KIVU_DB_PASSWORD=$kivu_pass "$cli" profile --ini "$ini" --slot 1 --name "Kantor Pusat" --host 127.0.0.1 \
    --port "$port" --user kivu --database bank --core bank
printf 'admin123\n' >"$work/admin.pass"
chmod 600 "$work/admin.pass"
login=(--ini "$ini" --user admin --password-file "$work/admin.pass")

step "3. the regulator's code lists, one file each"
mkdir "$work/ojk"
for table in $(root_sql -N -e "SELECT table_name FROM information_schema.tables WHERE table_schema = 'demo' AND
        table_name LIKE 'kivu\\_ref\\_%' AND table_name NOT IN ('kivu_ref_kode_form', 'kivu_ref_kantor')"); do
    # The regulator's spreadsheet saved as CSV with ";" and a header row.
    description=$(root_sql -N -e "SELECT column_name FROM information_schema.columns WHERE table_schema = 'demo'
        AND table_name = '$table' AND column_name NOT IN ('id', 'sandi', 'selectable')")
    { echo "Sandi;Keterangan;Selectable"
      root_sql -N demo -e "SELECT sandi, REPLACE(\`$description\`, '\"', '\"\"'), selectable FROM \`$table\` ORDER BY id" |
          awk -F'\t' '{ printf "%s;\"%s\";%s\r\n", $1, $2, $3 }'
    } >"$work/ojk/$table.csv"
    "$cli" reference import --table "$table" --file "$work/ojk/$table.csv" --dry-run "${login[@]}"
    "$cli" reference import --table "$table" --file "$work/ojk/$table.csv" "${login[@]}"
done
"$cli" reference list "${login[@]}"

step "4. the parameter rows"
# The bank's own values; here the demo bank's, written out as the README's REPLACE.
values=$(root_sql -N demo -e "SELECT GROUP_CONCAT(CONCAT('(', QUOTE(id), ', ', QUOTE(\`value\`), ')') SEPARATOR ', ')
    FROM parameter WHERE id IN ('KIVU_KODE_LJK', 'KIVU_KODE_SEKTOR_LJK', 'SYS_AKTIF_TUTUP_TRANSAKSI',
        'SYS_AKTIF_EOM_OTOMATIS', 'SYS_TRANSAKSI_SABTU', 'SYS_TRANSAKSI_MINGGU', 'MAX_LIMIT_PC', 'LOCK_SYSTEM',
        'LAST_VERSION_KIVU', 'CEK_LAST_VERSION_KIVU') OR id LIKE 'SYS\\_TANGGAL\\_TUTUP\\_TRANSAKSI%'")
echo "REPLACE INTO parameter (id, \`value\`) VALUES $values;" | as kivu_admin "$admin_pass" bank

step "the week: fill, check, export --strict"
mkdir "$work/out"
"$cli" fill --all --yes "${login[@]}" >/dev/null
"$cli" check "${login[@]}"
"$cli" export --folder "$work/out" --yes --strict "${login[@]}"
ready=$(find "$work/out" -name '*.ready' | wc -l)
[ "$ready" -eq 11 ] || { echo "export wrote $ready .ready files, not 11" >&2; exit 1; }
echo "bank server prepared as README says; the week exported with no finding ($ready forms)"
