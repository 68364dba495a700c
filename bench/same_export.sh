#!/usr/bin/env bash
# Two builds write the same week: Export All of the demo week and of a week with ROWS rows in each of the eleven
# report tables, by this tree's kivu-cli and by another build's, compared file by file with cmp. For changes that
# must leave the submission files byte-identical (a refactoring of the export, its column rules, its library).
# Usage: bench/same_export.sh OTHER_BUILD [ROWS (200000)]
#   OTHER_BUILD: a build folder with bin/kivu-cli, e.g. of an older commit (see README.md).
source "$(dirname "$0")/lib.sh"
other=${1:?a build folder with bin/kivu-cli}/bin/kivu-cli
rows=${2:-200000}
[ -x "$other" ] || { echo "no $other" >&2; exit 2; }
bench_build
bench_server

# Both programs export the same rows into folders of their own; every file of one is compared with the other's.
same() {
    local label=$1 f n=0 bad=0
    mkdir -p "$work/$label/this" "$work/$label/other"
    # Findings go to the error stream: only a failed export shows it.
    "$cli" export --folder "$work/$label/this" --yes "${login[@]}" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    "$other" export --folder "$work/$label/other" --yes "${login[@]}" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    [ "$(ls "$work/$label/this" | sort)" = "$(ls "$work/$label/other" | sort)" ] || {
        echo "$label: the two exports wrote different file names" >&2
        diff <(ls "$work/$label/this" | sort) <(ls "$work/$label/other" | sort) >&2
        return 1
    }
    for f in "$work/$label/this"/*; do
        n=$((n + 1))
        cmp "$f" "$work/$label/other/$(basename "$f")" || bad=$((bad + 1))
    done
    echo "$label: $n files, $((n - bad)) byte-identical, $(du -cb "$work/$label/this"/* | tail -1 | cut -f1) bytes"
    [ "$bad" -eq 0 ]
}
# The demo week as a clerk fills it: every form from the core data.
"$cli" fill --all --yes "${login[@]}" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
same demo
fill_reports "$rows" "${all_reports[@]}"
same "rows$rows"
