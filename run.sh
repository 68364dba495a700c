#!/usr/bin/env bash
# Builds the program, starts the project's private MariaDB with the demo bank database, and opens the program.
#   ./run.sh          build, start the server (kept running between runs), open the program
#   ./run.sh --stop   stop the private server
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
server=$root/var/mariadb

if [ "${1:-}" = "--stop" ]; then
    scripts/db-server.sh stop "$server"
    exit 0
fi

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVU_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"

mkdir -p var && chmod 700 var
port=$(scripts/db-server.sh start "$server")

# The demo account's password is made once and kept in var/ (never committed, never on a command line).
if [ ! -s var/demo-db.pass ]; then
    (umask 077 && head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20 >var/demo-db.pass)
fi
chmod 600 var/demo-db.pass
password=$(cat var/demo-db.pass)

scripts/db-server.sh client "$server" <<SQL
CREATE USER IF NOT EXISTS 'kivu'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER 'kivu'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`kivu\`.* TO 'kivu'@'127.0.0.1';
SQL

# An existing demo database is kept, so demo work survives restarts.
exists=$(scripts/db-server.sh client "$server" -N -e \
    "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = 'kivu'")
if [ "$exists" = "0" ]; then
    echo "Membuat database demo 'kivu'..." >&2
    scripts/db-server.sh client "$server" -e \
        'CREATE DATABASE `kivu` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci'
    cat database/schema/*.sql database/demo/*.sql | scripts/db-server.sh client "$server" kivu
fi

# The program reads kivu.ini beside itself; give it the demo profile when it has none
# (or refresh the demo profile, whose port may have moved).
bindir=build/bin
ini=$bindir/kivu.ini
demo_name="Demo BPR (lokal)"
first_name=$(awk 'BEGIN{IGNORECASE=1} /^\[KONEKSI_01\]/{s=1;next} /^\[/{s=0} s && /^Name *=/{sub(/^Name *= */,"");print;exit}' \
    "$ini" 2>/dev/null || true)
if ! grep -qi '^\[KONEKSI_' "$ini" 2>/dev/null || [ "$first_name" = "$demo_name" ]; then
    KIVU_DB_PASSWORD=$password build/bin/kivu-cli profile --ini "$ini" --slot 1 --name "$demo_name" \
        --host 127.0.0.1 --port "$port" --user kivu --database kivu --core kivu
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Tidak ada layar (DISPLAY kosong): jalankan di bawah Xvfb, mis. 'xvfb-run -a ./run.sh', atau dari sesi desktop." >&2
    exit 1
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$root/var/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
echo "Login demo: admin / admin123 (administrator), operator / operator123 (petugas)." >&2
exec "$bindir/kivu"
