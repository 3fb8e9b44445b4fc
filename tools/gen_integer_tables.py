#!/usr/bin/env python3
"""Read-only tables of the decimal integer formatters and parsers."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)


def pair_entry(n, radix):
    """Two digit characters of n in `radix`: lower digit in the low 16 bits, higher above."""
    digits = "0123456789abcdef"
    return ord(digits[n % radix]) | ord(digits[n // radix]) << 16


def decimal_format_tables():
    pairs = [pair_entry(n, 10) for n in range(100)]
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


def main():
    args = tablegen.parse_args(__doc__)
    tablegen.write(args.out, "src/decimal/decimal_tables.cpp", SCRIPT, decimal_format_tables())


if __name__ == "__main__":
    main()
