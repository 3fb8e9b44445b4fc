#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Read-only tables of the wide fixed-width formatting road (src/float_format/wide_format.h).

The road scales x = m * 2^(e - 63) (m a 64-bit significand with its top bit set,
-16445 <= e <= 16383: every double and every x87 long double) by 10^s, s = 17 - k0,
k0 = floor(e log10 2), written s = 28 h + l with 0 <= l < 28:
- __wide_format_pow5_tbl[l] = 5^l, exact (5^27 < 2^63);
- __wide_format_pow10_tbl[h - H_MIN] = B(h), the 128-bit integer nearest to
  10^(28 h) * 2^(127 - E(h)), E(h) = floor(log2 10^(28 h)), so that
  2^127 <= B(h) < 2^128 and |B(h) - 10^(28 h) 2^(127 - E(h))| <= 1/2: a relative error
  of at most 2^-128. Exact for h = 0 and h = 1 (5^28 < 2^66); B(0) = 2^127 and E(0) = 0,
  so that the road's product by B(0) is a shift. Stored as high, low words;
- __wide_format_pow10_exponent_tbl[h - H_MIN] = E(h);
- __wide_format_reciprocal_tbl[d - 1] = M(d) = ceil(2^(64 + S(d)) / 10^d) and
  __wide_format_reciprocal_shift_tbl[d - 1] = S(d) = floor(log2 10^d), 1 <= d <= 19:
  floor(N / 10^d) = floor(N M(d) / 2^(64 + S(d))) for every N < 2^61 (the road's
  integer part I1 < 2 10^18): with E = M(d) 10^d - 2^(64 + S(d)), 0 <= E < 10^d, the
  product exceeds N / 10^d by N E / (10^d 2^(64 + S(d))) < 2^-(S(d) + 3) <= 10^-d,
  which cannot reach the next integer (checked below, and M(d) < 2^64).
Checked here before writing: every entry's rule; k0 = (e * 1292913987) >> 32 over the
whole range of e; and the right shift r of the road's 256-bit product, 2 <= r <= 7, for
the extreme significands of every e. Exact integers throughout."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)
check = tablegen.check

E_MIN, E_MAX = -16445, 16383  # floor(log2 x): smallest x87 subnormal, largest finite
SPLIT = 28
LOG10_2_NUM, LOG10_2_SHIFT = 1292913987, 32


def pow10_le_pow2(k, e):
    """10^k <= 2^e, exactly."""
    num = (10 ** max(k, 0)) << max(-e, 0)
    den = (10 ** max(-k, 0)) << max(e, 0)
    return num <= den


def floor_log10_pow2(e):
    return (e * LOG10_2_NUM) >> LOG10_2_SHIFT


def pow10_entry(h):
    q = SPLIT * h
    v, r, den, e = tablegen.pow10_scaled(q)
    num = v * den + r
    if 2 * r >= den:  # nearest; an exact half cannot occur (den is even only when exact)
        check(2 * r != den, f"10^{q}: no tie")
        v += 1
    check(1 << 127 <= v < 1 << 128, f"10^{q} normalised to 128 bits")
    check(2 * abs(v * den - num) <= den, f"10^{q} within half a unit")
    return v, e, r == 0


def main():
    args = tablegen.parse_args(__doc__)
    for e in range(E_MIN, E_MAX + 1):
        k0 = floor_log10_pow2(e)
        check(pow10_le_pow2(k0, e) and not pow10_le_pow2(k0 + 1, e), f"floor(log10 2^{e})")
    s_min, s_max = 17 - floor_log10_pow2(E_MAX), 17 - floor_log10_pow2(E_MIN)
    h_min, h_max = s_min // SPLIT, s_max // SPLIT
    rows = {h: pow10_entry(h) for h in range(h_min, h_max + 1)}
    for h in (0, 1):
        check(rows[h][2], f"10^{SPLIT * h} exact")
    # the road's product by B(0) is a shift (wide_format.cpp, obligation 2)
    check(rows[0][0] == 1 << 127 and rows[0][1] == 0, "B(0) = 2^127, E(0) = 0")
    pow5 = [5 ** l for l in range(SPLIT)]
    check(pow5[-1] < 1 << 63, "5^27 below 2^63")
    # The shift of the road: A = m 5^l normalised to 128 bits by c, P = A' B(h), and
    # x 10^s = P 2^-t (1 + d) with t = 190 + c - e - l - E(h); the road keeps
    # floor(P / 2^(t - 192)).
    for e in range(E_MIN, E_MAX + 1):
        s = 17 - floor_log10_pow2(e)
        h, l = s // SPLIT, s % SPLIT
        for m in ((1 << 63), (1 << 64) - 1):
            a = m * pow5[l]
            c = 128 - a.bit_length()
            t = 190 + c - e - l - rows[h][1]
            check(2 <= t - 192 <= 7, f"shift {t - 192} for e = {e}")
    recips, shifts = [], []
    for d in range(1, 20):
        p10 = 10 ** d
        sh = p10.bit_length() - 1
        m = -(-(1 << (64 + sh)) // p10)
        err = m * p10 - (1 << (64 + sh))
        check(m < 1 << 64 and 0 <= err < p10, f"reciprocal of 10^{d}")
        check(p10 <= 1 << (sh + 3), f"reciprocal bound of 10^{d}")
        recips.append(m)
        shifts.append(sh)
    body = "#include <stdint.h>\n\n#include \"common/ncv.h\"\n\n"
    body += f"// 5^l, 0 <= l < {SPLIT}\n"
    body += tablegen.c_array("uint64_t", "__wide_format_pow5_tbl", pow5, per_line=4, fmt="0x{:016x}")
    body += (f"\n// 10^(28 h) normalised to [2^127, 2^128) and rounded to nearest, {h_min} <= h <= {h_max}:"
             " high word, low word\n")
    words = []
    for h in range(h_min, h_max + 1):
        v = rows[h][0]
        words.append(v >> 64)
        words.append(v & ((1 << 64) - 1))
    lines = []
    for i in range(0, len(words), 2):
        lines.append(f"    {{0x{words[i]:016x}, 0x{words[i + 1]:016x}}},")
    body += (f"extern \"C\" NCV_HIDDEN __attribute__((aligned(16))) const uint64_t "
             f"__wide_format_pow10_tbl[{h_max - h_min + 1}][2] = {{\n" + "\n".join(lines) + "\n};\n")
    body += f"\n// floor(log2 10^(28 h)), {h_min} <= h <= {h_max}\n"
    body += tablegen.c_array("int16_t", "__wide_format_pow10_exponent_tbl",
                             [rows[h][1] for h in range(h_min, h_max + 1)], per_line=12, fmt="{}")
    body += "\n// ceil(2^(64 + S) / 10^d) and S = floor(log2 10^d), 1 <= d <= 19\n"
    body += tablegen.c_array("uint64_t", "__wide_format_reciprocal_tbl", recips, per_line=4, fmt="0x{:016x}")
    body += tablegen.c_array("uint8_t", "__wide_format_reciprocal_shift_tbl", shifts, per_line=19, fmt="{}")
    tablegen.write(args.out, "src/float_format/wide_format_tables.cpp", SCRIPT, body)
    print(f"h from {h_min} to {h_max}", file=sys.stderr)


if __name__ == "__main__":
    main()
