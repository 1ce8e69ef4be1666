#!/usr/bin/env python3
"""Our figures as ratios to one peer's, from a run_peers.sh result folder.

Reads OUTDIR/raw.txt ("name doc seconds rss_MiB") and OUTDIR/details.txt ("# name doc
... app_pss_MiB=.. load1=.."); prints, for every ov-md-viewer build and document, the median
seconds to the marker, the median RSS and the median PSS divided by the peer's, and the
median load of the runs.

usage: peer_ratios.py OUTDIR PEER
"""
import math
import statistics
import sys
from collections import defaultdict


def medians(out):
    seconds, rss, pss, load = defaultdict(list), defaultdict(list), defaultdict(list), defaultdict(list)
    with open(f"{out}/raw.txt") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 4:
                continue
            name, doc, s, r = parts
            try:
                seconds[(name, doc)].append(float(s))
            except ValueError:
                seconds[(name, doc)].append(math.inf)
            rss[(name, doc)].append(float(r))
    with open(f"{out}/details.txt") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 4 or parts[0] != "#":
                continue
            for item in parts[3:]:
                key, _, value = item.partition("=")
                if key in ("load1", "app_pss_MiB"):
                    (load if key == "load1" else pss)[(parts[1], parts[2])].append(float(value))
    return tuple({k: statistics.median(v) for k, v in figures.items()}
                 for figures in (seconds, rss, pss, load))


def main(out, peer):
    seconds, rss, pss, load = medians(out)
    print(f"{'viewer':<24}{'doc':<10}{'s / ' + peer:>14}{'RSS / ' + peer:>16}{'PSS / ' + peer:>16}"
          f"{'load1':>8}")
    for name, doc in sorted(seconds, key=lambda k: (k[1], k[0])):
        if not (name.startswith("ov-md-viewer") or name == "floor") or (peer, doc) not in seconds:
            continue
        print(f"{name:<24}{doc:<10}{seconds[(name, doc)] / seconds[(peer, doc)]:>14.2f}"
              f"{rss[(name, doc)] / rss[(peer, doc)]:>16.2f}"
              f"{pss.get((name, doc), math.nan) / pss.get((peer, doc), math.nan):>16.2f}"
              f"{load.get((name, doc), math.nan):>8.1f}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
