#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the hand-chosen seed inputs of every fuzz target into fuzz/corpus/<target>/.

Each seed is named after what it holds; the byte layouts are those stated at the top of
each target's source. Run again after changing a list; the files are committed.
"""
import argparse
import os
import shutil
import struct

DIRECTIONS = {"nearest": 0, "down": 1, "up": 2, "zero": 3}


def u64(v):
    return struct.pack("<Q", v & (2**64 - 1))


def integer_format_seeds():
    values = [0, 7, 9, 10, 99, 100, 999999, 1000000, 99999999, 100000000, 999999999, 1000000000,
              2**31 - 1, 2**31, 2**32 - 1, 1234567, 1234567890, 9999999999999999, 10**16,
              999999999999999999, 10**18, 10**19, 2**63 - 1, 2**63, 2**64 - 1, -1, -5, -12345,
              -1234567, -2**31, -2**63, 8, 63, 64, 255, 256, 0o17777777777]
    caps = (0, 1, 3, 11, 16, 17, 20, 21, 40)
    # the last byte picks the processor feature word of the decimal target (fuzz/feature_word.h)
    return {f"v{v}_cap{caps[i % len(caps)]}_word{i % 8}": bytes([caps[i % len(caps)]]) + u64(v) + bytes([i % 8])
            for i, v in enumerate(values)}


def integer_parse_seeds(radix):
    """The decimal target reads a feature word choice after the cut selector."""
    texts = {
        10: ["", "0", "000", "-0", "+5", "+-5", " 7", "\t\n 7", "12abc", "007", "2147483647", "2147483648",
             "-2147483648", "-2147483649", "-21474836480", "4294967295", "4294967296", "-1", "-4294967295",
             "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
             "18446744073709551615", "18446744073709551616", "99999999999999999999",
             "0" * 22 + "18446744073709551615", "12345678901234567", "1234567890123456", "123456789012345678x9",
             "12\x0034", "999999999999x99", "5 "],
        16: ["0x1f", "0X1F", "1g", "abcdefABCDEF", "7fffffff", "80000000", "-80000000", "-7fffffff",
             "ffffffff", "100000000", "-ffffffff", "7fffffffffffffff", "-8000000000000000",
             "ffffffffffffffff", "10000000000000000", " 17", "12\x0034", "-", "+"],
        8: ["018", "8", "17", "17777777777", "20000000000", "-20000000000", "37777777777", "40000000000",
            "777777777777777777777", "-1000000000000000000000", "1777777777777777777777",
            "2000000000000000000000", "0" * 25 + "17", "1234567", " 17"],
    }
    seeds = {}
    for i, t in enumerate(texts[radix] + (texts[8] if radix != 10 else [])):
        cut = (3, 255)[i % 2]
        name = "".join(c if c.isalnum() else "_" for c in t)[:40] or "empty"
        word = bytes([i % 8]) if radix == 10 else b""
        seeds[f"{name}_cut{cut}"] = bytes([cut]) + word + t.encode("latin-1")
    return seeds


def float_format_seeds(width):
    pack = {8: lambda x: struct.pack("<d", x), 4: lambda x: struct.pack("<f", x)}[width]
    values = [0.0, -0.0, 1.0, -1.5, 0.1, 0.125, -0.125, 2.5, 0.5, 9.9999996, 9.96, 1e-4, 1e-5, 123456.0,
              1234567.0, 1e23, 1e-300, 1.5e300, 5e-324, 1.7976931348623157e308, 999999999999.9999, 1e12,
              1e17, 1e-10, 0.005, float("inf"), float("-inf"), float("nan"), 1000000.125, 3.4028234663852886e38,
              1.401298464324817e-45, 9.9999999982e-24]
    seeds = {}
    for i, x in enumerate(values):
        try:
            b = pack(x)
        except OverflowError:
            continue
        for style, precisions in ((0, (-1, 0, 6, 9, 10, 17, 18, 19)), (1, (0, 1, 8, 9, 16, 17, 18)), (2, (0, 2, 6, 7))):
            for p in precisions:
                d = (i + p) % 4
                cap = (7 * i + p) % 30
                seeds[f"x{i}_{'gef'[style]}{p}_{d}"] = bytes([d | style << 2]) + struct.pack("<hH", p, cap) + b
    kept = {k: s for j, (k, s) in enumerate(sorted(seeds.items())) if j % 14 == 0}
    kept.update(wide_precision_seeds([pack(0.1), pack(-1.5), pack(5e-324 if width == 8 else 1e-45)]))
    return kept


def wide_precision_seeds(values):
    """Precisions over the whole int range (control bit 4): around INT_MAX, where the
    texts stop fitting the int result, and beyond every exact expansion."""
    seeds = {}
    for i, b in enumerate(values):
        for style in range(3):
            for p in (20000, 100000, 2**31 - 1, 2**31 - 5, 2**31 - 4936, -2**31):
                d = (i + style) % 4
                cap = (13 * i + p) % 300
                lo, hi = p & 0xFFFF, (p >> 16) & 0xFFFF
                seeds[f"wide{i}_{'gef'[style]}{p}_{d}".replace("-", "m")] = (
                    bytes([d | style << 2 | 1 << 4]) + struct.pack("<HHH", lo, cap, hi) + b)
    return seeds


def long_double_seeds():
    def ld(sign, exponent, significand):
        return struct.pack("<QH", significand, sign << 15 | exponent)
    values = {"one_and_a_quarter": ld(0, 0x3FFF, 0xA000000000000000), "zero": ld(0, 0, 0),
              "minus_zero": ld(1, 0, 0), "largest": ld(0, 0x7FFE, 2**64 - 1), "smallest_subnormal": ld(0, 0, 1),
              "infinity": ld(0, 0x7FFF, 2**63), "nan": ld(0, 0x7FFF, 0xC000000000000000),
              "pseudo_nan": ld(0, 0x7FFF, 1), "unnormal": ld(0, 0x4000, 0x4000000000000000),
              "tenth": ld(0, 0x3FFB, 0xCCCCCCCCCCCCCCCD)}
    seeds = {}
    for i, (name, b) in enumerate(sorted(values.items())):
        for style, p, cap in ((0, 12, 4), (1, -1, 20), (2, 30, 0), (0, 25, 100), (2, 399, 8000)):
            seeds[f"{name}_{'gef'[style]}{p}_cap{cap}"] = bytes([i % 4 | style << 2]) + struct.pack("<hH", p, cap) + b
    seeds.update(wide_precision_seeds([values["tenth"], values["smallest_subnormal"], values["largest"]]))
    return seeds


def float_parse_seeds():
    texts = ["  -1.5e3", "0.1", "1e23", "2e126", "17976931348623157e292", "1.7976931348623159e308", "1e309",
             "2.4703282292062328e-324", "2e-324", "1e-343", "1e-344", "3.4028235e38",
             "3.4028236e38", "1.17549435e-38", "1.4e-45", "7e-46", "7.1e-46", "16777217", "123456789012",
             "1234567890123456789999999", "nan(0x123)", "-nan",
             "NaN(abc_1)", "nan(", "-inf", "INFINITY", "infinit", "-0", "1e00000001", "1e+", ".5", "+.e1", "0x1p3",
             "9" * 45, "0." + "0" * 30 + "1",
             "1.18973149535723176502e4932", "1e4933", "1e4934", "3.6e-4951", "1e-4951", "1e-4971",
             "123456789012345678901234567890", "0.1234567890123456789012345e-99999999", "1..2", "\t\n\v\f\r 42",
             # found by the fuzzer: exactly a long double, but head and tail are rounded
             # apart, so the result is one unit above it (and above strtold's)
             "888888888888888888896"]
    seeds = {}
    for i, t in enumerate(texts):
        name = "".join(c if c.isalnum() else "_" for c in t)[:40]
        seeds[f"text_{name}"] = bytes([(i % 4) | 3 << 2]) + t.encode()
    runs = [("17976931348623159", 292), ("1", 309), ("1", -343), ("24703282292062328", -340), ("3", -324),
            ("2", 126), ("1234567890123456789012345", 0), ("12x45", 0), ("00000", 0),
            ("340282346638528859811704183484516925440", 0), ("1", 4933), ("36", -4952), ("1", -4971)]
    for i, (d, e) in enumerate(runs):
        seeds[f"run_{d[:30]}_e{e}".replace("-", "m")] = bytes([(i % 4) | 3 << 2 | 1 << 4]) + struct.pack("<h", e) + d.encode()
    return seeds


def shortest_format_seeds():
    """Control, capacity, value: special values, the layout boundaries, both types."""
    values = [0.0, -0.0, float("inf"), float("-inf"), float("nan"), 1e22, 1e-7, 1e-5, 0.001, 123.45,
              5e-324, 1.7976931348623157e308, 2.0 ** 70, 1e16, 0.1]
    seeds = {}
    for i, v in enumerate(values):
        for control, cap in ((0, 32), (4 | 1, 32), (8 | 2, 3), (3, 0)):
            seeds[f"v{i}_c{control}_cap{cap}"] = bytes([control, cap]) + struct.pack("<d", v)
    for i, v in enumerate([1e-45, 3.4028235e38, 16777216.0, 1e10]):
        seeds[f"f{i}"] = bytes([4, 32]) + struct.pack("<f", v) + bytes(4)
    return seeds


def exact_parse_seeds():
    """The drop-in parsers: control byte (direction, type 3 = all), cut byte, text."""
    texts = ["1.5", "  -0.1e-3", "0x1.8p1", "0x", "0x.p1", "1e", "1e+", "-.", "inf", "-Infinity", "nan(0x12)",
             "nan(99999999999999999999)", "2.2250738585072011e-308", "4.9406564584124654e-324",
             "1.7976931348623158e308", "0x1.fffffffffffff8p1023", "0x1.ffffffffffffffff8p16383",
             "1.00000000000000011102230246251565404236316680908203125", "9007199254740993",
             "1e99999999999999999999", "0e-99999999999", "\xa01", "1\x005", "1,5", "123456789012345678901234567890"]
    seeds = {}
    for i, t in enumerate(texts):
        name = "".join(c if c.isalnum() else "_" for c in t)[:40]
        seeds[f"text_{i:02d}_{name}"] = bytes([(i % 4) | 3 << 2, (7 * i) % 256]) + t.encode("latin-1").decode(
            "unicode_escape").encode("latin-1")
    # the caller's state: locale (bits 4-5: comma, Turkish UTF-8 and ISO-8859-9) and x87
    # precision (bits 6-7: 53, 24 bits)
    state = [("INF", 2, 0), ("-Infinity", 3, 0), ("infINITY", 2, 0), ("infin\xddty", 3, 0), ("NaN(0x1f)", 2, 0),
             ("1,5e3", 1, 1), ("0.1", 0, 1), ("9223372036854775809", 0, 2), ("123456789012345678e1", 1, 2),
             ("1e5000", 0, 1), ("0x1.fffffffffffffffep16383", 2, 2)]
    for i, (t, locale, precision) in enumerate(state):
        name = "".join(c if c.isascii() and c.isalnum() else "_" for c in t)[:40]
        seeds[f"state_{i:02d}_{name}"] = bytes([(i % 4) | 3 << 2 | locale << 4 | precision << 6, 0]) + t.encode(
            "latin-1").decode("unicode_escape").encode("latin-1")
    return seeds


def print_seeds():
    """The formatted print: control byte (direction, capacity choice, long fields), then the
    generator's draws; a few fixed prefixes and runs of every byte value."""
    seeds = {}
    for i in range(48):
        control = (i % 4) | ((i // 4) % 8) << 2 | (0x20 if i % 7 == 0 else 0)
        body = bytes((i * 37 + 11 * k) % 256 for k in range(64 + 8 * (i % 5)))
        seeds[f"draws_{i:02d}_c{control}"] = bytes([control]) + body
    seeds["empty"] = b""
    seeds["all_zero_draws"] = bytes(80)
    seeds["all_ones_draws"] = bytes([0x1c]) + bytes([255] * 80)
    return seeds


def lists_seeds():
    """Control (direction, list), separator, count, cut, then a text or values."""
    texts = [b"1,2,3", b" 1.5 , -2e3 ,\n0x10 ,nan, inf,7 x", b"0.1\n0.25\n1e400\n-1e-400\n",
             b"12;-5;99999999999999999999;+7", b"1--2", b"1 5 2", b"1\x002", b"  \t\n", b"1.5.5",
             b"123456789012345678901234567890,0.000000000000000000001", b"1e5e5", b"nan(12),inf,-0"]
    separators = [ord(","), 0, ord(";"), ord("-"), ord("5"), ord("\t"), ord("."), ord("e")]
    seeds = {}
    for i, t in enumerate(texts):
        for kind in range(4):
            sep = separators[i % len(separators)]
            seeds[f"parse{kind}_{i:02d}"] = bytes([kind << 2 | (i % 4), sep, 63 if i % 3 else 2, len(t)]) + t
    values = [0.0, -0.0, float("inf"), float("nan"), 0.1, 123.45, 1e22, 5e-324, 1.7976931348623157e308, -2.5]
    raw = b"".join(struct.pack("<d", v) for v in values)
    for kind in (4, 5, 6, 7):
        for cap in (0, 1, 7, 40, 255):
            seeds[f"format{kind}_cap{cap}"] = bytes([kind << 2 | (cap % 4), ord(","), 0x40 | 17, cap]) + raw
    seeds["format7_unsigned"] = bytes([7 << 2 | 0x20, ord("|"), 0x80, 200]) + raw
    # "%.17g" columns past the list's wide road (more than 40 values): every layout
    long_column = [0.5, -1e-5, 1234567.125, 1e-305, 0.1, -99999999999999999.0, 3e300, 0.0,
                   float("nan"), 12.0, 1e16, -7e-4] * 5
    raw17 = b"".join(struct.pack("<d", v) for v in long_column)
    for cap in (41, 100, 255):
        for sep_count in (0, 1, 2):
            seeds[f"format6_p17_sep{sep_count}_cap{cap}"] = (
                bytes([6 << 2 | 0x20 | (cap % 4), ord("\n"), sep_count << 6, cap]) + raw17)
    return seeds


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus"))
    args = ap.parse_args()
    targets = {
        "decimal_format": integer_format_seeds(),
        "radix_format": integer_format_seeds(),
        "decimal_parse": integer_parse_seeds(10),
        "radix_parse": integer_parse_seeds(16),
        "double_format": float_format_seeds(8),
        "float_format": float_format_seeds(4),
        "long_double_format": long_double_seeds(),
        "float_parse": float_parse_seeds(),
        "shortest_format": shortest_format_seeds(),
        "exact_parse": exact_parse_seeds(),
        "print": print_seeds(),
        "lists": lists_seeds(),
    }
    for target, seeds in targets.items():
        d = os.path.join(args.out, target)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        for name, data in seeds.items():
            with open(os.path.join(d, name), "wb") as f:
                f.write(data)
        print(f"{target}: {len(seeds)} seeds")


if __name__ == "__main__":
    main()
