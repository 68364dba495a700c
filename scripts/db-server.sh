#!/usr/bin/env bash
# The project's private MariaDB server: its own data directory, a free port on 127.0.0.1, never the system service.
# Usage: db-server.sh start DIR   (prints the port; DIR/port, DIR/pid; KIVU_DB_SERVER_ARGS adds server options)
#        db-server.sh stop DIR
#        db-server.sh client DIR [mariadb options...]   (as the server's root, over its own socket)
set -euo pipefail
cmd=${1:?start, stop or client}
dir=$(realpath -m "${2:?data folder}")
shift 2

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

running() { [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; }

case "$cmd" in
start)
    mkdir -p "$dir"
    if running; then
        cat "$dir/port"
        exit 0
    fi
    if [ ! -d "$dir/data/mysql" ]; then
        mkdir -p "$dir/data"
        # root may log in only through the server's own socket, as the OS root.
        mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --auth-root-authentication-method=socket \
            --skip-test-db >"$dir/install.log" 2>&1
    fi
    # A random start keeps parallel test runs from racing for the same port.
    port=$(cat "$dir/port" 2>/dev/null || echo $((33306 + RANDOM % 4000)))
    while ! port_free "$port"; do port=$((port + 1)); done
    echo "$port" >"$dir/port"
    mariadbd --no-defaults --user=root --datadir="$dir/data" --port="$port" --bind-address=127.0.0.1 \
        --socket="$dir/sock" --pid-file="$dir/pid" --skip-name-resolve \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --log-error="$dir/server.log" ${KIVU_DB_SERVER_ARGS:-} &
    for _ in $(seq 1 120); do
        if mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1; then
            echo "$port"
            exit 0
        fi
        sleep 0.5
    done
    echo "Server MariaDB tidak mau berjalan; lihat $dir/server.log" >&2
    exit 1
    ;;
stop)
    if running; then
        pid=$(cat "$dir/pid")
        kill "$pid"
        for _ in $(seq 1 60); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
    fi
    ;;
client)
    exec mariadb --no-defaults --socket="$dir/sock" -uroot "$@"
    ;;
*)
    echo "usage: $0 start|stop|client DIR" >&2
    exit 2
    ;;
esac
