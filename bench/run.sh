#!/usr/bin/env bash
# Runs the benchmarks in a private HOME (they generate libraries on disk) and reports the
# process's peak memory, then prints the program table (the whole program toured on 100,000 and
# 1,000,000 entries in child processes). `bench/run.sh <build> --program-table-only [...]` prints
# only the table, passing on its options (--sizes 100000,1000000 --repeat N).
set -euo pipefail
build=${1:-build-bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=offscreen
export LANG=en_US.UTF-8 TZ=Europe/Berlin
status=0
# The children's messages (offscreen platform notes) are shown only when the table fails.
table() {
    "$build/pellwick_benchmarks" --program-table "$@" 2> "$dir/table.txt" || { status=$?; cat "$dir/table.txt" >&2; }
}
if [[ "${2:-}" == --program-table-only ]]; then
    table "${@:3}"
    exit $status
fi
/usr/bin/time -v "$build/pellwick_benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    "${@:2}" 2> "$dir/time.txt" || status=$?
grep -v -E '^\s' "$dir/time.txt" || true
grep -E "Maximum resident set size" "$dir/time.txt"
table
exit $status
