#!/usr/bin/env bash
# Fails when a file of src/ includes a header from a floor above its own, or from another folder
# of its own floor: folders that share a floor are peers and stand side by side. Usage:
#   check_layering.sh <src> -- <floor> -- <floor> ...   (lowest floor first; a floor lists folders)
set -u
src=$1
shift
declare -A floorOf
floor=-1
for word in "$@"; do
    if [[ "$word" == -- ]]; then
        floor=$((floor + 1))
    else
        floorOf[$word]=$floor
    fi
done

status=0
for folder in "${!floorOf[@]}"; do
    own=${floorOf[$folder]}
    while IFS=: read -r file included; do
        # The folder the header belongs to; platform/gui is a folder of its own.
        case "$included" in
        platform/gui/*) other=platform/gui ;;
        */*) other=${included%%/*} ;;
        *) continue ;;
        esac
        [[ -n "${floorOf[$other]+set}" && "$other" != "$folder" ]] || continue
        if ((floorOf[$other] > own)); then
            echo "${file#"$src"/} includes $included from a floor above its own"
            status=1
        elif ((floorOf[$other] == own)); then
            echo "${file#"$src"/} includes $included from $other, a peer on its own floor"
            status=1
        fi
    done < <(grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null |
        sed 's/:.*"\(.*\)"$/:\1/')
done
exit $status
