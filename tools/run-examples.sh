#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what the main job needs (the library, the numtext tool and the examples; no
# tests, no benchmarks) and runs it: the example programs, then the tool on a few
# telling examples.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh examples
# A build folder of its own (tools/test.sh has build/, with the tests and -Werror).
cmake -S . -B build-examples -G Ninja -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_BENCH=OFF
cmake --build build-examples
for example in numtext_example format_floats parse_numbers charconv; do
  echo "== examples/$example"
  build-examples/examples/$example
  echo
done

PATH="$PWD/build-examples/cli:$PATH"
# Shows the command, then runs it; a --compare that finds a difference exits 1, which
# is its answer here, not a failure of the script.
show() {
  printf '\n$'
  for a in "$@"; do
    if [[ $a =~ ^[A-Za-z0-9_./=:,+-]+$ ]]; then printf ' %s' "$a"; else printf " '%s'" "$a"; fi
  done
  printf '\n'
  "$@" || [ $? -eq 1 ]
}

echo
echo "== the same value in the three styles of printf"
for s in g e f; do show numtext format -s $s -p 3 1234.5678; done
echo
echo "== a rounding direction changing the text"
show numtext format -s f -p 2 --round all 0.125
echo
echo "== the two output disciplines at a capacity too small for the text, beside glibc"
show numtext format -t int32 -c 4 -d copy -- -12345
show numtext format -t int32 -c 4 -d terminated -- -12345
show numtext format -s e -p 3 -c 6 -d copy --compare 1234.5678
show numtext format -s e -p 3 -c 6 -d terminated --compare 1234.5678
echo
echo "== the full length is returned also from capacity 0, beside glibc's snprintf"
show numtext format -t int64 -c 0 --compare -- -9223372036854775808
echo
echo "== a parse with its bit pattern by the drop-in strtod, beside glibc's"
show numtext parse --compare 0.1 '  -1.5e3' 0x1.8p3
show numtext parse -t long_double 0.1
echo
echo "== where the first version's parser and glibc read a text differently"
show numtext parse --first-version --compare 1e -nan 0x1.8p3
show numtext parse --first-version --compare --round zero 1e309
show numtext parse -t int32 -r 16 --compare 0x1f
echo
echo "== the same 32-bit value in the three radices"
for r in 10 8 16; do show numtext format -t int32 -r $r -- -2147483648; done
echo
echo "== a filter: one value per line of standard input"
printf '%s\n' 0 4294967295 | show numtext format -t uint32
