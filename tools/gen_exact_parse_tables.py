#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""128-bit powers of ten of the exact decimal-to-binary conversions (float and double).

Entry q + 342: floor(10^q x 2^(127 - k)), k = floor(log2 10^q), for -342 <= q <= 308,
so that it lies in [2^127, 2^128) and 10^q = (entry + e) x 2^(k - 127) with 0 <= e < 1
(e = 0 exactly for 0 <= q <= 55, where 5^q < 2^128). Stored as the words high, low.
Everything is computed with exact integers."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)
LO, HI = -342, 308


def entry(q):
    v, r, _, k = tablegen.pow10_scaled(q)
    tablegen.check(1 << 127 <= v < 1 << 128, f"10^{q} normalised to 128 bits")
    return v, k, r == 0


def source():
    rows = [entry(q) for q in range(LO, HI + 1)]
    exact = [q for q, row in zip(range(LO, HI + 1), rows) if row[2]]
    tablegen.check(exact == list(range(0, 56)), "exact entries are 10^0 to 10^55")
    for q, (_, k, _) in zip(range(LO, HI + 1), rows):
        tablegen.check(q + ((q * 608680) >> 18) == k, f"binary exponent estimate at {q}")
    listed = {0: 1 << 127, 1: 0xA << 124, -1: 0xCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC,
              308: 0x8E679C2F5E44FF8F570F09EAA7EA7648}
    for q, v in listed.items():
        tablegen.check(rows[q - LO][0] == v, f"row for 10^{q}")
    words = [(v >> 64, v & ((1 << 64) - 1)) for v, _, _ in rows]
    body = ['#include "common/ncv.h"\n#include "exact_parse/exact_parse_tables.h"\n\n']
    body.append("// entry q + 342: floor(10^q x 2^(127 - floor(log2 10^q))) for -342 <= q <= 308; words high, low\n")
    body.append(tablegen.c_array("uint64_t", "__exact_parse_pow10_tbl", words, per_line=2,
                                 fmt="{{0x{0[0]:016x}, 0x{0[1]:016x}}}", dims="[2]", align=16))
    return "".join(body)


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/exact_parse/exact_parse_tables.cpp", SCRIPT, source())


if __name__ == "__main__":
    main()
