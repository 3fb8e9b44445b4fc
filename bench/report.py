#!/usr/bin/env python3
"""Turns benchmark JSON output into markdown tables, one per family: ns per call for
each implementation by argument (digits or precision), with the ratio of libc's time
to each implementation's (above 1: faster than libc).

usage: report.py RUN.json [RUN.json ...]"""
import json
import sys
from collections import defaultdict

times = defaultdict(lambda: defaultdict(dict))  # family -> impl -> arg -> ns per item
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        family, impl, arg = b["name"].split("/")[:3]
        times[family][impl][int(arg)] = 1e9 / b["items_per_second"]
for family, impls in times.items():
    base = impls.get("libc", {})
    args = sorted({a for t in impls.values() for a in t})
    names = list(impls)
    print(f"\n### {family}\n")
    print("| arg | " + " | ".join(names) + " |")
    print("|---:|" + "---:|" * len(names))
    for a in args:
        cells = []
        for n in names:
            t = impls[n].get(a)
            if t is None:
                cells.append("")
            elif a in base and n not in ("libc", "empty"):
                cells.append(f"{t:.1f} ns ({base[a] / t:.1f}x)")
            else:
                cells.append(f"{t:.1f} ns")
        print(f"| {a} | " + " | ".join(cells) + " |")
