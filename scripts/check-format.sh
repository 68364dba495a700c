#!/usr/bin/env bash
# Fails when clang-format would change a C++ file that git tracks; names the files and how to fix them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0
if ! out=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
    echo "clang-format would change these files (run: clang-format -i FILE):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$out" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
fi
