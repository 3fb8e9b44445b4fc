#!/usr/bin/env python3
"""Puts "SPDX-License-Identifier: MIT" at the top of every source, header, script,
CMake, build and manual file the repository tracks, in the comment syntax of the file:
as the first line, or the second after a "#!" line. Running it again changes nothing.

usage: spdx.py           add the line where it is missing
       spdx.py --check   list the files without it and exit 1 if there is one

The generated tables carry the line too: tools/tablegen.py writes it first, as this
script would, so the regenerated tables stay byte-identical to the committed ones.
A tracked file that matches no rule below and no exemption fails the check, so a new
kind of file gets a rule before it lands."""
import argparse
import fnmatch
import os
import subprocess
import sys

TAG = "SPDX-License-Identifier: MIT"

# (shell-style patterns on the path, the line to put in). First match wins.
RULES = [
    (["*.cpp", "*.cc", "*.hpp"], f"// {TAG}"),
    (["*.c", "*.h", "*.map"], f"/* {TAG} */"),
    (["*.py", "*.sh", "*CMakeLists.txt", "*.cmake", "*.cmake.in", "*.pc.in", "*.list",
      ".ci/*"], f"# {TAG}"),
    (["man/*.[1-9]"], f'.\\" {TAG}'),
    # golden-output tests: a line not indented by two spaces is commentary
    (["tests/cli/*.t"], TAG),
]

# Tracked files that take no line: prose, data, pictures and the licence itself.
EXEMPT = [".gitignore", "*.md", "LICENSE", "*.svg", "*.json", "fuzz/corpus/*"]


def tracked(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                             capture_output=True).stdout
        return sorted(p for p in out.decode().split("\0") if p)
    except (OSError, subprocess.CalledProcessError):
        # an exported tree without git: every file outside the build directories
        found = []
        for d, dirs, files in os.walk(root):
            dirs[:] = [x for x in dirs if not (x.startswith("build") or x in (".git", "__pycache__"))]
            found += [os.path.relpath(os.path.join(d, f), root) for f in files]
        return sorted(found)


def rule_for(path):
    """The line this file takes, "" for an exempt file, None for a file no rule knows."""
    for patterns, line in RULES:
        if any(fnmatch.fnmatch(path, p) for p in patterns):
            return line
    if any(fnmatch.fnmatch(path, p) for p in EXEMPT):
        return ""
    return None


def has_tag(lines):
    head = lines[1:2] if lines and lines[0].startswith("#!") else lines[:1]
    return any(TAG in line for line in head)


def add_tag(text, line):
    lines = text.splitlines(keepends=True)
    at = 1 if lines and lines[0].startswith("#!") else 0
    lines.insert(at, line + "\n")
    return "".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--check", action="store_true", help="only report the files without the line")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    missing, unknown, changed = [], [], []
    for rel in tracked(root):
        line = rule_for(rel)
        if line is None:
            unknown.append(rel)
            continue
        path = os.path.join(root, rel)
        if not line or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        if has_tag(text.splitlines()):
            continue
        if a.check:
            missing.append(rel)
            continue
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(add_tag(text, line))
        changed.append(rel)
    for rel in unknown:
        print(f"no SPDX rule for {rel}: add one to tools/spdx.py (or an exemption)")
    for rel in missing:
        print(f"missing '{TAG}': {rel}")
    if changed:
        print(f"added the SPDX line to {len(changed)} files")
    sys.exit(1 if unknown or missing else 0)


if __name__ == "__main__":
    main()
