#!/usr/bin/env bash
# How near the floor (a bare WebKitGTK window showing static HTML) the viewer can come at
# all: two builds of the committed tree whose page needs no work of its own, measured in
# one run of the peer harness (bench/peers.sh) with the tree as it is, the floor and okular.
#   ov-md-viewer         the committed tree as it is
#   ov-md-viewer-static  the page's HTML already holds small.md's content (converted by the
#                        host's converter, the image inlined); its style sheets and script
#                        still load and run
#   ov-md-viewer-bare    that content alone: no style sheet, no script, no conversion made
#                        ahead, the window program started directly (no launcher); what the
#                        host costs by itself
# Both show small.md's content whatever they open: their large.md figures mean nothing.
# Prints the harness's medians and the ratios to okular and to the floor (time, RSS, PSS).
#
# usage: bench/lower-bounds.sh [PEER_ARGS]   (default "-n 7 -N 1"; needs `npm ci`)
#   OV_PEER_BENCH=/dir   the harness (default ../shared/bench beside the main checkout)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
[ -d "$repo/node_modules/mermaid" ] || { echo "run npm ci first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ov-lower-bounds.XXXXXX")
tree=$work/tree
cleanup() {
  git -C "$repo" worktree remove --force "$tree" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
git -C "$repo" worktree add --detach "$tree" HEAD >/dev/null
ln -s "$repo/node_modules" "$tree/node_modules"

launchers=()
command -v ccache >/dev/null && launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
build() {  # NAME: builds the tree as it now stands and keeps its two programs
  cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launchers[@]}" >/dev/null
  cmake --build "$tree/build" -j"$(nproc)" --target ov-md-viewer ov-md-viewer-window ov-convert-markdown >/dev/null
  mkdir -p "$work/$1"
  cp "$tree/build/ov-md-viewer" "$tree/build/ov-md-viewer-window" "$work/$1/"
}
echo "# building the three builds in $tree"
build viewer

# The content as static HTML inside #content, the image as data.
node --input-type=module - "$harness/docs/small.md" "$tree/page/index.html" "$tree/build/ov-convert-markdown" <<'EOF'
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
const [doc, index, converter] = process.argv.slice(2);
const image = fs.readFileSync(path.join(path.dirname(doc), 'marker.png')).toString('base64');
const html = execFileSync(converter, [doc], { encoding: 'utf8' }).replace('src="marker.png"', `src="data:image/png;base64,${image}"`);
const page = fs.readFileSync(index, 'utf8');
if (!page.includes('<div id="content"></div>')) throw new Error('no empty #content in the page');
fs.writeFileSync(index, page.replace('<div id="content"></div>', `<div id="content">${html}</div>`));
EOF
build static

sed -i '/<link rel="stylesheet"/d; /<script src=/d' "$tree/page/index.html"
grep -q '^        convert_launch_document_ahead();$' "$tree/host/gtk/gtk.application.cpp" ||
  { echo "the conversion made ahead was not found" >&2; exit 1; }
sed -i '/^        convert_launch_document_ahead();$/d' "$tree/host/gtk/gtk.application.cpp"
build bare

OV_BINARY="$work/viewer/ov-md-viewer" OV_FLOOR=1 OV_PEER_ARGS="${1:--n 7 -N 1}" \
  OV_EXTRA="static=$work/static/ov-md-viewer bare=$work/bare/ov-md-viewer-window" \
  "$repo/bench/peers.sh" okular
