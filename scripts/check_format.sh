#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from the layout .clang-format describes, naming
# the first place in each such file. `make test` runs it after the tests.
#   scripts/check_format.sh          check
#   scripts/check_format.sh --fix    rewrite the files in that layout
# Run by clang-format 14 (Debian 12's); another version may lay some lines out differently.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find src tests bench fuzz data cmake \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [[ ${1:-} == --fix ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
    exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror --ferror-limit=1; then
    echo "check_format: files differ from .clang-format; scripts/check_format.sh --fix rewrites them" >&2
    exit 1
fi
