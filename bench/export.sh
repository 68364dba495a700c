#!/usr/bin/env bash
# Export All (kivu-cli export) against `mariadb -B -N -e "SELECT * FROM …" > file` of the same rows.
# Usage: bench/export.sh ROWS [RUNS (3)] [two | all]
#   two: kivu_cr006 and kivu_lq003 hold ROWS rows each, the other tables are empty; all: all eleven hold ROWS rows.
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
which=${3:-two}
bench_build
bench_server
if [ "$which" = all ]; then tables=("${all_reports[@]}"); else tables=(kivu_cr006 kivu_lq003); fi
fill_reports "$rows" "${tables[@]}"
selects=""
for t in "${tables[@]}"; do selects+="SELECT * FROM $t; "; done
mkdir "$work/out"

program() { timed "$cli" export --folder "$work/out" --yes "${login[@]}"; }
baseline() { timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -B -N -e '$selects' > $work/baseline.txt"; }
compare "export $which ${rows}" "$runs" program baseline
