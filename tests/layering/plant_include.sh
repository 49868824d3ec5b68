#!/usr/bin/env bash
# Plants one include in a copy of src/ (in a temporary folder), once in each spelling: <a/B.h>,
# "a/B.h" and "../a/B.h" from the file's folder. With `refuses` it passes only when
# check_layering.sh refuses that very include every time, with `allows` only when it lets each
# pass. Usage:
#   plant_include.sh <src> refuses|allows <file below src> <header> -- <floor> -- <floor> ...
set -u
src=$1 expect=$2 file=$3 header=$4
shift 4
[[ -f "$src/$file" ]] || { echo "no $file in $src"; exit 1; }
copy=$(mktemp -d) || exit 1
trap 'rm -rf "$copy"' EXIT
up=${file//[^\/]/}
up=${up//\//../}

status=0
for included in "<$header>" "\"$header\"" "\"$up$header\""; do
    rm -rf "${copy:?}"/*
    cp -R "$src/." "$copy"
    printf '#include %s\n' "$included" >>"$copy/$file"
    found=$(bash "$(dirname "$0")/../check_layering.sh" "$copy" "$@")
    refused=$?
    [[ -z "$found" ]] || echo "$found"
    if [[ $expect == allows ]]; then
        ((refused == 0)) || { echo "check_layering.sh refused $file including $included"; status=1; }
    elif ((refused == 0)); then
        echo "check_layering.sh let $file include $included"
        status=1
    elif ! grep -qF "$file includes $included " <<<"$found"; then
        echo "check_layering.sh refused something else than $file including $included"
        status=1
    fi
done
exit $status
