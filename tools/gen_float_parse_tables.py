#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Normalised powers of ten of the decimal-to-binary parsers (float, double, long double).

Entry for 10^a is the integer nearest to 10^a x 2^(w - 1 - k), k = floor(log2 10^a), so
that it lies in [2^(w-1), 2^w) for the table width w (32, 64 or 96 bits); ties go to the
even integer. Everything is computed with exact integers."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)


def floor_log2_pow10(a):
    """floor(log2 10^a), exactly."""
    if a >= 0:
        return (10 ** a).bit_length() - 1
    # 10^-a is not a power of two, so ceil(log2 10^-a) is its bit length.
    return -(10 ** -a).bit_length()


def normalised_pow10(a, width):
    """(entry, k, exact, tie) for 10^a in a table `width` bits wide."""
    k = floor_log2_pow10(a)
    shift = width - 1 - k
    num, den = 10 ** max(a, 0), 10 ** max(-a, 0)
    if shift >= 0:
        num <<= shift
    else:
        den <<= -shift
    q, r = divmod(num, den)
    tie = 2 * r == den
    if 2 * r > den or (tie and q & 1):
        q += 1
    tablegen.check(1 << (width - 1) <= q < 1 << width, f"10^{a} normalised to {width} bits")
    return q, k, r == 0, tie


def power_table(lo, hi, width):
    return [normalised_pow10(a, width) for a in range(lo, hi + 1)]


def check_rows(rows, lo, listed, what):
    for a, entry, k in listed:
        got = rows[a - lo]
        tablegen.check(got[0] == entry and got[1] == k, f"{what} row for 10^{a}")


def check_exact_range(rows, lo, last_exact, what):
    exact = [a for a, row in enumerate(rows, lo) if a >= 0 and row[2]]
    tablegen.check(exact == list(range(0, last_exact + 1)), f"{what}: exact entries are 10^0 to 10^{last_exact}")


def check_exponent_estimate(lo, hi, estimate, what):
    for a in range(lo, hi + 1):
        tablegen.check(estimate(a) == floor_log2_pow10(a), f"{what} binary exponent estimate at {a}")


def double_table():
    rows = power_table(-343, 309, 64)
    check_rows(rows, -343, [
        (-343, 0xBF29DCABA82FDEAE, -1140), (-342, 0xEEF453D6923BD65A, -1137),
        (-1, 0xCCCCCCCCCCCCCCCD, -4), (0, 0x8000000000000000, 0), (1, 0xA000000000000000, 3),
        (27, 0xCECB8F27F4200F3A, 89), (28, 0x813F3978F8940984, 93),
        (308, 0x8E679C2F5E44FF8F, 1023), (309, 0xB201833B35D63F73, 1026)], "double")
    tablegen.check(not any(r[3] for r in rows), "double table has no tie")
    check_exact_range(rows, -343, 27, "double")
    # a x 608680 in signed 32-bit arithmetic, shifted with floor
    tablegen.check(343 * 608680 < 2 ** 31, "double estimate product fits 32 bits")
    check_exponent_estimate(-343, 309, lambda a: a + ((a * 608680) >> 18), "double")
    return rows


def float_table():
    rows = power_table(-64, 38, 32)
    check_rows(rows, -64, [
        (-64, 0xA87FEA28, -213), (-63, 0xD29FE4B2, -210), (-1, 0xCCCCCCCD, -4),
        (0, 0x80000000, 0), (1, 0xA0000000, 3), (13, 0x9184E72A, 43), (14, 0xB5E620F4, 46),
        (15, 0xE35FA932, 49), (38, 0x96769951, 126)], "float")
    ties = [a for a, row in enumerate(rows, -64) if row[3]]
    tablegen.check(ties == [14], "float table: the one tie is 10^14")
    check_exact_range(rows, -64, 13, "float")
    check_exponent_estimate(-64, 38, lambda a: a + ((a * 608680) >> 18), "float")
    return rows


def long_double_table():
    rows = power_table(-4970, 4933, 96)
    listed = [
        (-4970, (0x818CDFA8, 0x8F9898A9, 0x005F3E1D), -16510),
        (-4969, (0xA1F01792, 0xB37EBED3, 0x40770DA4), -16507),
        (-1, (0xCCCCCCCC, 0xCCCCCCCC, 0xCCCCCCCD), -4),
        (0, (0x80000000, 0, 0), 0), (1, (0xA0000000, 0, 0), 3),
        (28, (0x813F3978, 0xF8940984, 0x40000000), 93),
        (41, (0x92EFD1B8, 0xD0CF37BE, 0x5AA1CAE5), 136),
        (4932, (0xD72CB2A9, 0x5C7EF6CC, 0xE81BF1E8), 16383),
        (4933, (0x867BEFA9, 0xD9CF5A40, 0x11117731), 16387)]
    check_rows(rows, -4970, [(a, w[0] << 64 | w[1] << 32 | w[2], k) for a, w, k in listed], "long double")
    tablegen.check(not any(r[3] for r in rows), "long double table has no tie")
    check_exact_range(rows, -4970, 41, "long double")
    tablegen.check(4970 * 38955489 >= 2 ** 31, "long double estimate product needs 64 bits")
    check_exponent_estimate(-4970, 4933, lambda e: e + ((e * 38955489) >> 24), "long double")
    return rows


def source():
    d, f, ld = double_table(), float_table(), long_double_table()
    words = [(q >> 64, q >> 32 & 0xFFFFFFFF, q & 0xFFFFFFFF) for q, *_ in ld]
    body = ['#include "common/ncv.h"\n#include "float_parse/float_parse_tables.h"\n\n']
    body.append("// entry a + 64: 10^a for -64 <= a <= 38, normalised to [2^31, 2^32), nearest (10^14 ties to even)\n")
    body.append(tablegen.c_array("uint32_t", "__string_to_float_tbl", [q for q, *_ in f], per_line=6))
    body.append("\n// entry a + 343: 10^a for -343 <= a <= 309, normalised to [2^63, 2^64), nearest\n")
    body.append(tablegen.c_array("uint64_t", "__string_to_double_tbl", [q for q, *_ in d], per_line=4,
                                 fmt="0x{:016x}"))
    body.append("\n// entry e + 4970: 10^e for -4970 <= e <= 4933, normalised to [2^95, 2^96), nearest;\n"
                "// words high, middle, low\n")
    body.append(tablegen.c_array("uint32_t", "__string_to_long_double_tbl", words, per_line=2,
                                 fmt="{{0x{0[0]:08x}, 0x{0[1]:08x}, 0x{0[2]:08x}}}", dims="[3]"))
    return "".join(body)


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/float_parse/float_parse_tables.cpp", SCRIPT, source())


if __name__ == "__main__":
    main()
