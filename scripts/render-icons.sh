#!/usr/bin/env bash
# Renders the viewer's icon (packaging/icons/cz.ovmdviewer.Viewer.svg) into the PNG sizes of
# the configuration record; the PNGs are committed, so only a changed SVG needs this.
set -euo pipefail
cd "$(dirname "$0")/../packaging/icons"
svg=cz.ovmdviewer.Viewer.svg
rsvg-convert -w 32 -h 32 "$svg" -o 32x32.png
rsvg-convert -w 128 -h 128 "$svg" -o 128x128.png
rsvg-convert -w 256 -h 256 "$svg" -o 128x128@2x.png
