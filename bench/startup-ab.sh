#!/usr/bin/env bash
# Builds (or any viewers) side by side on one document: launches alternate, one of each per
# round, through the shared harness's startup.sh (exec → the marker on screen, its own X
# server and D-Bus session per launch), so that the machine's load falls on each alike.
# Prints each viewer's times, sorted, its median and its ratio to the first.
#
# usage: bench/startup-ab.sh ROUNDS DOC NAME=COMMAND [NAME=COMMAND ...]
#   e.g. bench/startup-ab.sh 12 ../shared/bench/docs/small.md before=/tmp/a/ov-md-viewer after=build/ov-md-viewer
#   A NAME of "floor" runs with compositing off, as the harness's floor does.
#   OV_PEER_BENCH=/dir   the harness (default ../shared/bench beside the main checkout)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
main_checkout=$(dirname "$(cd "$repo" && realpath "$(git rev-parse --git-common-dir)")")
harness=${OV_PEER_BENCH:-$main_checkout/../shared/bench}
[ $# -ge 3 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
rounds=$1 doc=$(realpath "$2"); shift 2

work=$(mktemp -d "${TMPDIR:-/tmp}/ov-startup-ab.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$harness"/. "$work"/
chmod -R u+w "$work"

declare -A seconds
echo "# load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$rounds"); do
  for spec in "$@"; do
    name=${spec%%=*} command=${spec#*=}
    # The harness runs from elsewhere: a program named by a relative path is made absolute.
    [ -e "${command%% *}" ] && command="$(realpath "${command%% *}")${command#"${command%% *}"}"
    options=()
    [ "$name" = floor ] && options=(-e WEBKIT_DISABLE_COMPOSITING_MODE=1)
    s=$(BENCH_COPIED=1 "$work/startup.sh" "${options[@]}" -s 0 "$name" "$doc" $command %f 2>/dev/null | awk '{print $3}')
    seconds[$name]+="$s "
  done
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
first=""
for spec in "$@"; do
  name=${spec%%=*}
  read -r -a values <<<"${seconds[$name]}"
  sorted=$(printf '%s\n' "${values[@]}" | sort -n | tr '\n' ' ')
  median=$(printf '%s\n' "${values[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
  [ -n "$first" ] || first=$median
  ratio=$(awk -v m="$median" -v f="$first" 'BEGIN {printf "%.3f", m / f}')
  echo "$name: $sorted median $median s (${ratio}x the first)"
done
