#!/usr/bin/env bash
# Fails when a source file under src/ (other than a program's main.cpp) keeps its code outside namespace kivu:
# two libraries' types of one name at global scope are one type to the linker.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
    [ "$(basename "$f")" = main.cpp ] && continue
    grep -q '^namespace kivu {' "$f" && grep -q '^} // namespace kivu' "$f" || bad+=("$f")
done < <(git ls-files -- 'src/*.cpp' 'src/*.h')
if [ ${#bad[@]} -gt 0 ]; then
    echo "These files keep their code outside namespace kivu (open it after the includes, close it at the end):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
