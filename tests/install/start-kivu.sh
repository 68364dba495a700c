#!/usr/bin/env bash
# Starts an installed kivu as a user would, from its prefix with a clean environment and a fresh home, and waits
# until its login window is up; fails with the program's own output when it ends first.
#   offscreen: the login window, once made, records the program's folder (Location) in its INI file, and the program
#              keeps running in its event loop
#   xcb:       under Xvfb (when xvfb-run and xwininfo are here), the login window appears on the display
# Usage: start-kivu.sh PREFIX VERSION
set -euo pipefail
prefix=$1
version=$2
home=$(mktemp -d)
pid=
finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$home"
}
trap finish EXIT
mkdir -m 0700 "$home/run"

# The login window's evidence on the given platform, polled for up to a minute.
up() {
    case "$1" in
    offscreen) grep -qs '^Location=' "$prefix/bin/kivu.ini" "$home/.config/kivu/kivu.ini" ;;
    xcb) xwininfo -root -tree 2>/dev/null | grep -qF "\"KIVU :: Aplikasi KIVU Ver.$version\"" ;;
    esac
}

start() {
    local platform=$1
    rm -f "$prefix/bin/kivu.ini"
    rm -rf "$home/.config"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 ${DISPLAY:+DISPLAY=$DISPLAY} \
        ${XAUTHORITY:+XAUTHORITY=$XAUTHORITY} QT_QPA_PLATFORM="$platform" "$prefix/bin/kivu" >"$home/out" 2>&1 &
    pid=$!
    for _ in $(seq 1 120); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && rc=0 || rc=$?
            pid=
            echo "kivu ($platform) ended with $rc before its login window was up:" >&2
            cat "$home/out" >&2
            exit 1
        fi
        if up "$platform"; then
            sleep 1 # still running in its event loop, not ending on a late error
            kill -0 "$pid" 2>/dev/null || continue
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            pid=
            echo "kivu ($platform): login window up"
            return 0
        fi
        sleep 0.5
    done
    echo "kivu ($platform) showed no login window within a minute:" >&2
    cat "$home/out" >&2
    exit 1
}

if [ -z "${KIVU_START_INSIDE_X:-}" ]; then
    start offscreen
    if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
        KIVU_START_INSIDE_X=1 xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$prefix" "$version"
    fi
else
    start xcb
fi
