#!/usr/bin/env bash
# Runs the benchmarks in a private HOME (they generate libraries on disk) and reports the
# process's peak memory.
set -euo pipefail
build=${1:-build-bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" QT_QPA_PLATFORM=offscreen
export LANG=en_US.UTF-8 TZ=Europe/Berlin
status=0
/usr/bin/time -v "$build/pellwick_benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    "${@:2}" 2> "$dir/time.txt" || status=$?
grep -v -E '^\s' "$dir/time.txt" || true
grep -E "Maximum resident set size" "$dir/time.txt"
exit $status
