#!/usr/bin/env bash
# Pictures of every window (login, settings, working date, console, each form's list, entry dialog pages and
# reference lookup, a row's history, the week's findings and trends, the approval, and the console through Export
# All, Save Point, Update Status and Restore Data with the archive list) with the demo data, for looking at a window
# after changing it:
#   scripts/screens.sh [FOLDER]      (default: var/screens)
# Builds kivu-screens, loads the demo into a throw-away MariaDB of its own (the forms' Import runs, so the
# demo database of ./run.sh is never touched), and takes the pictures on Qt's offscreen platform.
# QT_QPA_PLATFORM=xcb xvfb-run -a scripts/screens.sh shows them as an X display draws them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-var/screens}")
build=${KIVU_SCREENS_BUILD_DIR:-$root/build-test}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVU_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --target kivu-screens kivu-cli

shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=/tmp
server=$(mktemp -d "$shm/kivu-screens-db.XXXXXX")
cleanup() {
    "$root/scripts/db-server.sh" stop "$server" || true
    rm -rf "$server"
}
trap cleanup EXIT
port=$(scripts/db-server.sh start "$server")
password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
scripts/db-server.sh client "$server" <<SQL
CREATE USER 'kivu'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`kivu\`.* TO 'kivu'@'127.0.0.1';
CREATE DATABASE kivu CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
SQL
cat database/schema/*.sql database/demo/*.sql | scripts/db-server.sh client "$server" kivu

ini=$server/kivu.ini
KIVU_DB_PASSWORD=$password "$build/bin/kivu-cli" profile --ini "$ini" --slot 1 --name "Demo BPR (lokal)" \
    --host 127.0.0.1 --port "$port" --user kivu --database kivu --core kivu
mkdir -p "$server/runtime" && chmod 700 "$server/runtime"
rm -f "$out"/*.png
KIVU_PASSWORD=admin123 QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$server/runtime \
    "$build/bin/kivu-screens" --ini "$ini" --user admin --out "$out"
