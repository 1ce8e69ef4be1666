#!/usr/bin/env bash
# Sets up, builds the viewer (and only what it needs: no tests) and opens it on the sample
# document (or the files given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ov-md-viewer
if (($#)); then exec build/ov-md-viewer "$@"; fi
exec build/ov-md-viewer docs/sample.md
