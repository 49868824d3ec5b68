#!/usr/bin/env bash
# Fails when a file of src/ includes a header from a floor above its own, or from another folder
# of its own floor: folders that share a floor are peers and stand side by side. It reads the
# includes as the compiler finds them: <a/B.h> and "a/B.h" from the top of src/, a quoted path
# first from the file's own folder ("../a/B.h", "gui/B.h"). A path that climbs out of src/ is
# refused too. Usage:
#   check_layering.sh <src> -- <floor> -- <floor> ...   (lowest floor first; a floor lists folders)
set -u
src=${1%/}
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

# Sets `path` to $1 (a path below src/) with "." and ".." taken out; fails when it climbs out.
normalize() {
    local part parts=()
    local IFS=/
    for part in $1; do
        case "$part" in
        '' | .) ;;
        ..)
            ((${#parts[@]} > 0)) || return 1
            unset 'parts[-1]'
            ;;
        *) parts+=("$part") ;;
        esac
    done
    path="${parts[*]}"
}

status=0
for folder in "${!floorOf[@]}"; do
    own=${floorOf[$folder]}
    while IFS=: read -r file included; do
        file=${file#"$src"/}
        name=${included:1:${#included}-2}
        path=
        if [[ "$included" == \"* ]] && normalize "${file%/*}/$name" && [[ -f "$src/$path" ]]; then
            :
        elif ! normalize "$name"; then
            echo "$file includes $included, which climbs out of src/"
            status=1
            continue
        fi
        # The folder the header belongs to; platform/gui is a folder of its own.
        case "$path" in
        platform/gui/*) other=platform/gui ;;
        */*) other=${path%%/*} ;;
        *) continue ;;
        esac
        [[ -n "${floorOf[$other]+set}" && "$other" != "$folder" ]] || continue
        if ((floorOf[$other] > own)); then
            echo "$file includes $included from $other, a floor above its own"
            status=1
        elif ((floorOf[$other] == own)); then
            echo "$file includes $included from $other, a peer on its own floor"
            status=1
        fi
    done < <(grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*\(<[^>]*>\|"[^"]*"\)' \
        "$src/$folder"/*.h "$src/$folder"/*.cpp 2>/dev/null | sed 's/^\([^:]*\):.*include[[:space:]]*/\1:/')
done
exit $status
