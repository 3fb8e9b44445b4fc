#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The objects of the binary-to-decimal cores and the double and float formatters reference no
libc function but the fortified print entry (for the delegated terminated paths), only the
library's own names and tables (the integer formatters' digit-count tables among them): the
compiler has emitted no memcpy, memset or other library call into the native code.
Arguments: the object files of the library (the others are ignored)."""
import os
import re
import subprocess
import sys

OBJECTS = ("binary_to_decimal.cpp.o", "binary_to_decimal_tables.cpp.o", "double_format.cpp.o", "float_format.cpp.o")
ALLOWED = re.compile(r"^(__NCV_|__binary(64)?_to_string_|_ZN3ncv|__snprintf_chk$|_GLOBAL_OFFSET_TABLE_$"
                     r"|decimal_digit_(estimates|thresholds)$|__stack_chk_fail$|__asan_|__ubsan_|__sanitizer_)")

checked = 0
bad = []
objects = [o for arg in sys.argv[1:] for o in arg.split(";")]  # a CMake list arrives as one
for obj in objects:
    if os.path.basename(obj) not in OBJECTS or "float_format" not in obj:
        continue
    checked += 1
    out = subprocess.run(["nm", "-u", obj], check=True, capture_output=True, text=True).stdout
    for line in out.split("\n"):
        name = line.split()[-1] if line.strip() else ""
        if name and not ALLOWED.match(name):
            bad.append(f"{obj}: {name}")
if checked != len(OBJECTS):
    sys.exit(f"expected {len(OBJECTS)} objects, found {checked}")
for b in bad:
    print("unexpected external reference:", b)
sys.exit(1 if bad else 0)
