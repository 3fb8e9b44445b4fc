#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: builds the benchmarks in build-ci-bench and runs every one of them for a moment.
# All output checks run in full before anything is timed, so a candidate that gives a
# wrong text or value fails this script; the timings themselves are not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh bench
build=build-ci-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF -DNUMTEXT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target numtext_bench
test -x "$build/bench/numtext_bench"
"$build/bench/numtext_bench" --benchmark_min_time=0.01 >/dev/null
echo "benchmarks: all outputs match the oracles, every benchmark ran"
