#!/usr/bin/env bash
# Retakes the screenshots in docs/ from the built viewer (build/ov-md-viewer) on a private
# X server and D-Bus session. Needs the packages of scripts/setup.sh and a build.
set -euo pipefail
cd "$(dirname "$0")/.."
export NO_AT_BRIDGE=1 OV_BINARY=${OV_BINARY:-$PWD/build/ov-md-viewer}
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node scripts/screenshots.mjs
