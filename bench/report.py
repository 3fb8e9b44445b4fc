#!/usr/bin/env python3
"""Turns the benchmark's JSON output into a markdown table: ns per call by digit count,
with each peer's time as a ratio to snprintf (the libc baseline).

usage: numtext_bench --benchmark_format=json > out.json; report.py out.json"""
import json
import re
import sys
from collections import defaultdict

data = json.load(open(sys.argv[1]))
times = defaultdict(dict)  # name -> digits -> ns per item
for b in data["benchmarks"]:
    m = re.match(r"BM_(\w+)/digits:(\d+)", b["name"])
    if m:
        times[m.group(1)][int(m.group(2))] = 1e9 / b["items_per_second"]
names = sorted(times, key=lambda n: (n != "format_empty", n))
digits = sorted(next(iter(times.values())))
base = times.get("format_snprintf")
print("| digits | " + " | ".join(names) + " |")
print("|---:|" + "---:|" * len(names))
for d in digits:
    cells = []
    for n in names:
        t = times[n][d]
        cells.append(f"{t:.1f} ns" + (f" ({base[d] / t:.1f}x)" if base and n != "format_empty" else ""))
    print(f"| {d} | " + " | ".join(cells) + " |")
