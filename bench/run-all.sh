#!/usr/bin/env bash
# Runs every benchmark of the viewer under a private X server and D-Bus session.
# The binary is build/ov-md-viewer unless OV_BINARY names another one.
#
#   bench/run-all.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [[ -z "${OV_BENCH_INSIDE_XVFB:-}" ]]; then
  export OV_BENCH_INSIDE_XVFB=1
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

cd "$here/.."
for bench in startup base64 large-docs links; do
  echo "=== $bench"
  node "bench/$bench.mjs"
done
