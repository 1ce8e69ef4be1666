#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for longer than the test suite does.
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET is a name under tests/fuzz/corpus (byte_ranges, settings, ...); SECONDS defaults to
# 300. Inputs found are kept in build/fuzz-runs/TARGET/corpus for the next run; a failing
# input is left there as crash-*, leak-* or timeout-*.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 1)) || [[ ! -d tests/fuzz/corpus/$1 ]]; then
  echo "usage: scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]" >&2
  echo "targets: $(ls tests/fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi
target=$1 seconds=${2:-300}
shift $(($# >= 2 ? 2 : 1))
[[ -d build ]] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ov_fuzz -j"$(nproc)"
exec tests/fuzz/run.sh "build/fuzz/fuzz_$target" "tests/fuzz/corpus/$target" \
  "build/fuzz-runs/$target" "$seconds" "$@"
