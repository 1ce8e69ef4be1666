#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its committed seeds.
#   tests/fuzz/run.sh BINARY SEED_FOLDER WORK_FOLDER SECONDS [libFuzzer options...]
# New inputs the fuzzer finds go to WORK_FOLDER/corpus (the seeds stay as committed); an
# input that breaks a property, leaks or trips a sanitizer is kept as WORK_FOLDER/crash-*
# and the run fails.
set -euo pipefail
binary=$1 seeds=$2 work=$3 seconds=$4
shift 4
mkdir -p "$work/corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
  -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
