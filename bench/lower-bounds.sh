#!/usr/bin/env bash
# How near the floor (a bare WebKitGTK window showing static HTML) the viewer can come at
# all on small.md: two builds of the committed tree whose page needs no work of its own,
# launched in turn with the build as it is and the floor, as startup-ab.sh does.
#   viewer  the committed tree as it is
#   static  the page's HTML already holds the document's content (converted by node's
#           marked, the image inlined); its style sheets and script still load and run
#   bare    that content alone: no style sheet, no script, no conversion made ahead, the
#           window program started directly (no launcher); what the host costs by itself
# Prints each one's launches and median (exec → the marker on screen), then each one's PSS
# of the process tree (the harness's app_pss_MiB, the median of three launches).
#
# usage: bench/lower-bounds.sh [ROUNDS]      (default 12; needs `npm ci` and the build's tools)
#   OV_PEER_BENCH=/dir   the harness (default ../shared/bench beside the main checkout)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
rounds=${1:-12}
[ -d "$repo/node_modules/marked" ] || { echo "run npm ci first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ov-lower-bounds.XXXXXX")
tree=$work/tree
cleanup() {
  git -C "$repo" worktree remove --force "$tree" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
git -C "$repo" worktree add --detach "$tree" HEAD >/dev/null
ln -s "$repo/node_modules" "$tree/node_modules"

# The document beside its image and its static HTML (the floor's input).
mkdir -p "$work/doc" "$work/harness"
cp "$harness/docs/small.md" "$harness/docs/marker.png" "$work/doc/"
cp -r "$harness"/. "$work/harness/"
chmod -R u+w "$work/doc" "$work/harness"
MARKED="$repo/node_modules/marked/lib/marked.esm.js" node "$harness/floor/render.mjs" "$work/doc/small.md" "$work/doc/small.html"
gcc -O2 -o "$work/floor-bin" "$harness/floor/floor.c" $(pkg-config --cflags --libs webkit2gtk-4.1)
printf '#!/bin/sh\nexec %q "${1%%.md}.html"\n' "$work/floor-bin" >"$work/floor-run"
chmod +x "$work/floor-run"

launchers=()
command -v ccache >/dev/null && launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
build() {  # NAME: builds the tree as it now stands and keeps its two programs
  cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launchers[@]}" >/dev/null
  cmake --build "$tree/build" -j"$(nproc)" --target ov-md-viewer ov-md-viewer-window >/dev/null
  mkdir -p "$work/$1"
  cp "$tree/build/ov-md-viewer" "$tree/build/ov-md-viewer-window" "$work/$1/"
}
echo "# building the three builds in $tree"
build viewer

# The content as static HTML inside #content, the image as data.
node --input-type=module - "$work/doc/small.md" "$tree/page/index.html" <<'EOF'
import fs from 'node:fs';
import path from 'node:path';
import { marked } from 'marked';
const [doc, index] = process.argv.slice(2);
const image = fs.readFileSync(path.join(path.dirname(doc), 'marker.png')).toString('base64');
const html = marked.parse(fs.readFileSync(doc, 'utf8')).replace('src="marker.png"', `src="data:image/png;base64,${image}"`);
const page = fs.readFileSync(index, 'utf8');
if (!page.includes('<div id="content"></div>')) throw new Error('no empty #content in the page');
fs.writeFileSync(index, page.replace('<div id="content"></div>', `<div id="content">${html}</div>`));
EOF
build static

sed -i '/<link rel="stylesheet"/d; /<script src=/d' "$tree/page/index.html"
sed -i 's/LaunchConversion::start(launch_argument_file(arguments))/nullptr/' "$tree/host/gtk/gtk.application.cpp"
grep -q 'conversion = nullptr;' "$tree/host/gtk/gtk.application.cpp" || { echo "the conversion's start was not found" >&2; exit 1; }
build bare

viewers=(viewer="$work/viewer/ov-md-viewer" static="$work/static/ov-md-viewer"
         bare="$work/bare/ov-md-viewer-window" floor="$work/floor-run")
"$repo/bench/startup-ab.sh" "$rounds" "$work/doc/small.md" "${viewers[@]}"

echo "# PSS of the process tree, MiB (median of 3)"
for spec in "${viewers[@]}"; do
  name=${spec%%=*} command=${spec#*=}
  options=()
  [ "$name" = floor ] && options=(-e WEBKIT_DISABLE_COMPOSITING_MODE=1)
  for _ in 1 2 3; do
    BENCH_COPIED=1 "$work/harness/startup.sh" "${options[@]}" "$name" "$work/doc/small.md" "$command" %f 2>&1 >/dev/null |
      grep -o 'app_pss_MiB=[0-9.]*' | cut -d= -f2
  done | sort -n | sed -n 2p | xargs printf '%s: %s\n' "$name"
done
