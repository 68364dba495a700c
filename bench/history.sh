#!/usr/bin/env bash
# A form's fill (kivu-cli fill --form CR006-A) with its change history — one summary row per form, its row counts
# before and after — against the same fill by the program as it was before the history existed.
# Usage: bench/history.sh ROWS [RUNS (3)]
# KIVU_BENCH_BASELINE_BUILD names a build folder with bin/kivu-cli of the program without the history; without it the
# commit before the one that added the history is built in Release mode into build-bench-base/.
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
bench_build
base=${KIVU_BENCH_BASELINE_BUILD:-}
if [ -z "$base" ]; then
    added=$(git log -1 --format=%H --diff-filter=A -- src/db/ChangeHistory.cpp)
    [ -n "$added" ] || { echo "the history is not committed yet: set KIVU_BENCH_BASELINE_BUILD" >&2; exit 2; }
    base=$root/build-bench-base
    rm -rf "$base/src"
    mkdir -p "$base/src"
    git archive "$added^" | tar -x -C "$base/src"
    cmake -S "$base/src" -B "$base" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVU_BUILD_TESTS=OFF >/dev/null
    cmake --build "$base" --target kivu-cli >/dev/null
fi
base_cli=$base/bin/kivu-cli
[ -x "$base_cli" ] || { echo "no kivu-cli in $base/bin" >&2; exit 2; }
bench_server
period_loans "$rows"

program() { timed "$cli" fill --form CR006-A --yes "${login[@]}"; }
without_history() { timed "$base_cli" fill --form CR006-A --yes "${login[@]}"; }
compare "fill CR006 ${rows}" "$runs" program without_history
echo "history rows: $(client -N -e "SELECT COUNT(*), MAX(jumlah_sesudah) FROM kivu_riwayat WHERE aksi = 'Fill'")" >&2
