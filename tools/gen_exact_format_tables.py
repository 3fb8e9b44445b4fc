#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tables of the formatters' exact road, exact integers throughout.

Powers of five: 5^(128 j) for 0 <= j <= 38 as 64-bit limbs, least significant first,
all entries in one array, entry j from offset j to offset j + 1. 5^4864 is the largest:
the road scales by 5^k for k up to 4949 (the leading zeros that it skips below the
smallest long double, at most floor(16445 x log10 2) - 1) and makes up k mod 128 by
smaller factors.

Powers of two in base 10^19: 2^(32 i) for 0 <= i <= 33 as base-10^19 digits, least
significant first, laid out the same way: the integer parts m x 2^e below 2^1088 are
(m x 2^(e mod 32)) x 2^(32 floor(e / 32)), one pass of products over an entry.

Powers of two in base 10^16 for the doubles that are integers: 2^(8 i) for
0 <= i <= 121 (every double m x 2^e with m < 2^53 and 0 <= e <= 971 is
(m x 2^(e mod 8)) x 2^(8 floor(e / 8))), each base-10^16 digit P beside
F = floor(P x 2^64 / 10^16), the reciprocal that estimates a column's quotient."""
import os
import sys

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # the longest expansion has 11514 digits

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)
STEP, COUNT = 128, 39
POW2_COUNT = 34
POW2_16_STEP, POW2_16_COUNT = 8, 122  # rows up to 2^968: e <= 971 = 2046 - 1075
BASE16 = 10 ** 16
MASK = (1 << 64) - 1


def limbs(v):
    out = []
    while v:
        out.append(v & MASK)
        v >>= 64
    return out


# The constants of src/float_format/exact_decimal.h, checked here with exact integers
# over their whole domains (the generator runs in the generated-tables test).
LOG_C = 1292913986  # c = LOG_C / 2^32 < log10 2


def check_road_constants():
    # leading_zero_bound: for every v < 2^E, E <= 0 (E down to the smallest long double's
    # -16445 + 1), the digits at 10^-1 .. 10^-K are zero: 10^K <= 2^-E
    for e in range(-16445, 1):
        k = ((-e * LOG_C) >> 32) - 1
        if k >= 0:
            tablegen.check(10 ** k <= 1 << -e, f"leading_zero_bound({e})")
    # decimal_exponent_floor: x = floor((E - 1) c) <= floor(log10 v) <= x + 1 for
    # 2^(E-1) <= v < 2^E, 1 <= E <= 16448: 10^x <= 2^(E-1) and 2^E <= 10^(x + 2)
    for e in range(1, 16449):
        x = ((e - 1) * LOG_C) >> 32
        tablegen.check(10 ** x <= 1 << (e - 1) and 1 << e <= 10 ** (x + 2), f"decimal_exponent_floor({e})")
    # decimal_length: t = floor(b x 1233 / 2^12) for the bit length b of v; every v of
    # that bit length has t or t + 1 digits, told apart by v >= 10^t
    for b in range(1, 65):
        t = (b * 1233) >> 12
        lo, hi = 1 << (b - 1), min((1 << b) - 1, 10 ** 19 - 1)
        if lo > hi:
            continue
        tablegen.check(len(str(lo)) >= t and len(str(hi)) <= t + 1 and t <= 19, f"decimal_length at {b} bits")
    # the longest expansion: (2^64 - 1) x 5^16445, 11514 significant digits
    tablegen.check(len(str((2 ** 64 - 1) * 5 ** 16445)) == 11514, "the most significant digits")


def source():
    check_road_constants()
    entries = [limbs(5 ** (STEP * j)) for j in range(COUNT)]
    tablegen.check(STEP * (COUNT - 1) <= 4949 < STEP * COUNT, "the last entry covers every scale up to 5^4949")
    offsets = [0]
    for e in entries:
        tablegen.check(e[-1] != 0, "top limb nonzero")
        offsets.append(offsets[-1] + len(e))
    for j, e in enumerate(entries):
        v = sum(limb << (64 * i) for i, limb in enumerate(e))
        tablegen.check(v == 5 ** (STEP * j), f"entry {j} is 5^{STEP * j}")
    tablegen.check(entries[0] == [1] and len(entries[1]) == 5 and entries[1][0] == 0x03df99092e953e01, "entry 1")
    flat = [limb for e in entries for limb in e]
    chunks = []
    for i in range(POW2_COUNT):
        v, digits = 1 << (32 * i), []
        while v:
            digits.append(v % 10 ** 19)
            v //= 10 ** 19
        chunks.append(digits)
    for i, c in enumerate(chunks):
        tablegen.check(sum(d * 10 ** (19 * k) for k, d in enumerate(c)) == 1 << (32 * i), f"2^{32 * i} in base 10^19")
        tablegen.check(c[-1] != 0 and all(d < 10 ** 19 for d in c), f"2^{32 * i}: digits below 10^19, top nonzero")
    pow2_offsets = [0]
    for c in chunks:
        pow2_offsets.append(pow2_offsets[-1] + len(c))
    tablegen.check(chunks[2] == [18446744073709551616 % 10 ** 19, 1], "2^64")
    pow2_16 = []
    for i in range(POW2_16_COUNT):
        v, digits = 1 << (POW2_16_STEP * i), []
        while v:
            digits.append(v % BASE16)
            v //= BASE16
        pow2_16.append(digits)
    tablegen.check(POW2_16_STEP * (POW2_16_COUNT - 1) <= 971 < POW2_16_STEP * POW2_16_COUNT, "rows cover e <= 971")
    for i, c in enumerate(pow2_16):
        tablegen.check(sum(d * BASE16 ** k for k, d in enumerate(c)) == 1 << (POW2_16_STEP * i), f"2^{8 * i} in base 10^16")
        tablegen.check(c[-1] != 0 and all(d < BASE16 for d in c), f"2^{8 * i}: digits below 10^16, top nonzero")
    # the road's area: the longest row and the two chunks of the final carry (below 2^60)
    tablegen.check(max(len(c) for c in pow2_16) + 2 <= 21 and (1 << 60) < BASE16 ** 2, "21 chunks")
    pairs = []
    for c in pow2_16:
        for d in c:
            f = (d << 64) // BASE16
            tablegen.check(f < 1 << 64 and f * BASE16 <= d << 64 < (f + 1) * BASE16, "F = floor(P 2^64 / 10^16)")
            pairs += [d, f]
    pow2_16_offsets = [0]
    for c in pow2_16:
        pow2_16_offsets.append(pow2_16_offsets[-1] + len(c))
    tablegen.check(pow2_16[7] == [(1 << 56) % BASE16, (1 << 56) // BASE16], "2^56")
    body = ['#include "common/ncv.h"\n#include "float_format/exact_format_tables.h"\n\n']
    body.append(f"// 5^(128 j) for 0 <= j <= {COUNT - 1}, limbs least significant first; entry j at offsets j .. j + 1\n")
    body.append(tablegen.c_array("uint64_t", "__exact_format_pow5_tbl", flat, per_line=4, fmt="0x{:016x}", align=16))
    body.append("\n")
    body.append(tablegen.c_array("uint16_t", "__exact_format_pow5_offsets", offsets, per_line=10, fmt="{}"))
    body.append(f"\n// 2^(32 i) for 0 <= i <= {POW2_COUNT - 1} in base 10^19, least significant digit first; entry i at offsets i .. i + 1\n")
    body.append(tablegen.c_array("uint64_t", "__exact_format_pow2_tbl", [d for c in chunks for d in c], per_line=4,
                                 fmt="{}u", align=16))
    body.append("\n")
    body.append(tablegen.c_array("uint16_t", "__exact_format_pow2_offsets", pow2_offsets, per_line=10, fmt="{}"))
    body.append(f"\n// 2^(8 i) for 0 <= i <= {POW2_16_COUNT - 1} in base 10^16, least significant digit first, each digit P\n"
                "// beside floor(P 2^64 / 10^16); entry i at offsets i .. i + 1\n")
    lines = [f"    {{{pairs[k]}u, {pairs[k + 1]}u}}," for k in range(0, len(pairs), 2)]
    body.append(f"extern \"C\" NCV_HIDDEN __attribute__((aligned(16))) const uint64_t "
                f"__exact_format_pow2_16_tbl[{len(pairs) // 2}][2] = {{\n" + "\n".join(lines) + "\n};\n")
    body.append("\n")
    body.append(tablegen.c_array("uint16_t", "__exact_format_pow2_16_offsets", pow2_16_offsets, per_line=10, fmt="{}"))
    return "".join(body)


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/float_format/exact_format_tables.cpp", SCRIPT, source())


if __name__ == "__main__":
    main()
