#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The byte tables of the formatted print: the class of a byte after a '%' or in a
directive's length and conversion place, so that the print and its directive reader
dispatch in one indexed jump (the class numbers are those of enum class lead in
src/print/format_scan.h), the bit of each flag character, and the bytes that end a
literal run."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tablegen  # noqa: E402

SCRIPT = os.path.basename(__file__)

# class number -> (name in format_scan.h, the bytes of the class); every other byte is
# class 0, `directive`: the full directive reader.
CLASSES = [
    ("directive", ""),
    ("signed_integer", "di"),
    ("unsigned_integer", "uoxX"),
    ("string", "s"),
    ("percent", "%"),
    ("binary64", "eEfFgGaA"),
    ("precision", "."),
    ("wide_length", "lzjt"),
    ("character", "c"),
    ("pointer", "p"),
    ("short_length", "h"),
    ("long_double_length", "Lq"),
]

# the flag characters and their bits, those of enum flag in src/print/format_scan.h
FLAGS = [("left", "-", 1), ("plus", "+", 2), ("space", " ", 4), ("alt", "#", 8), ("zero", "0", 16)]


def byte_classes():
    table = [0] * 256
    for number, (_, chars) in enumerate(CLASSES):
        for ch in chars:
            tablegen.check(table[ord(ch)] == 0, f"'{ch}' in one class only")
            table[ord(ch)] = number
    # the rows the print relies on: flags, digits, '*', the conversions n m C S, the
    # flags ' and I, '$' and the zero byte belong to no class
    for ch in "-+ #0123456789*nmCS'I$\0":
        tablegen.check(table[ord(ch)] == 0, f"print_byte_class['{ch!r}'] is the directive reader's")
    tablegen.check(table[ord("d")] == 1 and table[ord("X")] == 2 and table[ord("G")] == 5 and table[ord("t")] == 7,
                   "print_byte_class rows")
    return table


def check_enum():
    """The class names, in their order, are those of enum class lead in format_scan.h."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "src", "print", "format_scan.h"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"enum class lead : uint8_t \{([^}]*)\}", text)
    tablegen.check(m is not None, "enum class lead in src/print/format_scan.h")
    names = [n.strip() for n in m.group(1).split(",") if n.strip()]
    tablegen.check(names == [name for name, _ in CLASSES], f"enum class lead lists {names}")
    for name, _, bit in FLAGS:
        tablegen.check(re.search(rf"\b{name} = {bit},", text) is not None, f"enum flag: {name} = {bit}")


def flag_bits():
    table = [0] * 256
    for _, ch, bit in FLAGS:
        table[ord(ch)] = bit
    tablegen.check(sum(1 for v in table if v) == 5 and table[ord("0")] == 16 and table[ord("1")] == 0,
                   "print_flag_bit rows")
    return table


def literal_stops():
    """Entry c: 1 where a literal run ends (the '%' of a directive and the format's zero
    byte), 0 for every byte a run goes on over."""
    table = [0] * 256
    for ch in "%\0":
        table[ord(ch)] = 1
    tablegen.check(sum(table) == 2 and table[ord("%")] == 1 and table[0] == 1, "print_literal_stop rows")
    return table


def main():
    args = tablegen.parse_args(__doc__)
    check_enum()
    table = byte_classes()
    body = ['#include "common/ncv.h"\n#include "print/print_tables.h"\n\n',
            "// entry c: the class of the byte c after a '%', a value of ncv::print::lead\n",
            tablegen.c_array("uint8_t", "print_byte_class", table, per_line=16, fmt="{:2d}"),
            "\n// entry c: the bit of the flag character c (enum ncv::print::flag), 0 for every other byte\n",
            tablegen.c_array("uint8_t", "print_flag_bit", flag_bits(), per_line=16, fmt="{:2d}"),
            "\n// entry c: 1 for the bytes that end a literal run ('%' and the zero byte), else 0\n",
            tablegen.c_array("uint8_t", "print_literal_stop", literal_stops(), per_line=16, fmt="{:d}")]
    tablegen.write(args.out, "src/print/print_tables.cpp", SCRIPT, "".join(body))


if __name__ == "__main__":
    main()
