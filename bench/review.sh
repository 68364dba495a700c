#!/usr/bin/env bash
# The week's review (kivu-cli check) against `mariadb -B -N -e "SELECT * FROM …" > file` of the same tables.
# Usage: bench/review.sh ROWS [RUNS (3)]   all eleven report tables hold ROWS rows each.
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
bench_build
bench_server
fill_reports "$rows" "${all_reports[@]}"
selects=""
for t in "${all_reports[@]}"; do selects+="SELECT * FROM $t; "; done

# check ends with 1 when it found something (the generated rows have findings): only 2 and above are failures.
program() { timed sh -c "'$cli' check ${login[*]} > '$work/findings.txt'; [ \$? -le 1 ]"; }
baseline() { timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -B -N -e '$selects' > $work/baseline.txt"; }
compare "check ${rows}" "$runs" program baseline
echo "  findings: $(wc -l < "$work/findings.txt") lines" >&2
