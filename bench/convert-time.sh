#!/usr/bin/env bash
# The core's conversion alone of the peer harness's documents (small.md and the generated
# large.md), outside the window: the fastest of N conversions of each, in ms, as the host's
# conversion thread does it (ov-convert-markdown --time).
#
# usage: bench/convert-time.sh [N]      (default 5; build ov-convert-markdown first)
#   OV_PEER_BENCH=/dir   the harness (default ../shared/bench beside the main checkout)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
tool=$repo/build/ov-convert-markdown
[ -x "$tool" ] || { echo "no $tool (cmake --build build --target ov-convert-markdown)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/ov-convert-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$harness/gen_large.py" "$work/large.md" >/dev/null
echo "# load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$tool" --time --repeat "${1:-5}" "$harness/docs/small.md" "$work/large.md"
