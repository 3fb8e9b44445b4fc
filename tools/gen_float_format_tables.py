#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Read-only tables of the binary-to-decimal cores and the double formatters.

Every entry is computed from its rule with exact integer (and rational) arithmetic,
and every stated property of the tables is checked before anything is written."""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)
check = tablegen.check

B_MIN, B_MAX = -1074, 1023       # floor(log2 x) over the positive finite doubles
K_MIN, K_MAX = -324, 308         # floor(log10 x) over the same
J_COUNT = 277                    # floor(log2 x) + 149 over the positive finite floats


floor_log2 = tablegen.floor_log2
floor_log10 = tablegen.floor_log10


def round_nearest(r):
    """r rounded to the nearest integer, with a flag for an exact half (rounded up)."""
    r = Fraction(r)
    n = (2 * r.numerator + r.denominator) // (2 * r.denominator)
    return n, (r - n) == Fraction(-1, 2)


def largest_double_below(t):
    """The largest normal double strictly below the rational t > 1, as (M, e): M * 2^(e-52)
    with 2^52 <= M < 2^53."""
    e = floor_log2(t)
    scaled = t / Fraction(2) ** (e - 52)                   # in [2^52, 2^53)
    m = -(-scaled.numerator // scaled.denominator) - 1     # ceil(scaled) - 1
    if m < 1 << 52:                                        # t is a power of two
        e, m = e - 1, (1 << 53) - 1
    return m, e


def hex_double(m, e):
    return f"0x1.{m - (1 << 52):013x}p{e:+d}"


def binary64_tables():
    # k0 = floor(b * log10 2) by a multiply and an arithmetic shift.
    for b in range(B_MIN, B_MAX + 1):
        check((b * 315653) >> 20 == floor_log10(Fraction(2) ** b), f"k0 of 2^{b}")

    # mmax[b + 1074]: the largest double below 10^(k0+1) / 2^b.
    mmax = []
    reachable = []   # the k a binade can produce, for the range check of u below
    for b in range(B_MIN, B_MAX + 1):
        k0 = (b * 315653) >> 20
        m, e = largest_double_below(Fraction(10) ** (k0 + 1) / Fraction(2) ** b)
        check(e >= 0, f"mmax[{b + 1074}] >= 1")
        mmax.append((m, e))
        ks = [k0]
        if e == 0 and m < (1 << 53) - 1:   # some significand in [1, 2) lies above it
            ks.append(k0 + 1)
        reachable.append((b, ks))
    check(len(mmax) == 2098, "2098 mmax entries")
    # In 1467 binades no significand in [1, 2) exceeds the entry, so k is always k0.
    # One of them is b = -1, where 10^(k0+1) / 2^b is 2 itself and the entry the
    # largest double below 2; the other 1466 entries are 2 or more.
    check(sum(1 for b, ks in reachable if len(ks) == 1) == 1467, "1467 binades never correct k0")
    check(sum(1 for m, e in mmax if e >= 1) == 1466, "1466 mmax entries are 2 or more")

    # G(k) = 10^(17-k) * 2^(127 - floor(log2 10^(17-k))), rounded to nearest.
    c_hi, c_lo = [], []
    for k in range(K_MIN, K_MAX + 1):
        n = 17 - k
        p = Fraction(10) ** n
        e = floor_log2(p)
        check((n * 1741648) >> 19 == e, f"floor(log2 10^{n}) by multiply and shift")
        g, tie = round_nearest(p * Fraction(2) ** (127 - e))
        check(not tie, f"G({k}) is no half")
        check(1 << 127 <= g < 1 << 128, f"2^127 <= G({k}) < 2^128")
        exact = g == p * Fraction(2) ** (127 - e)
        check(exact == (0 <= n <= 55), f"G({k}) exact exactly for 0 <= 17-k <= 55")
        c_hi.append(g >> 64)
        c_lo.append(g & (2 ** 64 - 1))
    check(len(c_hi) == 633, "633 G entries")

    # The integer part of x * 10^(17-k) starts u bits above the binary point of m.
    for b, ks in reachable:
        for k in ks:
            u = b + (((17 - k) * 1741648) >> 19)
            check(55 <= u <= 59, f"55 <= u <= 59 for b = {b}, k = {k}")
    return mmax, c_hi, c_lo


def binary32_tables():
    f_tbl, c_hi, c_lo = [], [], []
    halves = []
    for j in range(J_COUNT):
        f = floor_log10(Fraction(2) ** (j - 172)) - 1
        h, tie = round_nearest(Fraction(10) ** -f * Fraction(2) ** (j - 108))
        if tie:
            halves.append(j)
        check(68 <= h.bit_length() <= 71, f"H({j}) has 68 to 71 bits")
        check(h >> 32 < 1 << 40, f"H({j}) >> 32 below 2^40")
        f_tbl.append(f)
        c_hi.append(h >> 32)
        c_lo.append(h & 0xffffffff)
    check(min(f_tbl) == -53 and max(f_tbl) == 30, "F ranges over -53 to 30")
    check(halves == [77], "exactly one H is a half, at j = 77")
    return f_tbl, c_hi, c_lo


def htu_table():
    htu = [(n // 100) << 8 | (n // 10 % 10) << 4 | n % 10 for n in range(1000)]
    check(htu[123] == 0x123 and htu[0] == 0 and htu[999] == 0x999, "packed decimal rows")
    return htu


def exponent_table():
    """Entry x + 324, -324 <= x <= 308 (every decimal exponent of a double's text): the
    bytes of printf's "e%+03d" and a zero byte, lowest byte first, with the text's
    length (4 or 5) in the top byte."""
    rows = []
    for x in range(K_MIN, K_MAX + 1):
        text = ("e%+03d" % x).encode() + b"\0"
        check(len(text) in (5, 6), f"exponent text of {x}")
        word = int.from_bytes(text.ljust(7, b"\0"), "little") | (len(text) - 1) << 56
        rows.append(word)
    check(len(rows) == 633 and rows[324] & 0xffffffffff == int.from_bytes(b"e+00\0", "little"), "exponent rows")
    return rows


def tens_table():
    tens = [10 ** (18 - n) for n in range(19)] + [0]
    check(len(tens) == 20 and tens[0] == 10 ** 18 and tens[18] == 1 and tens[19] == 0, "tens rows")
    return tens


def float_tens_table():
    tens = [10 ** (9 - n) for n in range(10)] + [0]
    check(len(tens) == 11 and tens[0] == 10 ** 9 and tens[9] == 1 and tens[10] == 0, "float tens rows")
    return tens


def ten_reciprocals():
    """For j = 0..18 the multiplier M < 2^64 and shift s, the smallest s that works, with
    floor((16 x * M / 2^64) / 2^s) = floor(x / 10^j) for every x < 2^60: M = ceil(2^(60+s) /
    10^j), and with e = M 10^j - 2^(60+s) the error x e / (10^j 2^(60+s)) of the scaled
    quotient stays below 1 / 10^j, the room above x's remainder, when (2^60 - 1) e < 2^(60+s)."""
    rows = []
    for j in range(19):
        d = 10 ** j
        for s in range(64):
            m = -(-(1 << (60 + s)) // d)
            e = m * d - (1 << (60 + s))
            if m < 1 << 64 and ((1 << 60) - 1) * e < 1 << (60 + s):
                break
        else:
            check(False, f"a reciprocal of 10^{j}")
        # the bound's worst cases, directly: the largest x below 2^60 of every remainder
        # class at the top of the range, and the multiples of 10^j beside it
        top = (1 << 60) - 1
        for x in (top, top - top % d, top - top % d - 1, d - 1, d, 10 ** 18 - 1):
            if x >= 0:
                check((16 * x * m >> 64) >> s == x // d, f"reciprocal of 10^{j} at {x}")
        rows.append((m, s))
    return rows


def fixed_limits():
    """10^(18-P) for P = 0..6: the magnitudes from which the fixed style delegates."""
    limits = []
    for p in range(7):
        v = 10 ** (18 - p)
        e = v.bit_length() - 1
        m = Fraction(v) / Fraction(2) ** (e - 52)
        check(m.denominator == 1, f"10^{18 - p} is a double")
        limits.append(hex_double(int(m), e))
    return limits


def smallest_double_above(t):
    """The smallest normal double strictly above the rational t (not itself a double), as
    (M, e): M * 2^(e-52) with 2^52 <= M < 2^53."""
    e = floor_log2(t)
    scaled = t / Fraction(2) ** (e - 52)                   # in [2^52, 2^53)
    check(scaled.denominator != 1, "t is not a double")
    m = scaled.numerator // scaled.denominator + 1         # floor(scaled) + 1
    if m == 1 << 53:
        e, m = e + 1, 1 << 52
    return m, e


def fixed_tiny():
    """For P = 0..6 the smallest double above 10^-(P+1): a magnitude x prints under "%.*f"
    as zero or one unit of the last place (x < 10^-(P+1)) exactly when its pattern is
    below this entry's."""
    tiny = []
    for p in range(7):
        t = Fraction(1, 10 ** (p + 1))
        m, e = smallest_double_above(t)
        above = Fraction(m) * Fraction(2) ** (e - 52)
        below = Fraction(m - 1) * Fraction(2) ** (e - 52) if m > 1 << 52 else Fraction((1 << 53) - 1) * Fraction(2) ** (e - 53)
        check(below < t < above, f"tiny bound of P = {p}")
        tiny.append(hex_double(m, e))
    return tiny


def namespaced_array(ctype, name, values, fmt, per_line=4):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(fmt.format(v) for v in values[i:i + per_line]) + ",")
    return (f"NCV_HIDDEN extern const {ctype} {name}[{len(values)}] = {{\n" + "\n".join(lines) + "\n};\n")


def source():
    mmax, g_hi, g_lo = binary64_tables()
    f_tbl, h_hi, h_lo = binary32_tables()
    body = ['#include "float_format/binary_to_decimal.h"\n\n']
    body.append("// entry b + 1074: the largest double below 10^(k0+1) / 2^b, k0 = floor(b log10 2)\n")
    body.append(tablegen.c_array("double", "__binary64_to_string_mmax_tbl",
                                 [hex_double(m, e) for m, e in mmax], per_line=3, fmt="{}"))
    body.append("\n// entry k + 324: G(k) = 10^(17-k) scaled into [2^127, 2^128), upper 64 bits\n")
    body.append(tablegen.c_array("uint64_t", "__binary64_to_string_binary64_c_hi_tbl", g_hi,
                                 per_line=4, fmt="0x{:016x}"))
    body.append("\n// entry k + 324: lower 64 bits of G(k)\n")
    body.append(tablegen.c_array("uint64_t", "__binary64_to_string_binary64_c_lo_tbl", g_lo,
                                 per_line=4, fmt="0x{:016x}"))
    body.append("\n// entry j: H(j) = 10^(-F(j)) * 2^(j-108) rounded half up, bits 32 and above\n")
    body.append(tablegen.c_array("uint64_t", "__binary_to_string_binary32_c_hi_tbl", h_hi,
                                 per_line=4, fmt="0x{:010x}"))
    body.append("\n// entry j: the low 32 bits of H(j)\n")
    body.append(tablegen.c_array("uint32_t", "__binary_to_string_binary32_c_lo_tbl", h_lo))
    body.append("\n// entry j: F(j) = floor(log10 2^(j-172)) - 1\n")
    body.append(tablegen.c_array("int8_t", "__binary_to_string_F_tbl", f_tbl, per_line=16,
                                 fmt="{:d}"))
    body.append("\n// entry n: n in packed decimal, hundreds in bits 8-11, tens 4-7, units 0-3\n")
    body.append(tablegen.c_array("uint32_t", "__binary_to_string_htu_tbl", htu_table(),
                                 per_line=10, fmt="0x{:03x}"))
    body.append("\nnamespace ncv {\nnamespace double_family {\n\n")
    body.append("// entry x + 324: \"e%+03d\" of x and a zero byte, the text's length in the top byte\n")
    body.append(namespaced_array("uint64_t", "exponent_texts", exponent_table(), "0x{:016x}"))
    body.append("\n")
    body.append("// entry n: 10^(18-n) for n <= 18; entry 19 is 0\n")
    body.append(namespaced_array("uint64_t", "tens", tens_table(), "{:d}u"))
    body.append("\n// entry j: 10^j's multiplier and shift, floor(x / 10^j) for x < 2^60\n")
    body.append(namespaced_array("ten_reciprocal", "ten_reciprocals", ten_reciprocals(),
                                 "{{0x{0[0]:016x}u, {0[1]:d}}}", per_line=2))
    body.append("\n// entry P: 10^(18-P), the fixed style's native magnitudes lie below it\n")
    body.append(namespaced_array("double", "fixed_limits", fixed_limits(), "{}", per_line=2))
    body.append("\n// entry P: the smallest double above 10^-(P+1); below it a value prints as zero or one\n"
                "// unit of the last of P decimals\n")
    body.append(namespaced_array("double", "fixed_tiny", fixed_tiny(), "{}", per_line=2))
    body.append("\n}  // namespace double_family\n\nnamespace float_family {\n\n")
    body.append("// entry n: 10^(9-n) for n <= 9; entry 10 is 0\n")
    body.append(namespaced_array("uint32_t", "tens", float_tens_table(), "{:d}u"))
    body.append("\n}  // namespace float_family\n}  // namespace ncv\n")
    return "".join(body)


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/float_format/binary_to_decimal_tables.cpp", SCRIPT, source())


if __name__ == "__main__":
    main()
