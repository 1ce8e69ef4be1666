#!/usr/bin/env bash
# Start-up against other viewers, through the shared peer harness (run_peers.sh): exec →
# the marker image on screen and the process tree's peak RSS, on a small and a large
# document, all viewers round-robin in one run so that the machine's load falls on each
# alike. Prints the harness's medians, our ratios to the first peer and the machine's load.
#
# usage: bench/peers.sh [PEER...]      (default peer: okular)
#   OV_BINARY=/path     the viewer to measure (default build/ov-md-viewer)
#   OV_BASELINE=/path   another build measured in the same run, as ov-md-viewer-baseline
#   OV_EXTRA="NAME=/path ..."  more builds in the same run, each as ov-md-viewer-NAME
#   OV_PEER_BENCH=/dir  the harness (default ../shared/bench beside the main checkout)
#   OV_PEER_ARGS="..."  more options for run_peers.sh, e.g. "-n 3 -N 1"
#   OV_FLOOR=1          also the harness's floor: a bare WebKitGTK window showing the same
#                       documents pre-converted to static HTML (compositing off), as "floor";
#                       the ratios are then printed to the floor as well
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
binary=$(realpath "${OV_BINARY:-$repo/build/ov-md-viewer}")
[ -x "$binary" ] || { echo "no viewer binary at $binary (build it or set OV_BINARY)" >&2; exit 1; }
[ -x "$harness/run_peers.sh" ] || { echo "no harness at $harness (set OV_PEER_BENCH)" >&2; exit 1; }
peers=("$@")
[ ${#peers[@]} -gt 0 ] || peers=(okular)

# A private copy of the harness whose registry names our binaries by absolute path: the
# harness runs every viewer with a fixed PATH.
work=$(mktemp -d "${TMPDIR:-/tmp}/ov-peers.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$harness"/. "$work"/
chmod -R u+w "$work"
grep -v '^viewer ov-md-viewer ' "$harness/viewers.sh" >"$work/viewers.sh"
printf "viewer ov-md-viewer '' '' %q %%f\n" "$binary" >>"$work/viewers.sh"
viewers=(ov-md-viewer)
if [ -n "${OV_BASELINE:-}" ]; then
  printf "viewer ov-md-viewer-baseline '' '' %q %%f\n" "$(realpath "$OV_BASELINE")" >>"$work/viewers.sh"
  viewers+=(ov-md-viewer-baseline)
fi
for extra in ${OV_EXTRA:-}; do
  printf "viewer ov-md-viewer-%s '' '' %q %%f\n" "${extra%%=*}" "$(realpath "${extra#*=}")" >>"$work/viewers.sh"
  viewers+=("ov-md-viewer-${extra%%=*}")
done
if [ -n "${OV_FLOOR:-}" ]; then
  # The floor reads static HTML beside each document; the large document is generated first,
  # as run_peers.sh would, so that its HTML exists.
  gcc -O2 -o "$work/floor-bin" "$work/floor/floor.c" $(pkg-config --cflags --libs webkit2gtk-4.1)
  python3 "$work/gen_large.py" "$work/docs/large.md" >/dev/null
  for doc in small large; do
    # The floor's own converter is marked; the diagram library brings a copy of it.
    MARKED="$repo/node_modules/mermaid/node_modules/marked/lib/marked.esm.js" \
      node "$work/floor/render.mjs" "$work/docs/$doc.md" "$work/docs/$doc.html"
  done
  printf '#!/bin/sh\nexec %q "${1%%.md}.html"\n' "$work/floor-bin" >"$work/floor-run"
  chmod +x "$work/floor-run"
  printf "viewer floor 'WEBKIT_DISABLE_COMPOSITING_MODE=1' '' %q %%f\n" "$work/floor-run" >>"$work/viewers.sh"
  viewers+=(floor)
fi

out=$repo/bench/out/peers/$(date +%Y%m%d-%H%M%S)
mkdir -p "$out"
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$out/load.txt"
# shellcheck disable=SC2086  # OV_PEER_ARGS is a list of options
# A peer that is one of our builds (OV_BASELINE=... bench/peers.sh ov-md-viewer-baseline) runs once.
for peer in "${peers[@]}"; do [[ " ${viewers[*]} " == *" $peer "* ]] || viewers+=("$peer"); done
BENCH_COPIED=1 "$work/run_peers.sh" -o "$out" ${OV_PEER_ARGS:-} "${viewers[@]}" >/dev/null
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/load.txt"
cat "$out/summary.txt"
python3 "$repo/bench/peer_ratios.py" "$out" "${peers[0]}" | tee "$out/ratios.txt"
[ -z "${OV_FLOOR:-}" ] || python3 "$repo/bench/peer_ratios.py" "$out" floor | tee -a "$out/ratios.txt"
echo "# results: $out"
