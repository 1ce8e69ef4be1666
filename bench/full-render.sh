#!/usr/bin/env bash
# The large document fully rendered (highlighting done, everything laid out and painted)
# against a peer's first screen, in one run: rounds alternate the peer's exec → marker on
# screen (the shared harness's startup.sh) with our exec → the first frame painted after the
# render's end (render-steps.mjs, one launch; the render's last step shows the last blocks,
# laid out in that frame), so that the machine's load falls on both alike. Prints each round,
# the medians, their ratio and the load.
#
# usage: bench/full-render.sh [ROUNDS]      (default 3)
#   OV_BINARY=/path       the viewer to measure (default build/ov-md-viewer)
#   OV_PEER=name          the peer from the harness's viewers.sh (default okular)
#   OV_PEER_BENCH=/dir    the harness (default ../shared/bench beside the main checkout)
#   OV_FULL_RENDER_DOC    the document (default the harness's large.md, generated)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
rounds=${1:-3}
peer=${OV_PEER:-okular}
binary=$(realpath "${OV_BINARY:-$repo/build/ov-md-viewer}")
[ -x "$binary" ] || { echo "no viewer binary at $binary (build it or set OV_BINARY)" >&2; exit 1; }

# The harness runs from a writable copy; the peer's command comes from its registry.
work=$(mktemp -d "${TMPDIR:-/tmp}/ov-full-render.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$harness"/. "$work"/
chmod -R u+w "$work"
# The harness's large document is generated beside its marker image, as run_peers.sh does.
if [ -n "${OV_FULL_RENDER_DOC:-}" ]; then
  doc=$(realpath "$OV_FULL_RENDER_DOC")
else
  doc=$work/docs/large.md
  python3 "$work/gen_large.py" "$doc"
fi
peer_line=$(grep -E "^viewer $peer " "$harness/viewers.sh") || { echo "no peer $peer in viewers.sh" >&2; exit 1; }
peer_command=$(eval "set -- ${peer_line#viewer }; shift 3; printf '%q ' \"\$@\"")

out=$repo/bench/out/full-render
mkdir -p "$out"
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)"
peer_seconds=() our_seconds=()
for ((i = 1; i <= rounds; i++)); do
  # shellcheck disable=SC2086  # the peer's command is a quoted list
  line=$(BENCH_COPIED=1 "$work/startup.sh" "$peer" "$doc" $peer_command 2>/dev/null | tail -1)
  peer_seconds+=("$(awk '{print $3}' <<<"$line")")
  OV_BINARY=$binary OV_BENCH_RUNS=1 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    node "$repo/bench/render-steps.mjs" "$doc" >"$out/round-$i.txt" 2>&1
  ours=$(node -e 'const r = require(process.argv[1])[0];
    const ms = Number.isFinite(r.execToPaintedAfterRenderMs) ? r.execToPaintedAfterRenderMs : NaN;
    console.log((ms / 1000).toFixed(3))' "$repo/bench/out/render-steps.json")
  our_seconds+=("$ours")
  echo "round $i: $peer marker ${peer_seconds[-1]} s, ov-md-viewer rendered and painted $ours s (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "${peer_seconds[*]}" "${our_seconds[*]}" "$peer" <<'EOF'
import statistics, sys
peer = statistics.median(float(s) for s in sys.argv[1].split())
ours = statistics.median(float(s) for s in sys.argv[2].split())
print(f"median: {sys.argv[3]} marker {peer:.2f} s, ov-md-viewer rendered and painted {ours:.2f} s = {ours / peer:.2f}x")
EOF
