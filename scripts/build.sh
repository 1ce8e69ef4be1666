#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info): the targets named, or every
# target (the viewer, the unit tests plain and sanitized, the fuzz targets) without names.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]+"${targets[@]}"}"
