#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Golden-output tests of the numtext tool, in the manner of cram.

A test file holds commands and the output they must give:

    Free text (a line not indented by two spaces) is commentary.
      $ numtext format -t int32 -- -5
      -5
      $ printf '1\\n2\\n' | numtext format \\
      >   --type uint32
      1
      2
      $ numtext format -t int32 x
      numtext format: "x": not an integer
      [2]

Each command runs in bash with standard error joined to standard output, standard
input from /dev/null unless the command gives its own, LC_ALL=C, and the tool's
directory first on PATH. A command whose exit status is not 0 is followed by its
status in brackets. With --update the file is rewritten with the actual output.
"""
import argparse
import difflib
import os
import subprocess
import sys


def parse(lines):
    """Yields [command, expected output lines] for each command, keeping commentary
    as None entries so the file can be rewritten in place."""
    items = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("  $ "):
            command = [line[4:]]
            i += 1
            while i < len(lines) and lines[i].startswith("  > "):
                command.append(lines[i][4:])
                i += 1
            expected = []
            while (i < len(lines) and lines[i].startswith("  ")
                   and not lines[i].startswith("  $ ")):
                expected.append(lines[i][2:])
                i += 1
            items.append(("command", command, expected))
        else:
            items.append(("text", line, None))
            i += 1
    return items


def run(command, tool_dir, work_dir):
    env = dict(os.environ, LC_ALL="C", PATH=tool_dir + os.pathsep + os.environ.get("PATH", ""))
    env.pop("LANG", None)
    proc = subprocess.run(["bash", "-c", "\n".join(command)], cwd=work_dir, env=env,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=60)
    out = proc.stdout.decode("utf-8", "backslashreplace").split("\n")
    if out and out[-1] == "":
        out.pop()
    if proc.returncode != 0:
        out.append("[%d]" % proc.returncode)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--numtext", required=True, help="path of the numtext executable")
    ap.add_argument("--update", action="store_true", help="rewrite the file with the actual output")
    ap.add_argument("file")
    args = ap.parse_args()

    tool_dir = os.path.dirname(os.path.abspath(args.numtext))
    work_dir = os.path.dirname(os.path.abspath(args.file))
    with open(args.file, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()

    failures = 0
    rewritten = []
    for kind, body, expected in parse(lines):
        if kind == "text":
            rewritten.append(body)
            continue
        actual = run(body, tool_dir, work_dir)
        rewritten.append("  $ " + body[0])
        rewritten.extend("  > " + c for c in body[1:])
        rewritten.extend("  " + a for a in actual)
        if actual != expected:
            failures += 1
            print("FAILED: $ " + "\n  > ".join(body))
            sys.stdout.writelines(difflib.unified_diff(
                [e + "\n" for e in expected], [a + "\n" for a in actual],
                "expected", "actual"))
    if args.update:
        with open(args.file, "w", encoding="utf-8") as f:
            f.write("\n".join(rewritten) + "\n")
    commands = sum(1 for k, _, _ in parse(lines) if k == "command")
    print("%s: %d of %d commands gave the expected output" % (
        os.path.basename(args.file), commands - failures, commands))
    return 1 if failures and not args.update else 0


if __name__ == "__main__":
    sys.exit(main())
