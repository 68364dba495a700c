#!/usr/bin/env bash
# Import All of one large submission file against LOAD DATA LOCAL INFILE of the same file into a copy
# of the table, measured alternately in one run. Prints both medians, the ratio and the peak memory (resident) of
# each; Import All's must stay flat whatever ROWS is (it reads its files in blocks, never whole).
# Usage: bench/import_all.sh [ROWS (200000)] [RUNS (5)]    e.g. 200000 and 2000000 for the memory figures
#        KIVU_BENCH_LOCAL_INFILE=OFF bench/import_all.sh ...   Import All on a server without local_infile (INSERTs)
# Builds build-bench/ as the other scripts do (KIVU_BENCH_BUILD names another build folder); see lib.sh.
source "$(dirname "$0")/lib.sh"
rows=${1:-200000}
runs=${2:-5}
bench_build
bench_server
echo "Mengisi kivu_cr006 dengan $rows baris..." >&2
fill_reports "$rows" kivu_cr006
sql kivu_bench -e "CREATE TABLE kivu_cr006_salinan LIKE kivu_cr006"
mkdir "$work/files"
"$cli" export --folder "$work/files" --yes "${login[@]}" >/dev/null 2>&1
file=$work/files/01020101.602317.0000.20261211.ready
echo "File: $(($(wc -l <"$file") - 1)) baris, $(du -h "$file" | cut -f1)" >&2

# KIVU_BENCH_LOCAL_INFILE=OFF: the server refuses LOAD DATA LOCAL while Import All runs (MySQL 8's default), so the
# program's rows go as INSERTs; the baseline's LOAD DATA still runs with it on.
infile=${KIVU_BENCH_LOCAL_INFILE:-ON}
import_all() {
    sql kivu_bench -e "TRUNCATE TABLE kivu_cr006; SET GLOBAL local_infile = $infile"
    timed "$cli" import --folder "$work/files" --yes "${login[@]}"
}
# $1: extra client option (--compress: what a program's connection to a server on another machine uses).
load_data() {
    sql kivu_bench -e "TRUNCATE TABLE kivu_cr006_salinan; SET GLOBAL local_infile = ON"
    MYSQL_PWD=$password timed mariadb --no-defaults --local-infile=1 ${1:-} -h 127.0.0.1 -P "$port" -u kivu_bench \
        kivu_bench -e "LOAD DATA LOCAL INFILE '$file' INTO TABLE kivu_cr006_salinan CHARACTER SET latin1
            FIELDS TERMINATED BY '|' LINES TERMINATED BY '\r\n' IGNORE 1 LINES"
}

import_all >/dev/null # warm-up
load_data >/dev/null
load_data --compress >/dev/null
a=()
b=()
c=()
mem_a=0
mem_b=0
for i in $(seq 1 "$runs"); do
    read -r t m < <(import_all)
    a+=("$t")
    mem_a=$((m > mem_a ? m : mem_a))
    read -r t m < <(load_data)
    b+=("$t")
    mem_b=$((m > mem_b ? m : mem_b))
    read -r t m < <(load_data --compress)
    c+=("$t")
    echo "run $i: Import All ${a[-1]} s, LOAD DATA ${b[-1]} s, LOAD DATA --compress ${c[-1]} s;" \
        "peak so far: Import All $((mem_a / 1024)) MB, LOAD DATA $((mem_b / 1024)) MB" >&2
done

# Both paths must leave the same rows.
same=$(sql kivu_bench -N -e "SELECT COUNT(*) FROM (SELECT * FROM kivu_cr006 UNION ALL SELECT * FROM kivu_cr006_salinan) u" )
distinct=$(sql kivu_bench -N -e "SELECT COUNT(*) FROM (SELECT * FROM kivu_cr006 UNION SELECT * FROM kivu_cr006_salinan) u")
ma=$(median "${a[@]}")
mb=$(median "${b[@]}")
mc=$(median "${c[@]}")
echo "baris: $rows, putaran: $runs (setelah pemanasan), baris sama: $([ "$same" -eq $((2 * distinct)) ] && echo ya || echo TIDAK)"
echo "Import All (kivu-cli import):                      median ${ma} s, memori puncak $((mem_a / 1024)) MB"
echo "LOAD DATA LOCAL INFILE:                           median ${mb} s, memori puncak klien $((mem_b / 1024)) MB"
echo "LOAD DATA LOCAL INFILE --compress:                median ${mc} s"
# Which way the program's rows went, from its driver log beside the INI file.
echo "jalur Import All: $(grep -a 'Import kivu_bench.kivu_cr006:' "$work/Zotra.err" | tail -n 1)"
awk -v a="$ma" -v b="$mb" -v c="$mc" 'BEGIN {
    printf "rasio Import All / LOAD DATA: %.2f (sasaran <= 1.3 dengan LOAD DATA LOCAL, <= 1.5 dengan INSERT)\n", a / b
    printf "rasio Import All / LOAD DATA --compress: %.2f\n", a / c
}'
