#!/usr/bin/env bash
# Every measurement of the table in bench/README.md, one after the other (never two at once: they share the cores).
# Usage: bench/run_all.sh [RUNS (3)]   — KIVU_BENCH_BUILD as in lib.sh (measures that build instead).
set -euo pipefail
cd "$(dirname "$0")"
runs=${1:-3}
for rows in 20000 200000 1000000; do ./export.sh "$rows" "$runs" two; done
./export.sh 200000 "$runs" all
for rows in 20000 200000; do ./import.sh "$rows" "$runs"; done
./history.sh 200000 "$runs"
./list.sh 1000000 "$runs"
./import_all.sh 200000 "$runs"
./review.sh 200000 "$runs"
