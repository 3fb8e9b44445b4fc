#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Read-only tables of the integer formatters and parsers: decimal, octal and
hexadecimal digit pairs, the digit-value tables of the parsers and the factors of the
vector decimal parser."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)


def pair_entry(n, radix):
    """Two digit characters of n in `radix`: lower digit in the low 16 bits, higher above."""
    digits = "0123456789abcdef"
    return ord(digits[n % radix]) | ord(digits[n // radix]) << 16


def pair_chars(radix, count):
    """The two digit characters of n for n in 0..count-1, higher digit first, as the text
    reads: the pair table of the formatters that write straight into the buffer."""
    digits = "0123456789abcdef"
    out = []
    for n in range(count):
        out += [ord(digits[n // radix]), ord(digits[n % radix])]
    return out


def check_pair_chars(chars, entries, name):
    """Entry n of the text-order table holds the same two characters as entry n of the
    documented 32-bit pair table, tens first."""
    for n, entry in enumerate(entries):
        tablegen.check(chars[2 * n] == entry >> 16 and chars[2 * n + 1] == entry & 0xffff, f"{name}[{n}]")


# Bit length b of a magnitude m (of m | 1 for m = 0): t = (b * 1233) >> 12 is its
# decimal digit count or one less, and m >= decimal_digit_thresholds[t] tells which.
DIGIT_COUNT_FACTOR = 1233


def digit_thresholds():
    thresholds = [0] + [10 ** t for t in range(1, 20)]
    for b in range(1, 65):
        t = (b * DIGIT_COUNT_FACTOR) >> 12
        lo, hi = (0 if b == 1 else 1 << (b - 1)), (1 << b) - 1
        # the count is t or t + 1 over the whole bit length, and the threshold splits it
        tablegen.check(t < 20, f"digit count estimate for bit length {b}")
        for m in {lo, hi, max(lo, min(hi, thresholds[t] - 1)), max(lo, min(hi, thresholds[t]))}:
            tablegen.check(len(str(m)) == t + (1 if m >= thresholds[t] else 0), f"digit count of {m}")
    return thresholds


def digit_estimates():
    """Entry j (0..63): (b * DIGIT_COUNT_FACTOR) >> 12 for the bit length b = j + 1 of a
    magnitude whose highest set bit is j (of m | 1)."""
    return [((j + 1) * DIGIT_COUNT_FACTOR) >> 12 for j in range(64)]


def digit_count_32():
    """Entry j (0..31): for a 32-bit m with its highest set bit j (of m | 1),
    (m + entry) >> 32 is the decimal digit count of m: the count d of 2^j in the high
    word, and 2^32 - 10^d in the low word when 10^d, where the count steps to d + 1, lies
    in [2^j, 2^(j+1))."""
    table = []
    for j in range(32):
        d = len(str(1 << j))
        table.append(d << 32 | ((1 << 32) - 10 ** d if 10 ** d < 1 << (j + 1) else 0))
    for j in range(32):
        lo = 0 if j == 0 else 1 << j
        for m in {lo, (1 << (j + 1)) - 1, *(x for x in (10 ** k - 1 for k in range(1, 11)) if lo <= x < 1 << (j + 1)),
                  *(x for x in (10 ** k for k in range(1, 10)) if lo <= x < 1 << (j + 1))}:
            tablegen.check((m + table[j]) >> 32 == len(str(m)), f"32-bit digit count of {m}")
    return table


# Front-to-back digit pairs in fixed point: for a magnitude m whose last R digits follow
# its one or two leading digits (R = 0, 2, 4, 6, 8), t = m * entry R/2 holds m / 10^R
# with FIXED_POINT_BITS fraction bits, and each multiplication of the fraction by 100
# brings the next pair into the integer part.
FIXED_POINT_BITS = 57


def fixed_point_steps():
    steps = []
    for R in (0, 2, 4, 6, 8):
        M = -(-(1 << FIXED_POINT_BITS) // 10 ** R)
        m_max = min(2 ** 32 - 1, 10 ** (R + 2) - 1)
        # the excess of M over 2^57 / 10^R, times the largest m, stays below the
        # smallest gap 2^57 / 10^R at every step, and no product leaves 64 bits
        tablegen.check((M * 10 ** R - (1 << FIXED_POINT_BITS)) * m_max < (1 << FIXED_POINT_BITS),
                       f"fixed-point pairs exact for R = {R}")
        tablegen.check(m_max * M < 2 ** 64 and 100 << FIXED_POINT_BITS < 2 ** 64, f"fixed-point range for R = {R}")
        steps.append(M)
    # a sample of the whole route, against Python's digits
    for m in (0, 7, 42, 999, 1000, 65535, 999999, 1000000, 12345678, 99999999, 100000000, 2 ** 32 - 1):
        d = len(str(m))
        R = (d - 1) & ~1
        t = m * steps[R // 2]
        out = str(t >> FIXED_POINT_BITS)
        f = t & ((1 << FIXED_POINT_BITS) - 1)
        for _ in range(R // 2):
            f *= 100
            out += f"{f >> FIXED_POINT_BITS:02d}"
            f &= (1 << FIXED_POINT_BITS) - 1
        tablegen.check(out == str(m), f"fixed-point digits of {m}")
    return steps


def short_texts():
    """Entry n (0..9999): the text of n without leading zeros, its first character in
    the low byte and zero bytes above, so that the highest set bit lies in the byte of
    the last character: (bit index >> 3) + 1 is the text's length."""
    table = []
    for n in range(10000):
        text = str(n).encode()
        entry = int.from_bytes(text, "little")
        tablegen.check(((entry.bit_length() - 1) >> 3) + 1 == len(text), f"decimal_short_texts[{n}] length")
        table.append(entry)
    tablegen.check(table[0] == 0x30 and table[7] == 0x37 and table[42] == 0x3234 and table[9999] == 0x39393939
                   and table[1000] == 0x30303031, "decimal_short_texts rows")
    return table


def decimal_format_tables():
    pairs = [pair_entry(n, 10) for n in range(100)]
    pair_text = pair_chars(10, 100)
    check_pair_chars(pair_text, pairs, "decimal_pair_chars")
    tablegen.check(bytes(pair_text[14:16]) == b"07" and bytes(pair_text[84:86]) == b"42", "decimal_pair_chars rows")
    thresholds = digit_thresholds()
    estimates = digit_estimates()
    tablegen.check(estimates[0] == 0 and estimates[63] == 19 and estimates[3] == 1, "decimal_digit_estimates rows")
    steps = fixed_point_steps()
    count_32 = digit_count_32()
    tablegen.check(pairs[7] == 0x300037 and pairs[42] == 0x340032, "to_decimal_char_2 rows")
    singles = [48 + n for n in range(10)]
    # entry k selects the first min(max(k - 1, 0), 16) bytes of a block
    mask = []
    for k in range(20):
        sel = min(max(k - 1, 0), 16)
        mask.append([0xff] * sel + [0] * (16 - sel))
    tablegen.check(mask[0] == [0] * 16 and mask[1] == [0] * 16 and mask[2][:2] == [0xff, 0]
                   and mask[17] == [0xff] * 16, "__libnumtext_mask rows")

    body = ['#include "common/ncv.h"\n#include "decimal/decimal_tables.h"\n\n']
    body.append("// entry n: units character of n in the low 16 bits, tens character above\n")
    body.append(tablegen.c_array("uint32_t", "to_decimal_char_2", pairs))
    body.append("\n// bytes 2n and 2n + 1: the tens and units characters of n (0..99), as the text reads\n")
    body.append(tablegen.c_array("char", "decimal_pair_chars", pair_text, per_line=20, fmt="0x{:02x}"))
    body.append("\n// entry t: 10^t for t >= 1, 0 for t = 0 (the digit count step, see decimal_tables.h)\n")
    body.append(tablegen.c_array("uint64_t", "decimal_digit_thresholds", thresholds, per_line=4, fmt="0x{:016x}"))
    body.append("\n// entry j: the digit count, or one less, of a magnitude whose highest set bit is j\n")
    body.append(tablegen.c_array("uint8_t", "decimal_digit_estimates", estimates, per_line=16, fmt="{:2d}"))
    body.append("\n// entry j: the digit count step of a 32-bit magnitude whose highest set bit is j\n")
    body.append(tablegen.c_array("uint64_t", "decimal_digit_count_32", count_32, per_line=4, fmt="0x{:016x}"))
    body.append("\n// entry R/2 (R = 0, 2, 4, 6, 8): ceil(2^57 / 10^R), m / 10^R in fixed point\n")
    body.append(tablegen.c_array("uint64_t", "decimal_fixed_point_steps", steps, per_line=4, fmt="0x{:016x}"))
    body.append("\n// entry n (0..9999): the text of n, first character lowest, zero bytes above\n")
    body.append(tablegen.c_array("uint32_t", "decimal_short_texts", short_texts()))
    body.append("\n// entry n: the character of the digit n\n")
    body.append(tablegen.c_array("uint32_t", "to_decimal_char_1", singles))
    body.append("\n// entry k: the first min(max(k - 1, 0), 16) bytes are 0xff\n")
    rows = []
    for row in mask:
        rows.append("    {" + ", ".join(f"0x{b:02x}" for b in row) + "},")
    body.append("extern \"C\" NCV_HIDDEN __attribute__((aligned(16))) const uint8_t __libnumtext_mask[20][16] = {\n"
                + "\n".join(rows) + "\n};\n")

    # Four-lane constants of the four-digit group conversion, with their rules.
    recip = -(-(1 << 38) // 1000)
    tablegen.check(recip == 274877907, "ceil(2^38 / 1000)")
    consts = [
        ("group_recip_1000", [recip, 0, recip, 0]),
        ("group_mask_4", [15] * 4),
        ("group_mask_15", [0x7fff] * 4),
        ("group_ten", [10] * 4),
        ("group_mask_15_even", [0x7ffe] * 4),
        ("group_hundred", [100] * 4),
        ("group_mask_15_by4", [0x7ffc] * 4),
        ("group_place_hundreds", [0xf00] * 4),
        ("group_twenty", [20] * 4),
        ("group_place_tens", [0xf0000] * 4),
        ("group_units_shift", [5120] * 4),
        ("group_place_units", [0xf000000] * 4),
        ("group_char_bias", [0x30303030] * 4),
    ]
    body.append("\n// Constants of the four-digit group conversion (four 32-bit lanes each).\n")
    for name, lanes in consts:
        body.append(f"extern \"C\" NCV_HIDDEN __attribute__((aligned(16))) const uint32_t __libnumtext_{name}[4] = {{"
                    + ", ".join(f"0x{v:08x}" for v in lanes) + "};\n")
    return "".join(body)



def digit_value_table(radix):
    """Entry c (a byte value): the value of c as a digit of `radix`, else `radix`.
    Hexadecimal letters count in both cases."""
    table = []
    for c in range(256):
        ch = chr(c)
        if ch in "0123456789"[:min(radix, 10)]:
            table.append(c - 48)
        elif radix == 16 and ch in "abcdef":
            table.append(c - 87)
        elif radix == 16 and ch in "ABCDEF":
            table.append(c - 55)
        else:
            table.append(radix)
    return table


def check_digit_value_table(table, radix):
    for c in range(256):
        ch = chr(c).lower()
        if ch in "0123456789abcdef" and int(ch, 16) < radix:
            tablegen.check(table[c] == int(ch, 16), f"ascii_{radix}[{c}]")
        else:
            tablegen.check(table[c] == radix, f"ascii_{radix}[{c}] marks a non-digit")


def decimal_parse_tables():
    ascii_10 = digit_value_table(10)
    check_digit_value_table(ascii_10, 10)
    tablegen.check(ascii_10[48] == 0 and ascii_10[57] == 9 and ascii_10[47] == 10
                   and ascii_10[58] == 10 and ascii_10[0] == 10, "ascii_10 rows")
    # F[n] scales the leading eight-digit group of an n-digit window; K[n] selects the
    # second group. F[9..12] double as 10^1..10^4 for the tail of a 64-bit number.
    factors = [1 if n <= 8 else 10 ** (n - 8) for n in range(17)]
    masks = [0 if n <= 8 else 1 for n in range(17)]
    tablegen.check(factors[8] == 1 and factors[9] == 10 and factors[12] == 10000
                   and factors[16] == 100000000 and all(f < 2 ** 31 for f in factors),
                   "__libkvt_factors rows")
    tablegen.check(masks[8] == 0 and masks[9] == 1 and masks[16] == 1, "__libkvt_masks rows")

    body = ['#include "common/ncv.h"\n#include "decimal/decimal_parse_tables.h"\n\n']
    body.append("// entry c: the value of the decimal digit c, 10 for every other byte\n")
    body.append(tablegen.c_array("uint16_t", "ascii_10", ascii_10, per_line=16, fmt="{:2d}"))
    body.append("\n// entry n: 1 for n <= 8, 10^(n - 8) above\n")
    body.append(tablegen.c_array("int32_t", "__libkvt_factors", factors, per_line=9, fmt="{:d}"))
    body.append("\n// entry n: 0 for n <= 8, 1 above\n")
    body.append(tablegen.c_array("int32_t", "__libkvt_masks", masks, per_line=17, fmt="{:d}"))
    return "".join(body)


def radix_tables():
    oct_pairs = [pair_entry(n, 8) for n in range(64)]
    hex_pairs = [pair_entry(n, 16) for n in range(256)]
    # lower digit first, as printf's "%02o" / "%02x" reversed
    for pairs, digit_format, name in ((oct_pairs, "02o", "to_octdecimal_char_2"), (hex_pairs, "02x", "to_hexdecimal_char_2")):
        for n, entry in enumerate(pairs):
            tablegen.check(chr(entry & 0xffff) + chr(entry >> 16) == format(n, digit_format)[::-1], f"{name}[{n}]")
    tablegen.check(hex_pairs[0x2a] == 0x320061 and oct_pairs[63] == 0x370037, "digit pair rows")
    oct_text = pair_chars(8, 64)
    hex_text = pair_chars(16, 256)
    check_pair_chars(oct_text, oct_pairs, "octal_pair_chars")
    check_pair_chars(hex_text, hex_pairs, "hex_pair_chars")
    tablegen.check(bytes(hex_text[0x54:0x56]) == b"2a" and bytes(oct_text[126:128]) == b"77", "text-order pair rows")
    ascii_8 = digit_value_table(8)
    ascii_16 = digit_value_table(16)
    check_digit_value_table(ascii_8, 8)
    check_digit_value_table(ascii_16, 16)
    tablegen.check(ascii_8[ord("8")] == 8 and ascii_8[ord("9")] == 8 and ascii_8[ord("7")] == 7,
                   "ascii_8 rows")
    tablegen.check(ascii_16[ord("A")] == 10 and ascii_16[ord("f")] == 15 and ascii_16[ord("g")] == 16
                   and ascii_16[ord("G")] == 16, "ascii_16 rows")

    body = ['#include "common/ncv.h"\n#include "radix/radix_tables.h"\n\n']
    body.append("// entry n: character of n mod 8 in the low 16 bits, of n div 8 above\n")
    body.append(tablegen.c_array("uint32_t", "to_octdecimal_char_2", oct_pairs))
    body.append("\n// entry n: character of n mod 16 in the low 16 bits, of n div 16 above\n")
    body.append(tablegen.c_array("uint32_t", "to_hexdecimal_char_2", hex_pairs))
    body.append("\n// bytes 2n and 2n + 1: the octal digits of n (0..63), higher first, as the text reads\n")
    body.append(tablegen.c_array("char", "octal_pair_chars", oct_text, per_line=16, fmt="0x{:02x}"))
    body.append("\n// bytes 2n and 2n + 1: the hexadecimal digits of n (0..255), higher first\n")
    body.append(tablegen.c_array("char", "hex_pair_chars", hex_text, per_line=16, fmt="0x{:02x}"))
    body.append("\n// entry c: the value of the octal digit c, 8 for every other byte\n")
    body.append(tablegen.c_array("uint16_t", "ascii_8", ascii_8, per_line=16, fmt="{:2d}"))
    body.append("\n// entry c: the value of the hexadecimal digit c (either case), 16 for every other byte\n")
    body.append(tablegen.c_array("uint16_t", "ascii_16", ascii_16, per_line=16, fmt="{:2d}"))
    return "".join(body)


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/decimal/decimal_tables.cpp", SCRIPT, decimal_format_tables())
    tablegen.write(args.out, "src/decimal/decimal_parse_tables.cpp", SCRIPT, decimal_parse_tables())
    tablegen.write(args.out, "src/radix/radix_tables.cpp", SCRIPT, radix_tables())


if __name__ == "__main__":
    main()
