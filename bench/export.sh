#!/usr/bin/env bash
# Export All (kivu-cli export) against two baselines of the same rows, measured in turn in one run:
#   mariadb_B: `mariadb -B -N -e "SELECT * FROM …" > file` (the rows through the client protocol into one file);
#   into_outfile: `SELECT * INTO OUTFILE` of each table, "|" between fields, CR LF after each line (the server
#   writing the files itself, no protocol at all);
#   protocol_only: `mariadb --quick -B -N -e "SELECT * FROM …" > /dev/null` (the rows through the client protocol to
#   a client that keeps nothing: what any program that reads the rows pays at least).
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
outfiles=""
for t in "${tables[@]}"; do
    selects+="SELECT * FROM $t; "
    outfiles+="SELECT * INTO OUTFILE '$work/outfile/$t.txt' FIELDS TERMINATED BY '|' LINES TERMINATED BY '\\r\\n' FROM $t; "
done
mkdir "$work/out"

# Every run starts from an empty folder: removing the last run's files is not what is measured.
program() {
    rm -f "$work"/out/*
    timed "$cli" export --folder "$work/out" --yes "${login[@]}"
}
mariadb_B() {
    rm -f "$work/baseline.txt"
    timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -B -N -e '$selects' > $work/baseline.txt"
}
into_outfile() {
    rm -f "$work"/outfile/*
    timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -e \"$outfiles\""
}
protocol_only() {
    timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    --quick -B -N -e '$selects' > /dev/null"
}
compare "export $which ${rows}" "$runs" program mariadb_B into_outfile protocol_only
