#!/usr/bin/env bash
# Import All of one large submission file against LOAD DATA LOCAL INFILE of the same file into a copy
# of the table, measured alternately in one run. Prints both medians, the ratio and the peak memory (resident) of
# each; Import All's must stay flat whatever ROWS is (it reads its files in blocks, never whole).
# Usage: bench/import_all.sh [ROWS (200000)] [RUNS (5)]    e.g. 200000 and 2000000 for the memory figures
# Builds an optimised kivu-cli in build-bench/ (KIVU_BENCH_BUILD names another build folder that has one).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
rows=${1:-200000}
runs=${2:-5}
if [ -z "${KIVU_BENCH_BUILD:-}" ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVU_BUILD_TESTS=OFF >/dev/null
    cmake --build build-bench --target kivu-cli >/dev/null
fi
build=${KIVU_BENCH_BUILD:-$root/build-bench}
cli=$build/bin/kivu-cli
[ -x "$cli" ] || { echo "kivu-cli tidak ada di $build/bin" >&2; exit 2; }

shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=/tmp
work=$(mktemp -d "$shm/kivu-bench.XXXXXX")
cleanup() {
    "$root/scripts/db-server.sh" stop "$work/db" || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/tmp"
# The server's temporary tables in the run's own folder: a shared /tmp may be cleaned meanwhile.
port=$(KIVU_DB_SERVER_ARGS="--tmpdir=$work/tmp" scripts/db-server.sh start "$work/db")
password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
sql() { scripts/db-server.sh client "$work/db" "$@"; }
sql <<SQL
CREATE USER 'kivu_bench'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kivu_bench'@'127.0.0.1';
CREATE DATABASE kivu_bench CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
SQL
cat database/schema/*.sql database/demo/*.sql | sql kivu_bench

# CR006 rows of every kind of value: texts, a stripped account number, dates, "#0.00" and plain numbers.
echo "Mengisi kivu_cr006 dengan $rows baris..." >&2
sql kivu_bench <<SQL
INSERT INTO kivu_cr006
SELECT 'D', LPAD(1 + seq % 4, 3, '0'), CONCAT('DEBITUR NOMOR ', seq), CONCAT('C', LPAD(seq, 9, '0')),
       LPAD(seq * 7, 16, '3'), 'K01', LPAD(seq, 12, '0'), '10', '2026-12-05' + INTERVAL seq % 7 DAY,
       '2029-12-05' + INTERVAL seq % 365 DAY, '1', '011000', 'U', 10 + (seq % 900) / 100, '01',
       1000000 * (1 + seq % 50), 1000000 * (1 + seq % 50) - seq % 1000, 500000 + seq * 3.5, '10',
       2000000 + seq
FROM seq_1_to_$rows;
CREATE TABLE kivu_cr006_salinan LIKE kivu_cr006;
SQL

ini=$work/kivu.ini
KIVU_DB_PASSWORD=$password "$cli" profile --ini "$ini" --slot 1 --name Bench --host 127.0.0.1 --port "$port" \
    --user kivu_bench --database kivu_bench
export KIVU_PASSWORD=admin123
login=(--ini "$ini" --user admin)
mkdir "$work/files"
"$cli" export --folder "$work/files" --yes "${login[@]}" >/dev/null 2>&1
file=$work/files/01020101.602317.0000.20261211.ready
echo "File: $(($(wc -l <"$file") - 1)) baris, $(du -h "$file" | cut -f1)" >&2

# Seconds and peak kilobytes of one command.
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    cat "$work/time"
}
import_all() {
    sql kivu_bench -e "TRUNCATE TABLE kivu_cr006"
    timed "$cli" import --folder "$work/files" --yes "${login[@]}"
}
# $1: extra client option (--compress: what a program's connection to a server on another machine uses).
load_data() {
    sql kivu_bench -e "TRUNCATE TABLE kivu_cr006_salinan"
    MYSQL_PWD=$password timed mariadb --no-defaults --local-infile=1 ${1:-} -h 127.0.0.1 -P "$port" -u kivu_bench \
        kivu_bench -e "LOAD DATA LOCAL INFILE '$file' INTO TABLE kivu_cr006_salinan CHARACTER SET latin1
            FIELDS TERMINATED BY '|' LINES TERMINATED BY '\r\n' IGNORE 1 LINES"
}

import_all >/dev/null # warm-up
load_data >/dev/null
load_data --compress >/dev/null
a=()
b=()
c=()
mem_a=0
mem_b=0
for i in $(seq 1 "$runs"); do
    read -r t m < <(import_all)
    a+=("$t")
    mem_a=$((m > mem_a ? m : mem_a))
    read -r t m < <(load_data)
    b+=("$t")
    mem_b=$((m > mem_b ? m : mem_b))
    read -r t m < <(load_data --compress)
    c+=("$t")
    echo "run $i: Import All ${a[-1]} s, LOAD DATA ${b[-1]} s, LOAD DATA --compress ${c[-1]} s;" \
        "peak so far: Import All $((mem_a / 1024)) MB, LOAD DATA $((mem_b / 1024)) MB" >&2
done

# Both paths must leave the same rows.
same=$(sql kivu_bench -N -e "SELECT COUNT(*) FROM (SELECT * FROM kivu_cr006 UNION ALL SELECT * FROM kivu_cr006_salinan) u" )
distinct=$(sql kivu_bench -N -e "SELECT COUNT(*) FROM (SELECT * FROM kivu_cr006 UNION SELECT * FROM kivu_cr006_salinan) u")
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ma=$(median "${a[@]}")
mb=$(median "${b[@]}")
mc=$(median "${c[@]}")
echo "baris: $rows, putaran: $runs (setelah pemanasan), baris sama: $([ "$same" -eq $((2 * distinct)) ] && echo ya || echo TIDAK)"
echo "Import All (kivu-cli import):                      median ${ma} s, memori puncak $((mem_a / 1024)) MB"
echo "LOAD DATA LOCAL INFILE:                           median ${mb} s, memori puncak klien $((mem_b / 1024)) MB"
echo "LOAD DATA LOCAL INFILE --compress:                median ${mc} s"
# Which way the program's rows went, from its driver log beside the INI file.
echo "jalur Import All: $(grep -a 'Import kivu_bench.kivu_cr006:' "$work/Zotra.err" | tail -n 1)"
awk -v a="$ma" -v b="$mb" -v c="$mc" 'BEGIN {
    printf "rasio Import All / LOAD DATA: %.2f (sasaran <= 1.3)\n", a / b
    printf "rasio Import All / LOAD DATA --compress: %.2f\n", a / c
}'
