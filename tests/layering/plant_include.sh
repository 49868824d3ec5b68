#!/usr/bin/env bash
# Plants one include in a copy of src/ (in a temporary folder) and passes only when
# check_layering.sh refuses that very include. Usage:
#   plant_include.sh <src> <file below src> <header> -- <floor> -- <floor> ...
set -u
src=$1 file=$2 header=$3
shift 3
[[ -f "$src/$file" ]] || { echo "no $file in $src"; exit 1; }
copy=$(mktemp -d) || exit 1
trap 'rm -rf "$copy"' EXIT
cp -R "$src/." "$copy"
printf '#include "%s"\n' "$header" >>"$copy/$file"

found=$(bash "$(dirname "$0")/../check_layering.sh" "$copy" "$@")
status=$?
echo "$found"
if ((status == 0)); then
    echo "check_layering.sh let $file include $header"
    exit 1
fi
grep -qF "$file includes $header " <<<"$found" || { echo "check_layering.sh refused something else"; exit 1; }
