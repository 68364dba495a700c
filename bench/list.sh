#!/usr/bin/env bash
# CR006-A's list window over ROWS rows: the first rows painted and a search that finds nothing
# (kivu-bench-list), against the window's two statements (its first batch of rows and its totals) in the client.
# Usage: bench/list.sh ROWS [RUNS (3)]
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
bench_build
driver=$build/bin/kivu-bench-list
[ -x "$driver" ] || { echo "no kivu-bench-list in $build/bin (build with -DKIVU_BUILD_BENCH=ON)" >&2; exit 2; }
bench_server
fill_reports "$rows" kivu_cr006
export KIVU_DB_PASSWORD=$password
open_window() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$driver" 127.0.0.1 "$port" kivu_bench kivu_bench open >"$work/out" 2>&1
    # the window's own clock: first rows painted
    awk '/first rows/ {printf "%.3f ", $3 / 1000}' "$work/out"
    awk '{print $2}' "$work/time"
}
statements() { timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -e 'SELECT * FROM kivu_cr006 WHERE baki_debet > 0 ORDER BY no_rekening LIMIT 256;
        SELECT COUNT(*) AS jml, SUM(baki_debet) AS bd FROM kivu_cr006 WHERE baki_debet > 0' >/dev/null"; }
compare "list first rows ${rows}" "$runs" open_window statements
for i in $(seq 1 "$runs"); do
    /usr/bin/time -f "%e s %M KB" -o "$work/time" "$driver" 127.0.0.1 "$port" kivu_bench kivu_bench search \
        >"$work/out" 2>&1
    echo "search run $i: $(grep -h 'first rows\|search' "$work/out" | tr '\n' ' ') process $(cat "$work/time")"
done
