#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns one benchmark run (JSON, with repetitions) into bench/results.md and
bench/results.svg: the median ns per conversion of every candidate, its ratio to libc
and to the fastest peer, and the library's targets with a mark whether each is met.
With --readme it also rewrites the README's performance section, between its two
marker lines, from the same run: the machine, the noise, and per input set the
library's time and its ratios to the fastest peer and to libc (no targets there).

usage: report.py RUN.json OUT.md OUT.svg --compiler TEXT [--readme README.md]"""
import argparse
import datetime
import json
import math
import os
from collections import defaultdict

# The families in the order of the report.
FAMILIES = [
    ("int_format", "Integers to decimal text"),
    ("int_parse", "Decimal text to integers"),
    ("oct_format", "Integers to octal text"),
    ("hex_format", "Integers to hexadecimal text"),
    ("oct_parse", "Octal text to integers"),
    ("hex_parse", "Hexadecimal text to integers"),
    ("double_format", "double to text"),
    ("float_format", "float to text"),
    ("delegated_format", "double and float to text beyond the native ranges"),
    ("long_double_format", "long double to text"),
    ("native_format", "double beyond the short roads and long double to text"),
    ("double_parse", "Decimal text to double"),
    ("float_parse", "Decimal text to float"),
    ("long_double_parse", "Decimal text to long double"),
    ("shortest_format", "double and float to their shortest round-trip text"),
    ("printf", "Formatted print (c99_snprintf beside snprintf, stb_sprintf and fmt::sprintf)"),
    ("list_parse", "A column of text to values, one call per 1,048,576 values"),
    ("list_format", "A column of values to one text, one call per 1,048,576 values"),
]


def digits(lo, hi):
    return {f"digits_{d:02d}" for d in range(lo, hi + 1)}


ALL = None  # every input set of the family
UNIFORM = {"u32_random", "u64_random", "i32_random", "i64_random"}
INT_PEERS = ["to_chars", "fmt", "absl"]
PARSE_PEERS = ["from_chars", "absl"]
INT_PARSERS = ["numtext", "numtext_string"]
FLOAT_PARSERS = ["numtext", "numtext_digits"]
# The drop-in parsers (zero-terminated and counted) and their input sets: round-trip
# texts ("%.17g", for float "%.9g"), short texts and 30-digit texts.
EXACT_PARSERS = ["numtext_exact", "numtext_exact_counted"]
EXACT_SETS = {"%.17g", "%.9g", "short", "long30"}
# The rows beyond the short roads: doubles of random bit patterns and from 1e20 to
# 1e300; long doubles from 1e-10 to 1e10 (64-bit significands) and of random patterns.
NATIVE_DOUBLE_SETS = {"%.30g random", "%.20e random", "%.10f 1e20..1e300"}
NATIVE_MODERATE_SETS = {"%.21Lg 1e-10..1e10", "%.6Le 1e-10..1e10", "%.3Lf 1e-10..1e10"}
NATIVE_PATTERN_SETS = {"%.21Lg random", "%.6Le random"}

# The lists' input sets.
LIST_FLOAT_TEXTS = {"%.17g_unit", "%.15g_coordinates", "%.2f_prices"}
LIST_INTEGERS = {"int64_uniform", "int64_small4"}
LIST_SHORTEST = {"shortest_random", "shortest_unit", "shortest_prices"}

# Whole files of newline-separated numbers, read by one call after another: a time
# ratio of at most 0.8 is a throughput (MB/s) of at least 1.25 x the reference's.
FILE_SETS = {"file_unit", "file_coordinates", "file_prices"}

# The targets: (family, input sets, candidates, bound, references). A target holds for a
# candidate on an input set when median(candidate) / min(median(reference)) <= bound.
TARGETS = [
    ("int_format", UNIFORM, ["numtext"], 0.8, INT_PEERS),
    ("int_format", {"small", "small4"}, ["numtext"], 1.25, INT_PEERS),
    ("int_format", digits(5, 20), ["numtext"], 1.0, INT_PEERS),
    ("int_format", digits(1, 4), ["numtext"], 1.3, ["call_floor"]),
    ("int_format", ALL, ["numtext"], 1.1, ["numtext_sse4"]),
    ("int_format", digits(1, 20), ["numtext_sse4"], 1.0, ["numtext_generic"]),
    ("int_parse", UNIFORM, INT_PARSERS, 0.8, ["from_chars"]),
    ("int_parse", UNIFORM, INT_PARSERS, 1 / 3, ["libc", "libc_strtol"]),
    ("int_parse", {"small", "small4"}, INT_PARSERS, 1.25, PARSE_PEERS),
    ("int_parse", digits(5, 20), INT_PARSERS, 1.0, PARSE_PEERS),
    ("int_parse", digits(1, 4), INT_PARSERS, 1.3, ["call_floor"]),
    ("int_parse", ALL, ["numtext"], 1.1, ["numtext_sse4"]),
    ("int_parse", ALL, ["numtext_string"], 1.1, ["numtext_string_sse4"]),
    ("int_parse", digits(1, 20), ["numtext_sse4"], 1.0, ["numtext_generic"]),
    ("int_parse", digits(1, 20), ["numtext_string_sse4"], 1.0, ["numtext_string_generic"]),
    ("oct_format", UNIFORM, ["numtext"], 0.8, ["to_chars"]),
    ("hex_format", UNIFORM, ["numtext"], 0.8, ["to_chars"]),
    ("oct_parse", UNIFORM, ["numtext"], 0.8, ["from_chars"]),
    ("hex_parse", UNIFORM, ["numtext"], 0.8, ["from_chars"]),
    ("double_format", ALL, ["numtext"], 0.5, ["to_chars"]),
    ("double_format", ALL, ["numtext"], 0.1, ["libc"]),
    ("float_format", ALL, ["numtext"], 0.4, ["to_chars"]),
    ("delegated_format", ALL, ["numtext"], 1.05, ["libc"]),
    ("long_double_format", ALL, ["numtext"], 1.05, ["libc"]),
    ("double_parse", ALL, FLOAT_PARSERS, 0.8, ["fast_float"]),
    ("double_parse", ALL, FLOAT_PARSERS, 0.2, ["libc"]),
    ("float_parse", ALL, FLOAT_PARSERS, 0.8, ["fast_float"]),
    ("float_parse", ALL, FLOAT_PARSERS, 0.2, ["libc"]),
    ("long_double_parse", ALL, FLOAT_PARSERS, 1 / 3, ["libc"]),
    # shortest round-trip formatting
    ("shortest_format", ALL, ["numtext", "numtext_string"], 0.8, ["to_chars", "fmt"]),
    # no formatting road through libc
    ("native_format", NATIVE_DOUBLE_SETS, ["numtext"], 0.5, ["to_chars"]),
    ("native_format", NATIVE_DOUBLE_SETS, ["numtext"], 0.1, ["libc"]),
    ("native_format", NATIVE_MODERATE_SETS, ["numtext"], 0.15, ["libc"]),
    ("native_format", NATIVE_PATTERN_SETS, ["numtext"], 0.05, ["libc"]),
    ("shortest_format", ALL, ["numtext", "numtext_string"], 1.0, ["dragonbox"]),
    # the drop-in strtod, strtof and strtold: exact in every direction, still fast
    ("double_parse", EXACT_SETS, EXACT_PARSERS, 0.8, ["fast_float"]),
    ("double_parse", EXACT_SETS, EXACT_PARSERS, 0.2, ["libc"]),
    ("float_parse", EXACT_SETS, EXACT_PARSERS, 0.8, ["fast_float"]),
    ("float_parse", EXACT_SETS, EXACT_PARSERS, 0.2, ["libc"]),
    ("long_double_parse", EXACT_SETS, EXACT_PARSERS, 1 / 3, ["libc"]),
    ("double_parse", FILE_SETS, EXACT_PARSERS, 0.8, ["fast_float"]),
    # numtext.hpp's from_chars against std::from_chars on the same texts
    ("double_parse", EXACT_SETS | FILE_SETS, ["numtext_cpp"], 1.0, ["from_chars"]),
    ("float_parse", EXACT_SETS, ["numtext_cpp"], 1.0, ["from_chars"]),
    # numtext.hpp: each C++ overload within 1.05 x the C name it wraps, called as it
    # calls it: the copy-discipline formatters; the counted parsers with an end pointer
    # (numtext_end); float and double from_chars's helper (numtext_chars)
    ("int_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("oct_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("hex_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("int_parse", ALL, ["numtext_cpp"], 1.05, ["numtext_end"]),
    ("oct_parse", ALL, ["numtext_cpp"], 1.05, ["numtext_end"]),
    ("hex_parse", ALL, ["numtext_cpp"], 1.05, ["numtext_end"]),
    ("double_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("float_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("delegated_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("long_double_format", ALL, ["numtext_cpp"], 1.05, ["numtext_str"]),
    ("double_parse", EXACT_SETS, ["numtext_cpp"], 1.05, ["numtext_chars"]),
    ("float_parse", EXACT_SETS, ["numtext_cpp"], 1.05, ["numtext_chars"]),
    ("long_double_parse", EXACT_SETS, ["numtext_cpp"], 1.05, ["numtext_end"]),
    ("shortest_format", ALL, ["numtext_cpp"], 1.05, ["numtext"]),
    # c99_snprintf: a quarter of glibc's time, half of the fastest peer that prints
    # glibc's bytes (a peer that differs on a set is named "<peer>_differs" there)
    ("printf", ALL, ["numtext"], 0.25, ["libc"]),
    ("printf", ALL, ["numtext"], 0.5, ["stb", "fmt"]),
    # the lists: one call per column against a loop of the peer over the same text
    # (MB/s >= 1.5 x, 2 x, 1.25 x ... the loop's, as time ratios)
    ("list_parse", LIST_FLOAT_TEXTS, ["numtext"], 2 / 3, ["fast_float"]),
    ("list_parse", LIST_INTEGERS, ["numtext"], 0.5, ["from_chars"]),
    ("list_format", LIST_SHORTEST, ["numtext"], 0.8, ["to_chars"]),
    ("list_format", LIST_SHORTEST, ["numtext"], 1.0, ["dragonbox"]),
    ("list_format", LIST_INTEGERS, ["numtext"], 0.5, ["to_chars"]),
    ("list_format", {"%.17g_unit"}, ["numtext"], 2 / 3, ["numtext_loop"]),
]

# What "libc" stands for in each family.
LIBC = {"int_format": "snprintf", "int_parse": "strtoull", "oct_format": "snprintf", "hex_format": "snprintf",
        "oct_parse": "strtoull", "hex_parse": "strtoull", "double_format": "snprintf",
        "float_format": "snprintf", "delegated_format": "snprintf", "long_double_format": "snprintf",
        "native_format": "snprintf",
        "double_parse": "strtod", "float_parse": "strtof", "long_double_parse": "strtold",
        "shortest_format": "not measured (no libc function writes the shortest text)",
        "printf": "snprintf",
        "list_parse": "not measured (libc has no list parser)",
        "list_format": "not measured (libc has no list formatter)"}
OTHER_NAMES = {"libc_strtol": "strtol", "libc_strtoll": "strtoll"}

INPUTS = {
    "u32_random": "uniform 32-bit", "u64_random": "uniform 64-bit", "i32_random": "uniform signed 32-bit",
    "i64_random": "uniform signed 64-bit", "small": "0 to 999", "small4": "0 to 9999",
    "short": "1-6 digits", "long30": "30 digits",
    "file_unit": "file: %.17g of [0, 1)", "file_coordinates": "file: %.15g coordinates",
    "file_prices": "file: %.2f prices",
    # shortest round-trip formatting
    "double_random": "random finite doubles", "double_prices": "prices (double)",
    "double_decades": "1e-10 to 1e10 (double)", "double_int6": "integers 0 to 999999 (double)",
    "double_int53": "integers below 2^53 (double)",
    "float_random": "random finite floats", "float_prices": "prices (float)",
    # formatted print: the format of each set
    "d": '"%d"', "s=d": '"%s=%d"', "lld_llu": '"%lld %llu"', "08x": '"%08x"', "table_row": '"%-10s|%5d|%10.4f|%#x"',
    "log_line": '"%s %5d %-8s %.6f %x\\n"', "json": '"{\\"id\\":%d,\\"price\\":%.2f,\\"name\\":\\"%s\\"}"',
    # the lists
    "%.17g_unit": "\"%.17g\" of [0, 1)", "%.15g_coordinates": "\"%.15g\" coordinates",
    "%.2f_prices": "\"%.2f\" prices", "int64_uniform": "uniform int64", "int64_small4": "int64 0 to 9999",
    "shortest_random": "shortest, random finite doubles", "shortest_unit": "shortest, [0, 1)",
    "shortest_prices": "shortest, prices",
    "float_decades": "1e-10 to 1e10 (float)", "float_int6": "integers 0 to 999999 (float)",
    "float_int53": "integers below 2^53 (float)",
}


def bound_text(b):
    return {1 / 3: "1/3", 0.25: "1/4", 0.1: "1/10", 0.2: "1/5", 2 / 3: "2/3"}.get(b, f"{b:g}")


def read(path):
    run = json.load(open(path))
    medians = defaultdict(dict)  # (family, inputs) -> candidate -> ns per conversion
    for b in run["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        family, inputs, candidate = b["run_name"].split("/")[:3]
        medians[(family, inputs)][candidate] = 1e9 / b["items_per_second"]
    return run["context"], medians


def run_facts(path):
    """The repetitions of the run and the coefficients of variation (standard deviation
    over mean of the repetitions) of the library's own rows, in percent."""
    run = json.load(open(path))
    reps, cvs = set(), []
    for b in run["benchmarks"]:
        if "repetitions" in b:
            reps.add(b["repetitions"])
        if b.get("aggregate_name") == "cv" and b["run_name"].split("/")[2] == "numtext":
            cvs.append(100 * b["real_time"])
    return (max(reps) if reps else None), sorted(cvs)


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
    """A library a user could pick instead (the call floor is a yardstick, not a peer)."""
    return not candidate.startswith("numtext") and candidate != "call_floor"


def ref_name(family, ref):
    return LIBC[family] if ref == "libc" else OTHER_NAMES.get(ref, ref)


def evaluate(family, inputs, candidate, times):
    """[(bound, reference names, ratio)] of every target on this candidate and input set;
    the ratio is None where the candidate or every reference is missing from the run."""
    out = []
    for f, sets, candidates, bound, refs in TARGETS:
        if f != family or candidate not in candidates or (sets is not None and inputs not in sets):
            continue
        have = [times[r] for r in refs if r in times]
        if not have and not any(r in times for r in refs) and sets is None:
            continue  # a target over every set applies only where its reference was measured
        ratio = times[candidate] / min(have) if have and candidate in times else None
        out.append((bound, [ref_name(family, r) for r in refs], ratio))
    return out


def target_cells(evaluation):
    if not evaluation:
        return "", ""
    texts = []
    for bound, refs, ratio in evaluation:
        shown = "?" if ratio is None else f"{ratio:.2f}"
        texts.append(f"≤ {bound_text(bound)} × {'/'.join(refs)} ({shown})")
    return "; ".join(texts), "yes" if met_all(evaluation) else "**no**"


def met_all(evaluation):
    return all(r is not None and r <= b for b, _, r in evaluation)


def candidates_with_targets(family):
    seen = []
    for f, _, candidates, _, _ in TARGETS:
        for c in candidates:
            if f == family and c not in seen:
                seen.append(c)
    return seen


def digit_summary(family, candidate, by_digits):
    """One cell per target over the digit-count sets: how many counts meet it, the range
    of ratios and the worst count."""
    parts = defaultdict(list)  # (bound, refs) -> [(ratio, digits)]
    for g, evaluation in by_digits:
        for bound, refs, ratio in evaluation:
            if ratio is not None:
                parts[(bound, tuple(refs))].append((ratio, int(g.split("_")[1])))
    cells, met = [], True
    for (bound, refs), ratios in parts.items():
        ok = sum(1 for r, _ in ratios if r <= bound)
        met = met and ok == len(ratios)
        counts = sorted(d for _, d in ratios)
        worst = max(ratios)
        cells.append(f"{counts[0]} to {counts[-1]} digits ≤ {bound_text(bound)} × {'/'.join(refs)}: met at "
                     f"{ok} of {len(ratios)} ({min(ratios)[0]:.2f} to {worst[0]:.2f}, worst at {worst[1]})")
    return "; ".join(cells), "yes" if met else "**no**"


def sort_key(inputs):
    order = ["u32_random", "u64_random", "i32_random", "i64_random", "small", "small4",
             "%.17g", "%.9g", "%.6g", "%.6e", "%.3f", "short", "long30"]
    return (order.index(inputs) if inputs in order else len(order), inputs)


def groups_of(medians, family):
    return sorted((g for f, g in medians if f == family), key=sort_key)


def repetitions_text(repetitions):
    """The run's own repetition count, as its JSON gives it."""
    return f"{repetitions} repetitions" if repetitions else "repetitions (their count missing from the run)"


def markdown(context, medians, compiler, repetitions):
    model, cores = cpu_model()
    lines = [
        "# libnumtext beside glibc, libstdc++, fmt, double-conversion, fast_float and abseil",
        "",
        f"{model}, {cores} cores; {compiler}; {context.get('date', '')[:10]}. "
        f"Dispatch: {context.get('sse4', '?')}.",
        "",
        f"Median ns per conversion over {repetitions_text(repetitions)} in random interleaving (`tools/bench.sh`); "
        "1024 pre-generated inputs per set, every output checked against snprintf/strto* "
        "before timing. \"÷ libc\" and \"÷ fastest peer\" are the candidate's time divided by "
        "libc's and by the fastest non-numtext candidate's (below 1: faster). `numtext` is the "
        "dispatched name (or the plain name where nothing is dispatched), `numtext_string` the "
        "zero-terminated integer parser beside the counted one, `numtext_digits` the "
        "digit-run parser (`__NCV_str_to_d` and kin) on the same numbers split beforehand; "
        "`numtext_exact` and `numtext_exact_counted` the drop-in strtod, strtof and strtold "
        "(`__NCV_strtod`, `__NCV_strntod` and kin), checked for strtod's exact results; "
        "`numtext_chars` numtext.hpp's helper for float and double from_chars "
        "(`__NCV_chars_to_d`, `__NCV_chars_to_f`); "
        "`call_floor` is the cost of the call itself: a one-digit function in a shared library of "
        "its own, reached through the same kind of dispatcher and jumps (bench/floor).",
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

    summary = ["## Targets", "", "| conversion | inputs | candidate | target (measured ratio) | met? |",
               "|---|---|---|---|---|"]
    sections = []
    for family, title in FAMILIES:
        groups = groups_of(medians, family)
        if not groups:
            continue
        by_digits = defaultdict(list)  # candidate -> [(inputs, evaluation)]
        sec = [f"## {title}", "", f"`libc` is {LIBC[family]}.", "",
               "| inputs | candidate | median ns | ÷ libc | ÷ fastest peer | target | met? |",
               "|---|---|---:|---:|---:|---|---|"]
        for g in groups:
            times = medians[(family, g)]
            peers = [t for c, t in times.items() if is_peer(c)]
            fastest = min(peers) if peers else None
            for c in sorted(times, key=lambda c: (is_peer(c), times[c] if is_peer(c) else 0, c)):
                t = times[c]
                libc = f"{t / times['libc']:.2f}" if "libc" in times else ""
                best = f"{t / fastest:.2f}" if fastest else ""
                evaluation = evaluate(family, g, c, times)
                target, met = target_cells(evaluation)
                sec.append(f"| {INPUTS.get(g, g)} | {c} | {t:.1f} | {libc} | {best} | {target} | {met} |")
                if not evaluation:
                    continue
                if g.startswith("digits_"):
                    by_digits[c].append((g, evaluation))
                else:
                    summary.append(f"| {title} | {INPUTS.get(g, g)} | {c} | {target} | {met} |")
        for c in candidates_with_targets(family):
            if by_digits.get(c):
                cell, met = digit_summary(family, c, by_digits[c])
                summary.append(f"| {title} | each digit count | {c} | {cell} | {met} |")
        sections += sec + [""]
    return "\n".join(lines + summary + [""] + sections)


def compact(medians):
    """The README's summary: one row per input set with a target (digit counts left out)."""
    out = ["| conversion | inputs | libnumtext ns | libc ns | fastest peer, ns | target met? |",
           "|---|---|---:|---:|---|---|"]
    for family, title in FAMILIES:
        for g in (g for g in groups_of(medians, family) if not g.startswith("digits_")):
            times = medians[(family, g)]
            if "numtext" not in times:
                continue
            peers = [c for c in times if is_peer(c)]
            peer = min(peers, key=lambda c: times[c]) if peers else None
            peer_cell = f"{ref_name(family, peer)}, {times[peer]:.1f}" if peer else "(none)"
            evaluation = evaluate(family, g, "numtext", times)
            met = ("yes" if met_all(evaluation) else "no") if evaluation else "(none)"
            out.append(f"| {title} | {INPUTS.get(g, g)} | {times['numtext']:.1f} | {times.get('libc', 0):.1f} | "
                       f"{peer_cell} | {met} |")
    return "\n".join(out) + "\n"


# The README's rows for the parsers of text: the drop-in ones first, by the name a user
# calls (zero-terminated; the counted ones are in bench/results.md), then the first
# version's.
DROP_IN_ROWS = {
    "double_parse": ("numtext_exact", "Decimal text to double, drop-in `__NCV_strtod`",
                     "Decimal text to double, first version's `__NCV_string_to_double`"),
    "float_parse": ("numtext_exact", "Decimal text to float, drop-in `__NCV_strtof`",
                    "Decimal text to float, first version's `__NCV_string_to_float`"),
    "long_double_parse": ("numtext_exact", "Decimal text to long double, drop-in `__NCV_strtold`",
                          "Decimal text to long double, first version's `__NCV_string_to_long_double`"),
}
# numtext.hpp's rows: its overload beside <charconv>'s, where libstdc++ has it.
CHARCONV = {"int_format": "to_chars", "oct_format": "to_chars", "hex_format": "to_chars",
            "double_format": "to_chars", "float_format": "to_chars", "long_double_format": "to_chars",
            "shortest_format": "to_chars", "int_parse": "from_chars", "oct_parse": "from_chars",
            "hex_parse": "from_chars", "double_parse": "from_chars", "float_parse": "from_chars",
            "long_double_parse": "from_chars"}

README_BEGIN = "<!-- performance figures: generated by bench/report.py from one run; do not edit -->"
README_END = "<!-- end of the generated performance figures -->"


def fastest_peer(times):
    """The fastest other library, libc left out (it has a column of its own)."""
    peers = [c for c in times if is_peer(c) and not c.startswith("libc")]
    return min(peers, key=lambda c: times[c]) if peers else None


def times_faster(ratio):
    """A ratio of times as a user reads it: "3.2x faster" or "1.15x slower"."""
    return f"{1 / ratio:.1f}x faster" if ratio < 1 else f"{ratio:.2f}x slower"


def readme_section(context, medians, compiler, repetitions, cvs):
    """The README's figures: the machine and how noisy the run was, one table row per
    input set (the digit-count sets left out) and a summary computed from the rows."""
    model, cores = cpu_model()
    noise = []
    if cvs:
        noise.append(f"the repetitions of the library's rows vary by {cvs[len(cvs) // 2]:.1f}% "
                     f"(median coefficient of variation; {cvs[-1]:.1f}% at most)")
    out = [README_BEGIN, "",
           f"One run of the benchmarks on {context.get('date', '')[:10]}: {model} ({cores} cores, shared "
           f"with other work), {compiler}, {context.get('sse4', '?')}; median ns per conversion over "
           f"{repetitions_text(repetitions)} in random interleaving."
           + (f" How noisy: {'; '.join(noise)}." if noise else ""),
           "Ratios are the library's time divided by the other's: below 1 the library is faster.",
           "", "| conversion | inputs | libnumtext ns | fastest peer | ÷ fastest peer | libc | ÷ libc |",
           "|---|---|---:|---|---:|---|---:|"]
    slower, peer_ratios, libc_ratios = [], [], []  # the ratios with the row's name
    rows = []  # (family, title, inputs, candidate): the library's own, then the drop-ins'
    for family, title in FAMILIES:
        sets = [g for g in groups_of(medians, family) if not g.startswith("digits_")]
        if family in DROP_IN_ROWS:
            candidate, drop_in_title, title = DROP_IN_ROWS[family]
            rows += [(family, drop_in_title, g, candidate) for g in sets]
        rows += [(family, title, g, "numtext") for g in sets]
    for family, title, g, candidate in rows:
        times = medians[(family, g)]
        if candidate not in times:
            continue
        t = times[candidate]
        peer = fastest_peer(times)
        peer_cell = f"{ref_name(family, peer)}, {times[peer]:.1f} ns" if peer else ""
        peer_ratio = f"{t / times[peer]:.2f}" if peer else ""
        libc = times.get("libc")
        libc_cell = f"{LIBC[family]}, {libc:.1f} ns" if libc else ""
        libc_ratio = f"{t / libc:.2f}" if libc else ""
        out.append(f"| {title} | {INPUTS.get(g, g)} | {t:.1f} | {peer_cell} | {peer_ratio} | "
                   f"{libc_cell} | {libc_ratio} |")
        row = f"{title}, {INPUTS.get(g, g)}"
        if libc:
            libc_ratios.append((t / libc, row))
        if peer:
            peer_ratios.append((t / times[peer], row))
            if t > times[peer]:
                slower.append(f"- {row}: {times_faster(t / times[peer])} than {ref_name(family, peer)}")
    out.append("")
    summary = []
    if libc_ratios:
        best, worst = min(libc_ratios), max(libc_ratios)
        summary.append(f"Against libc the library is {times_faster(best[0])} at best ({best[1]}) and "
                       f"{times_faster(worst[0])} at worst ({worst[1]}), `long double` formatting aside, "
                       f"which libc prints on both sides.")
    if peer_ratios:
        n_faster = sum(1 for r, _ in peer_ratios if r <= 1)
        best = min(peer_ratios)
        summary.append(f"Against the fastest other library it is faster on {n_faster} of {len(peer_ratios)} "
                       f"input sets ({times_faster(best[0])} at best, {best[1]})"
                       + (" and slower on these:" if slower else "."))
    out += [" ".join(summary), ""] + (slower + [""] if slower else [])
    out += charconv_rows(medians) + [README_END]
    return "\n".join(out) + "\n"


def charconv_rows(medians):
    """numtext.hpp beside libstdc++'s <charconv> and the C name it calls, per input set."""
    out = []
    for family, title in FAMILIES:
        std = CHARCONV.get(family)
        for g in (g for g in groups_of(medians, family) if not g.startswith("digits_")):
            times = medians[(family, g)]
            if "numtext_cpp" not in times:
                continue
            t = times["numtext_cpp"]
            c_name = next((c for c in ("numtext_str", "numtext_chars", "numtext_end", "numtext") if c in times), None)
            c_cell = f"{times[c_name]:.1f}" if c_name else ""
            std_cell = f"{std}, {times[std]:.1f} ns" if std in times else ""
            std_ratio = f"{t / times[std]:.2f}" if std in times else ""
            out.append(f"| {title} | {INPUTS.get(g, g)} | {t:.1f} | {c_cell} | {std_cell} | {std_ratio} |")
    if not out:
        return []
    return (["`numtext.hpp`, the stand-in for `<charconv>`: its call beside the C function it calls "
             "(the `_str` formatter; the counted parser with an end pointer) and beside libstdc++'s "
             "`std::to_chars` / `std::from_chars` on the same inputs.", "",
             "| conversion | inputs | numtext.hpp ns | C function ns | libstdc++ | ÷ libstdc++ |",
             "|---|---|---:|---:|---|---:|"] + out + [""])


def replace_readme_section(path, section):
    text = open(path, encoding="utf-8").read()
    begin, end = text.find(README_BEGIN), text.find(README_END)
    if begin < 0 or end < begin:
        raise SystemExit(f"{path}: the marker lines of the performance figures are missing")
    end += len(README_END) + 1
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:begin] + section + text[end:])


def chart_rows(medians):
    """One bar per input set (the digit-count sets left out): numtext's time over the
    reference of its first target, or over the fastest peer where there is no target."""
    rows = []
    for family, title in FAMILIES:
        for g in (g for g in groups_of(medians, family) if not g.startswith("digits_")):
            times = medians[(family, g)]
            if "numtext" not in times:
                continue
            first = next((t for t in TARGETS if t[0] == family and "numtext" in t[2]
                          and (t[1] is None or g in t[1]) and any(r in times for r in t[4])), None)
            if first:
                bound = first[3]
                ref = min((r for r in first[4] if r in times), key=lambda r: times[r])
                met = met_all(evaluate(family, g, "numtext", times))
            else:
                cands = [c for c in times if is_peer(c)]
                if not cands:
                    continue
                ref = min(cands, key=lambda c: times[c])
                bound, met = None, None
            rows.append((f"{family} {INPUTS.get(g, g)}", f"÷ {ref_name(family, ref)}",
                         times["numtext"] / times[ref], bound, met))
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
    ap.add_argument("--summary", help="also write the compact table of targets here")
    ap.add_argument("--readme", help="rewrite the performance figures of this README from the run")
    a = ap.parse_args()
    context, medians = read(a.run)
    repetitions, cvs = run_facts(a.run)
    open(a.md, "w").write(markdown(context, medians, a.compiler, repetitions))
    if a.summary:
        open(a.summary, "w").write(compact(medians))
    if a.readme:
        replace_readme_section(a.readme, readme_section(context, medians, a.compiler, repetitions, cvs))
    model, cores = cpu_model()
    open(a.svg, "w").write(svg(chart_rows(medians), f"libnumtext, {model}, {cores} cores, {a.compiler}"))


if __name__ == "__main__":
    main()
