#!/usr/bin/env bash
# Builds everything and runs every test against a private MariaDB server started for this run only.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh

# The tree stays as clang-format writes it: a file it would change fails the run before anything is built.
scripts/check-format.sh
# Library code stays inside the project's namespace.
scripts/check-namespace.sh

build=${KIVU_TEST_BUILD_DIR:-$root/build-test}
# KIVU_TEST_CMAKE_ARGS adds build settings (scripts/sanitize.sh passes the sanitizers through it).
read -r -a extra_cmake <<<"${KIVU_TEST_CMAKE_ARGS:-}"
# The bench drivers are built too, so a change that breaks them fails here and not on the next measurement.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVU_WERROR=ON -DKIVU_BUILD_BENCH=ON "${extra_cmake[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

# A throw-away server lives in memory when it can: creating tables on disk costs a sync per table.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=/tmp
server=$(mktemp -d "$shm/kivu-test-db.XXXXXX")
tls=$server/tls
cleanup() {
    "$root/scripts/db-server.sh" stop "$tls/db" || true
    "$root/scripts/db-server.sh" stop "$server" || true
    rm -rf "$server"
}
trap cleanup EXIT
port=$(scripts/db-server.sh start "$server")

# A second server that takes encrypted connections only, with a certificate signed by a CA made now, and a CA of
# another name for the refusal.
mkdir -p "$tls"
(
    cd "$tls"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KIVU test CA" -keyout ca-key.pem -out ca.pem
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr
    openssl x509 -req -days 2 -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -out server-cert.pem
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KIVU test CA" -keyout other-key.pem -out other-ca.pem
) >"$tls/openssl.log" 2>&1
tls_port=$(KIVU_DB_SERVER_ARGS="--ssl-ca=$tls/ca.pem --ssl-cert=$tls/server-cert.pem --ssl-key=$tls/server-key.pem
    --require-secure-transport=ON" scripts/db-server.sh start "$tls/db")

# The tests connect over TCP with an account of their own (which may grant, for tests that need a restricted
# account); the password never appears on a command line.
password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
scripts/db-server.sh client "$server" <<SQL
CREATE USER 'kivu_test'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kivu_test'@'127.0.0.1' WITH GRANT OPTION;
SQL

scripts/db-server.sh client "$tls/db" <<SQL
CREATE USER 'kivu_test'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kivu_test'@'127.0.0.1';
SQL

# The demo data is loaded once; each test suite copies its rows from this template.
scripts/db-server.sh client "$server" -e \
    'CREATE DATABASE kivu_template CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci'
cat database/schema/*.sql database/demo/*.sql | scripts/db-server.sh client "$server" kivu_template

export KIVU_TEST_DB_PORT=$port KIVU_TEST_DB_USER=kivu_test KIVU_TEST_DB_PASSWORD=$password
export KIVU_TEST_TEMPLATE_DB=kivu_template
export KIVU_TEST_TLS_PORT=$tls_port KIVU_TEST_TLS_CA=$tls/ca.pem KIVU_TEST_TLS_OTHER_CA=$tls/other-ca.pem
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
