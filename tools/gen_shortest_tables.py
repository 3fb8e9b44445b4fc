#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Read-only table of the shortest formatters: the powers of ten as 128-bit upper
bounds, and the checks of every exponent formula the formatters rely on.

Entry e - E_MIN, E_MIN <= e <= E_MAX, is g(e) = floor(10^e * 2^(127 - L(e))) + 1 with
L(e) = floor(log2 10^e): 2^127 < g(e) <= 2^128 - 1 and 0 < g(e) - 10^e 2^(127-L(e)) <= 1.
Computed with exact integers; every stated property is checked before writing."""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)
check = tablegen.check

# q: the binary exponent of the integer significand c, value = c * 2^q.
DOUBLE_Q_MIN, DOUBLE_Q_MAX = -1074, 2046 - 1075
FLOAT_Q_MIN, FLOAT_Q_MAX = -149, 254 - 150


floor_log2 = tablegen.floor_log2
floor_log10 = tablegen.floor_log10


# The formulas of src/common/exponent_logs.h and src/shortest/shortest_core.h, in the
# same integer arithmetic (Python's >> is an arithmetic shift, as in C++20).
def floor_log10_pow2(q):
    return (q * 315653) >> 20


def floor_log10_three_quarters_pow2(q):
    return (q * 1262611 - 524031) >> 22


def floor_log2_pow10(e):
    return (e * 1741648) >> 19


def decimal_exponents(q_min, q_max):
    """k for every q (either interval shape), checked exact; the range of -k."""
    ks = []
    for q in range(q_min, q_max + 1):
        k = floor_log10_pow2(q)
        check(k == floor_log10(Fraction(2) ** q), f"floor(log10 2^{q})")
        ks.append(k)
        if q > q_min:  # the asymmetric interval of a power of two above the lowest binade
            k3 = floor_log10_three_quarters_pow2(q)
            check(k3 == floor_log10(Fraction(3, 4) * Fraction(2) ** q), f"floor(log10 3/4 2^{q})")
            ks.append(k3)
        for kk in (ks[-1], k):
            e = -kk
            check(floor_log2_pow10(e) == floor_log2(Fraction(10) ** e), f"floor(log2 10^{e})")
            h = q + floor_log2_pow10(e) + 1
            check(1 <= h <= 4, f"shift h = {h} for q = {q}")
    return -max(ks), -min(ks)


def g(e):
    p = Fraction(10) ** e
    L = floor_log2(p)
    scaled = p * Fraction(2) ** (127 - L)
    v = scaled.numerator // scaled.denominator + 1
    check((1 << 127) < v < (1 << 128), f"g({e}) in (2^127, 2^128)")
    check(0 < v - scaled <= 1, f"g({e}) an upper bound within one unit")
    return v


def source():
    e_min, e_max = decimal_exponents(DOUBLE_Q_MIN, DOUBLE_Q_MAX)
    f_min, f_max = decimal_exponents(FLOAT_Q_MIN, FLOAT_Q_MAX)
    check(e_min <= f_min and f_max <= e_max, "the float exponents inside the double table")
    values = []
    for e in range(e_min, e_max + 1):
        v = g(e)
        if f_min <= e <= f_max:
            check((v >> 64) + 1 < 1 << 64, f"the float multiplier of 10^{e} fits 64 bits")
        values += [v >> 64, v & ((1 << 64) - 1)]
    # The float's per-field entries: for the exponent field f (0 to 254, the symmetric
    # interval), the upper half of g(-k) and k, h of q = max(f, 1) - 150.
    per_field = []
    for f in range(255):
        q = max(f, 1) - 150
        k = floor_log10_pow2(q)
        h = q + floor_log2_pow10(-k) + 1
        check(FLOAT_Q_MIN <= q <= FLOAT_Q_MAX and 1 <= h <= 4, f"float field {f}")
        per_field += [g(-k) >> 64, (k & 0xffffffff) | h << 32]
    body = [
        '#include "shortest/shortest_tables.h"\n\n',
        f"// e from {e_min} to {e_max} (the double range of -k; the float's is {f_min} to {f_max}):\n",
        "// entries 2(e - e_min) and 2(e - e_min) + 1 are the upper and lower halves of\n",
        "// g(e) = floor(10^e 2^(127 - floor(log2 10^e))) + 1\n",
        tablegen.c_array("uint64_t", "__NCV_shortest_pow10_tbl", values, per_line=2,
                         fmt="0x{:016x}", align=16),
        "\n// entries 2f and 2f + 1, f the exponent field of a float (0 to 254): the upper half of\n",
        "// g(-k) and k | h << 32 (k in two's complement), for q = max(f, 1) - 150,\n",
        "// k = floor(log10 2^q), h = q + floor(log2 10^-k) + 1\n",
        tablegen.c_array("uint64_t", "__NCV_shortest_float_tbl", per_field, per_line=2,
                         fmt="0x{:016x}", align=16),
    ]
    return "".join(body), e_min, e_max


def main():
    args = tablegen.parse_args(__doc__)
    body, _, _ = source()
    tablegen.write(args.out, "src/shortest/shortest_tables.cpp", SCRIPT, body)


if __name__ == "__main__":
    main()
