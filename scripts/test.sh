#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests (plain and under ASan/UBSan), page tests
# and end-to-end tests of the real binary under Xvfb with its own D-Bus session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export NO_AT_BRIDGE=1
cd build
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --timeout 600 -j2 "$@"
