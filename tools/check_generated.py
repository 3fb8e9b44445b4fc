#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Regenerates every table into a scratch tree and fails on any difference from the
committed copies. Run by ctest; every tools/gen_*_tables.py takes part."""
import filecmp
import glob
import os
import subprocess
import sys
import tempfile

root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
generators = sorted(glob.glob(os.path.join(root, "tools", "gen_*_tables.py")))
if not generators:
    sys.exit("no generators found")
failed = False
with tempfile.TemporaryDirectory() as tmp:
    for gen in generators:
        subprocess.run([sys.executable, gen, "--out", tmp], check=True)
    produced = [os.path.relpath(p, tmp) for p in glob.glob(os.path.join(tmp, "**", "*"), recursive=True)
                if os.path.isfile(p)]
    for rel in sorted(produced):
        committed = os.path.join(root, rel)
        if not os.path.exists(committed):
            print(f"missing committed table: {rel}")
            failed = True
        elif not filecmp.cmp(committed, os.path.join(tmp, rel), shallow=False):
            print(f"committed table differs from its generator: {rel}")
            failed = True
        else:
            print(f"ok {rel}")
sys.exit(1 if failed else 0)
