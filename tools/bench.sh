#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench) and runs every family beside its peers:
# 15 repetitions of 0.1 s each in random interleaving, medians only. Writes
# bench/results.md and bench/results.svg; extra arguments go to the benchmark program
# (e.g. --benchmark_filter=int_format). Takes about a quarter of an hour.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh bench
build=${NUMTEXT_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF -DNUMTEXT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target numtext_bench
run="$build/bench-run.json"  # kept for a second look (report.py RUN.json ...)
"$build/bench/numtext_bench" --benchmark_enable_random_interleaving=true --benchmark_repetitions=15 \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_out="$run" --benchmark_out_format=json "$@" >/dev/null
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
python3 bench/report.py "$run" bench/results.md bench/results.svg \
  --compiler "$("${compiler:-c++}" --version | head -1), Release" --summary "$build/summary.md"
echo "wrote bench/results.md and bench/results.svg"
