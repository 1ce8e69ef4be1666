#!/usr/bin/env bash
# Sets up, builds and opens the viewer on the sample document (or the files given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if (($#)); then exec build/ov-md-viewer "$@"; fi
exec build/ov-md-viewer docs/sample.md
