#!/usr/bin/env bash
# Open while running: a viewer already shows a plain document and a second launch hands
# small.md to it; seconds from exec of the second launch until the marker is on screen
# (the shared harness's handover.sh), beside the peer's cold start of the same document
# (the harness's startup.sh), trials in turn, medians and the ratio.
#
# usage: bench/handover.sh [TRIALS]     (default 5)
#   OV_BINARY=/path     the viewer to measure (default build/ov-md-viewer)
#   OV_BASELINE=/path   another build measured in the same run, trials in turn
#   OV_PEER=okular      the peer whose cold start is the yardstick ('' for none)
#   OV_PEER_BENCH=/dir  the harness (default ../shared/bench beside the main checkout)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
binary=$(realpath "${OV_BINARY:-$repo/build/ov-md-viewer}")
trials=${1:-5}
peer=${OV_PEER-okular}
[ -x "$binary" ] || { echo "no viewer binary at $binary (build it or set OV_BINARY)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ov-handover.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$harness"/. "$work"/
chmod -R u+w "$work"
gcc -O2 -o "$work/benchrun" "$work/src/benchrun.c" -lX11 -lXext

names=(ov-md-viewer)
binaries=("$binary")
if [ -n "${OV_BASELINE:-}" ]; then names+=(baseline); binaries+=("$(realpath "$OV_BASELINE")"); fi
declare -A seconds
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$trials"); do
  for k in "${!names[@]}"; do
    s=$(dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
          bash "$work/handover.sh" "${binaries[$k]}" "$work" 1 2>/dev/null | tail -1)
    seconds[${names[$k]}]+="$s "
    echo "trial $i ${names[$k]} hand-over $s s (load $(cut -d' ' -f1 /proc/loadavg))"
  done
  if [ -n "$peer" ]; then
    s=$(BENCH_COPIED=1 "$work/startup.sh" "$peer" "$work/docs/small.md" "$peer" %f 2>/dev/null | awk '{print $3}')
    seconds[$peer]+="$s "
    echo "trial $i $peer cold start $s s"
  fi
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$peer" "${names[@]}" <<PY
import statistics, sys
peer, names = sys.argv[1], sys.argv[2:]
data = {$(for n in "${!seconds[@]}"; do printf "'%s': '%s', " "$n" "${seconds[$n]}"; done)}
def median(name):
    values = [float(v) for v in data.get(name, '').split() if v.replace('.', '', 1).isdigit()]
    return statistics.median(values) if values else None
base = median(peer) if peer else None
for name in names:
    m = median(name)
    if m is None: print(f"{name}: no figure"); continue
    ratio = f" = {m / base:.2f}x {peer}'s cold start ({base:.2f} s)" if base else ""
    print(f"median {name} hand-over {m:.3f} s{ratio}")
PY
