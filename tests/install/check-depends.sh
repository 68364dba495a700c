#!/usr/bin/env bash
# Every library the given programs and plugins name (NEEDED) must come with the package: it belongs to a package
# its Depends names, or to a package those depend on, however deep, as this machine's package database says.
# Usage: check-depends.sh PACKAGE.deb FILE...
set -euo pipefail
deb=$1
shift

# The packages Depends brings: its names, what they depend on, and so on, a virtual name standing for the packages
# that provide it (one pass over the package database).
declare -A reached
while read -r pkg; do reached[$pkg]=1; done < <(
    dpkg-query -W -f='${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n' | awk -F'\t' -v roots="$(dpkg-deb -f "$deb" Depends)" '
        function split_names(text, out,    n, i, parts, name) {
            n = split(text, parts, /[,|]/)
            for (i = 1; i <= n; i++) {
                name = parts[i]
                sub(/\(.*\)/, "", name); sub(/\[.*\]/, "", name); sub(/:[a-z0-9]*/, "", name); gsub(/[ \t]/, "", name)
                if (name != "") out[name] = 1
            }
        }
        {
            deps[$1] = $2
            delete p; split_names($3, p)
            for (v in p) provides[v] = provides[v] "," $1
        }
        END {
            split_names(roots, start)
            n = 0
            for (s in start) queue[++n] = s
            for (i = 1; i <= n; i++) {
                pkg = queue[i]
                if (pkg in seen) continue
                seen[pkg] = 1
                print pkg
                delete next_; split_names(deps[pkg] "," provides[pkg], next_)
                for (q in next_) if (!(q in seen)) queue[++n] = q
            }
        }')

# What each file names, resolved by the loader; every path under its own name, its real name and the other side of
# the /usr merge, so one package query answers them all.
declare -A owner
checks=()
paths=()
for file in "$@"; do
    libraries=$(ldd "$file")
    for needed in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v lib="$needed" '$1 == lib && $2 == "=>" { print $3 }' <<<"$libraries")
        checks+=("$file|$needed|$path")
        [ -n "$path" ] && [ "$path" != "not" ] && paths+=("$path" "$(realpath "$path")" "${path#/usr}" "/usr$path")
    done
    case "$file" in */plugins/*) checks+=("$file|plugin|$file") paths+=("$file") ;; esac
done
while IFS= read -r line; do
    pkg=${line%%:*}
    pkg=${pkg%%,*}
    for path in ${line#*: }; do owner[$path]=$pkg; done
done < <(dpkg-query -S "${paths[@]}" 2>/dev/null || true)

status=0
for check in "${checks[@]}"; do
    IFS='|' read -r file needed path <<<"$check"
    if [ -z "$path" ] || [ "$path" = "not" ]; then
        echo "$file: $needed is not found on this machine" >&2
        status=1
        continue
    fi
    pkg=
    for p in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
        pkg=${owner[$p]:-}
        [ -n "$pkg" ] && break
    done
    if [ -z "$pkg" ]; then
        echo "$file: no package holds $path ($needed)" >&2
        status=1
    elif [ -z "${reached[$pkg]:-}" ]; then
        echo "$file: $needed comes from $pkg, which the package's Depends does not bring" >&2
        status=1
    fi
done
exit $status
