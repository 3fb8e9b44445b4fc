#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: builds the benchmarks in build-ci-bench and runs every one of them for a moment.
# All output checks run in full before anything is timed, so a candidate that gives a
# wrong text or value fails this script; the timings themselves are not looked at, but
# bench/report.py turns them into its tables and the README's figures (into a copy), as
# a full run would.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh bench
build=build-ci-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF -DNUMTEXT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target numtext_bench
test -x "$build/bench/numtext_bench"
"$build/bench/numtext_bench" --benchmark_min_time=0.01 --benchmark_repetitions=2 \
  --benchmark_report_aggregates_only=true --benchmark_out="$build/ci-run.json" \
  --benchmark_out_format=json >/dev/null
mkdir -p "$build/report"
cp README.md "$build/report/README.md"
python3 bench/report.py "$build/ci-run.json" "$build/report/results.md" "$build/report/results.svg" \
  --compiler ci --readme "$build/report/README.md"
grep -q 'over 2 repetitions' "$build/report/README.md" || { echo "report: no repetition count from the run" >&2; exit 1; }
grep -q 'drop-in `__NCV_strtod`' "$build/report/README.md" || { echo "report: no drop-in rows" >&2; exit 1; }
grep -q '^`numtext.hpp`' "$build/report/README.md" || { echo "report: no numtext.hpp rows" >&2; exit 1; }
echo "benchmarks: all outputs match the oracles, every benchmark ran, the report was written"
