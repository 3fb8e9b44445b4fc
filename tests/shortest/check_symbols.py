#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The objects of the shortest formatters reference no function outside the library:
no libc call (the compiler has emitted no memcpy or memset), nothing but the library's
own tables and the sanitizers' hooks in instrumented builds.
Arguments: the object files of the library (the others are ignored)."""
import os
import re
import subprocess
import sys

OBJECTS = ("shortest_format.cpp.o", "shortest_tables.cpp.o")
ALLOWED = re.compile(r"^(__NCV_|_ZN3ncv|_GLOBAL_OFFSET_TABLE_$|__stack_chk_fail$|__asan_|__ubsan_|__sanitizer_)")

checked = 0
bad = []
for obj in (o for arg in sys.argv[1:] for o in arg.split(";")):
    if os.path.basename(obj) not in OBJECTS or os.sep + "shortest" + os.sep not in obj:
        continue
    checked += 1
    out = subprocess.run(["nm", "-u", obj], check=True, capture_output=True, text=True).stdout
    bad += [f"{obj}: {line.split()[-1]}" for line in out.splitlines()
            if line.strip() and not ALLOWED.match(line.split()[-1])]
if checked != len(OBJECTS):
    sys.exit(f"expected {len(OBJECTS)} objects, found {checked}")
for b in bad:
    print("unexpected external reference:", b)
sys.exit(1 if bad else 0)
