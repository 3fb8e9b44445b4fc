#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a job needs that are missing, when run as root.
#   install-deps.sh examples   the library, the tool and the examples: a compiler,
#                              CMake, Ninja and Python 3
#   install-deps.sh test       and GoogleTest and pkg-config for the test suite
#   install-deps.sh bench      and Google Benchmark and the peers the benchmarks measure
#   install-deps.sh            all of them
set -euo pipefail
base=(cmake ninja-build g++ python3)
test=(libgtest-dev pkg-config)
bench=(libbenchmark-dev libfmt-dev libdouble-conversion-dev libfast-float-dev libabsl-dev libstb-dev libdragonbox-dev)
case "${1:-all}" in
  examples) need=("${base[@]}") ;;
  test) need=("${base[@]}" "${test[@]}") ;;
  bench) need=("${base[@]}" "${bench[@]}") ;;
  all) need=("${base[@]}" "${test[@]}" "${bench[@]}") ;;
  *) echo "install-deps.sh: unknown job '$1' (examples, test, bench)" >&2; exit 2 ;;
esac
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "please install: ${missing[*]}" >&2
  exit 1
fi
