#!/usr/bin/env python3
"""Turns one benchmark run (JSON, with repetitions) into bench/results.md and
bench/results.svg: the median ns per conversion of every candidate, its ratio to libc
and to the fastest peer, and the library's targets with a mark whether each is met.

usage: report.py RUN.json OUT.md OUT.svg --compiler TEXT"""
import argparse
import datetime
import json
import math
import os
from collections import defaultdict

# The families in the order of the report, with the peers each target is measured
# against: (bound, [peers]) means median(numtext) / min(median(peer)) <= bound. A target
# applies to every input set of its family unless `inputs` names them.
FAMILIES = [
    ("int_format", "Integers to decimal text", [(0.8, ["to_chars", "fmt", "absl"])],
     {"u32_random", "u64_random", "small"}),
    ("int_parse", "Decimal text to integers", [(0.8, ["from_chars"]), (1 / 3, ["libc"])], None),
    ("oct_format", "Integers to octal text", [(1.0, ["to_chars"])], None),
    ("hex_format", "Integers to hexadecimal text", [(1.0, ["to_chars"])], None),
    ("oct_parse", "Octal text to integers", [(1.0, ["from_chars"])], None),
    ("hex_parse", "Hexadecimal text to integers", [(1.0, ["from_chars"])], None),
    ("double_format", "double to text", [(0.5, ["to_chars"]), (0.1, ["libc"])], None),
    ("float_format", "float to text", [(0.5, ["to_chars"]), (0.1, ["libc"])], None),
    ("long_double_format", "long double to text (always printed by libc)", [], None),
    ("double_parse", "Decimal text to double",
     [(1.0, ["fast_float"]), (1.0, ["from_chars"]), (0.25, ["libc"])], None),
    ("float_parse", "Decimal text to float", [(1.0, ["fast_float"]), (1.0, ["from_chars"]), (0.25, ["libc"])],
     None),
    ("long_double_parse", "Decimal text to long double", [(1 / 3, ["libc"])], None),
]

# What "libc" stands for in each family.
LIBC = {"int_format": "snprintf", "int_parse": "strtoull", "oct_format": "snprintf", "hex_format": "snprintf",
        "oct_parse": "strtoull", "hex_parse": "strtoull", "double_format": "snprintf",
        "float_format": "snprintf", "long_double_format": "snprintf", "double_parse": "strtod",
        "float_parse": "strtof", "long_double_parse": "strtold"}

INPUTS = {
    "u32_random": "uniform 32-bit", "u64_random": "uniform 64-bit", "small": "0 to 999",
    "short": "1-6 digits", "long30": "30 digits",
}


def bound_text(b):
    return {1 / 3: "1/3", 0.25: "1/4", 0.1: "1/10"}.get(b, f"{b:g}")


def read(path):
    run = json.load(open(path))
    medians = defaultdict(dict)  # (family, inputs) -> candidate -> ns per conversion
    for b in run["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        family, inputs, candidate = b["run_name"].split("/")[:3]
        medians[(family, inputs)][candidate] = 1e9 / b["items_per_second"]
    return run["context"], medians


def cpu_model():
    model, cores = "unknown", 0
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
            if line.startswith("processor"):
                cores += 1
    except OSError:
        pass
    return model, cores or os.cpu_count()


def is_peer(candidate):
    return not candidate.startswith("numtext")


def evaluate(family, times, parts):
    """[(bound, peers, ratio)] for the dispatched name, None where a peer is missing."""
    out = []
    for bound, peers in parts:
        have = [times[p] for p in peers if p in times]
        ratio = times["numtext"] / min(have) if have and "numtext" in times else None
        out.append((bound, [p if p != "libc" else LIBC[family] for p in peers], ratio))
    return out


def target_cells(evaluation):
    if not evaluation:
        return "", ""
    texts, met = [], True
    for bound, peers, ratio in evaluation:
        shown = "?" if ratio is None else f"{ratio:.2f}"
        texts.append(f"≤ {bound_text(bound)} × {'/'.join(peers)} ({shown})")
        met = met and ratio is not None and ratio <= bound
    return "; ".join(texts), "yes" if met else "**no**"


def met_all(evaluation):
    return all(r is not None and r <= b for b, _, r in evaluation)


def digit_summary(by_digits):
    """Per part of the target: how many digit counts meet it, and the range of ratios."""
    cells = []
    for i, (bound, peers, _) in enumerate(by_digits[0][1]):
        ratios = [(e[i][2], int(g.split("_")[1])) for g, e in by_digits if e[i][2] is not None]
        ok = sum(1 for r, _ in ratios if r <= bound)
        worst = max(ratios)
        cells.append(f"≤ {bound_text(bound)} × {'/'.join(peers)}: met at {ok} of {len(ratios)} "
                     f"({min(ratios)[0]:.2f} to {worst[0]:.2f}, worst at {worst[1]} digits)")
    return "; ".join(cells)


def sort_key(inputs):
    order = ["u32_random", "u64_random", "small", "%.17g", "%.9g", "%.6g", "%.6e", "%.3f", "short", "long30"]
    return (order.index(inputs) if inputs in order else len(order), inputs)


def markdown(context, medians, compiler):
    model, cores = cpu_model()
    lines = [
        "# libnumtext beside glibc, libstdc++, fmt, double-conversion, fast_float and abseil",
        "",
        f"{model}, {cores} cores; {compiler}; {context.get('date', '')[:10]}. "
        f"Dispatch: {context.get('sse4', '?')}.",
        "",
        "Median ns per conversion over 15 repetitions in random interleaving (`tools/bench.sh`); "
        "1024 pre-generated inputs per set, every output checked against snprintf/strto* "
        "before timing. \"÷ libc\" and \"÷ fastest peer\" are the candidate's time divided by "
        "libc's and by the fastest non-numtext candidate's (below 1: faster). `numtext` is the "
        "dispatched name (or the plain name where nothing is dispatched), `numtext_digits` the "
        "digit-run parser (`__NCV_str_to_d` and kin) on the same numbers split beforehand.",
        "",
    ]
    notes = [f"- {k[len('inexact '):]}: {v} results one unit in the last place from the correctly rounded value"
             for k, v in sorted(context.items()) if k.startswith("inexact ")]
    if notes:
        lines += ["Parser results that are not correctly rounded (the library keeps 19, for float 9, "
                  "significant digits and scales by a rounded power of ten):", ""] + notes + [""]
    else:
        lines += ["Every parser result on these inputs equals strtod's, strtof's or strtold's (the check "
                  "would allow the library one unit in the last place, two for long double, and count it).",
                  ""]

    same_work = [t["numtext"] / t["libc"] for (f, g), t in medians.items()
                 if f == "long_double_format" and "numtext" in t and "libc" in t]
    if same_work:
        lines += [f"The machine is shared: `long double` formatting does snprintf's own work in both its "
                  f"`numtext` and `libc` rows, and their ratios, {min(same_work):.2f} to {max(same_work):.2f}, "
                  f"show how far two equal costs drift apart in this run.", ""]
    summary = ["## Targets", "", "| conversion | inputs | target (measured ratio) | met? |", "|---|---|---|---|"]
    sections = []
    for family, title, parts, target_inputs in FAMILIES:
        groups = sorted((g for f, g in medians if f == family), key=sort_key)
        if not groups:
            continue
        by_digits = []
        sec = [f"## {title}", "", f"`libc` is {LIBC[family]}.", "",
               "| inputs | candidate | median ns | ÷ libc | ÷ fastest peer | target | met? |",
               "|---|---|---:|---:|---:|---|---|"]
        for g in groups:
            times = medians[(family, g)]
            peers = [t for c, t in times.items() if is_peer(c)]
            fastest = min(peers) if peers else None
            applies = parts and (target_inputs is None or g in target_inputs)
            evaluation = evaluate(family, times, parts) if applies else []
            for c in sorted(times, key=lambda c: (is_peer(c), times[c] if is_peer(c) else 0, c)):
                t = times[c]
                libc = f"{t / times['libc']:.2f}" if "libc" in times else ""
                best = f"{t / fastest:.2f}" if fastest else ""
                target, met = target_cells(evaluation) if c == "numtext" else ("", "")
                sec.append(f"| {INPUTS.get(g, g)} | {c} | {t:.1f} | {libc} | {best} | {target} | {met} |")
            if evaluation and not g.startswith("digits_"):
                target, met = target_cells(evaluation)
                summary.append(f"| {title} | {INPUTS.get(g, g)} | {target} | {met} |")
            elif evaluation:
                by_digits.append((g, evaluation))
        if by_digits:
            summary.append(f"| {title} | each digit count 1 to 20 | {digit_summary(by_digits)} | "
                           f"{'yes' if all(met_all(e) for _, e in by_digits) else '**no**'} |")
        sections += sec + [""]
    return "\n".join(lines + summary + [""] + sections)


def compact(medians):
    """The README's summary: one row per input set with a target (digit counts left out)."""
    out = ["| conversion | inputs | libnumtext ns | libc ns | fastest peer, ns | target met? |",
           "|---|---|---:|---:|---|---|"]
    for family, title, parts, target_inputs in FAMILIES:
        for g in sorted((g for f, g in medians if f == family and not g.startswith("digits_")), key=sort_key):
            times = medians[(family, g)]
            if "numtext" not in times:
                continue
            peer = min((c for c in times if is_peer(c)), key=lambda c: times[c])
            applies = parts and (target_inputs is None or g in target_inputs)
            met = ("yes" if met_all(evaluate(family, times, parts)) else "no") if applies else "(none)"
            name = LIBC[family] if peer == "libc" else peer
            out.append(f"| {title} | {INPUTS.get(g, g)} | {times['numtext']:.1f} | {times.get('libc', 0):.1f} | "
                       f"{name}, {times[peer]:.1f} | {met} |")
    return "\n".join(out) + "\n"


def chart_rows(medians):
    """One bar per input set (the digit-count sets left out): numtext's time over the
    first peer of its target, or over the fastest peer where there is no target."""
    rows = []
    for family, title, parts, target_inputs in FAMILIES:
        for g in sorted((g for f, g in medians if f == family and not g.startswith("digits_")), key=sort_key):
            times = medians[(family, g)]
            if "numtext" not in times:
                continue
            applies = parts and (target_inputs is None or g in target_inputs)
            if applies:
                bound, peers = parts[0]
                have = [p for p in peers if p in times]
                if not have:
                    continue
                ref = min(have, key=lambda p: times[p])
                met = met_all(evaluate(family, times, parts))
            else:
                cands = [c for c in times if is_peer(c)]
                ref = min(cands, key=lambda c: times[c])
                bound, met = None, None
            name = LIBC[family] if ref == "libc" else ref
            rows.append((f"{family} {INPUTS.get(g, g)}", f"÷ {name}", times["numtext"] / times[ref], bound, met))
    return rows


def svg(rows, heading):
    left, width, bar, gap, top = 270, 520, 14, 6, 60
    lo, hi = math.log2(1 / 16), math.log2(4)

    def x(r):
        return left + (min(max(math.log2(r), lo), hi) - lo) / (hi - lo) * width

    height = top + len(rows) * (bar + gap) + 50
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{left + width + 130}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           '<rect width="100%" height="100%" fill="white"/>',
           f'<text x="10" y="18" font-size="14" font-weight="bold">{heading}</text>',
           f'<text x="10" y="36">libnumtext time ÷ peer time (log scale, left of 1 is faster); '
           f'green: target met, red: missed, grey: no target; | marks the target</text>']
    for r in (1 / 16, 1 / 8, 1 / 4, 1 / 2, 1, 2, 4):
        out.append(f'<line x1="{x(r):.1f}" y1="{top - 8}" x2="{x(r):.1f}" y2="{height - 40}" '
                   f'stroke="{"#333" if r == 1 else "#ddd"}" stroke-width="{1.5 if r == 1 else 1}"/>')
        label = f"1/{int(1 / r)}" if r < 1 else f"{r:g}"
        out.append(f'<text x="{x(r):.1f}" y="{height - 26}" text-anchor="middle">{label}</text>')
    for i, (label, ref, ratio, bound, met) in enumerate(rows):
        y = top + i * (bar + gap)
        colour = "#999" if met is None else ("#3a3" if met else "#c33")
        out.append(f'<text x="{left - 6}" y="{y + bar - 3}" text-anchor="end">{label}</text>')
        x0, x1 = x(1 / 16), x(ratio)
        out.append(f'<rect x="{x0:.1f}" y="{y}" width="{max(x1 - x0, 1):.1f}" height="{bar}" fill="{colour}"/>')
        out.append(f'<text x="{x1 + 4:.1f}" y="{y + bar - 3}">{ratio:.2f} {ref}</text>')
        if bound:
            out.append(f'<line x1="{x(bound):.1f}" y1="{y - 2}" x2="{x(bound):.1f}" y2="{y + bar + 2}" '
                       f'stroke="black" stroke-width="2"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("run")
    ap.add_argument("md")
    ap.add_argument("svg")
    ap.add_argument("--compiler", default="unknown compiler")
    ap.add_argument("--summary", help="also write the README's compact table here")
    a = ap.parse_args()
    context, medians = read(a.run)
    open(a.md, "w").write(markdown(context, medians, a.compiler))
    if a.summary:
        open(a.summary, "w").write(compact(medians))
    model, cores = cpu_model()
    open(a.svg, "w").write(svg(chart_rows(medians), f"libnumtext, {model}, {cores} cores, {a.compiler}"))


if __name__ == "__main__":
    main()
