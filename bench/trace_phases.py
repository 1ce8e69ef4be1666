#!/usr/bin/env python3
"""Start-up milestones of one or more launches, from the file named by OV_TRACE_STARTUP.

usage: bench/trace_phases.py TRACE_FILE

Each launch appends lines "ov-trace <pid> <ms since the process started> <what> [detail]".
Prints, per milestone in the order first met, the median over the launches and each
launch's figure (ms after the process started). Requests and bridge calls are listed by
path and operation; "view-draw N" is the N-th frame the web view drew.
"""
import collections
import statistics
import sys


def milestone(what, detail):
    if what in ('app-request', 'asset-request', 'message'):
        return f'{what} {detail}'
    if what == 'view-draw':
        return f'draw {detail}'
    return what


def main(path):
    launches = collections.OrderedDict()
    for line in open(path, encoding='utf-8'):
        parts = line.split(None, 4)
        if len(parts) < 4 or parts[0] != 'ov-trace':
            continue
        pid, ms, what = parts[1], float(parts[2]), parts[3]
        detail = parts[4].strip() if len(parts) > 4 else ''
        # The first time a milestone occurs in a launch.
        launches.setdefault(pid, collections.OrderedDict()).setdefault(milestone(what, detail), ms)
    order = []
    for seen in launches.values():
        order.extend(name for name in seen if name not in order)
    print(f'# {len(launches)} launches; ms after the process started: median, then each launch')
    for name in order:
        values = [seen[name] for seen in launches.values() if name in seen]
        each = ' '.join(f'{value:.0f}' for value in values)
        print(f'{name[:44]:44s} {statistics.median(values):8.1f}   {each}')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
