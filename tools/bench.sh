#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks (Release, in build-bench) and runs every family beside its peers:
# 15 repetitions (NUMTEXT_BENCH_REPETITIONS) of 0.1 s each in random interleaving,
# medians only; the tables and the README name the count of the run they come from.
# Takes about 20 minutes. From the one run it writes bench/results.md, bench/results.svg and the
# performance figures of README.md; the run itself stays in build-bench/bench-run.json.
#
#   tools/bench.sh                       the full run: replaces the committed files
#   tools/bench.sh --benchmark_filter=X  any argument makes it a partial run (the
#                                        arguments go to the benchmark program): its
#                                        table and chart go to build-bench/partial/,
#                                        the committed files are left as they are
#   tools/bench.sh --report RUN.json     no run: the committed files and the README's
#                                        figures again from a full run's JSON
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NUMTEXT_BENCH_BUILD:-build-bench}
report() {  # report RUN.json OUT_DIR [--readme README.md]
  local run=$1 dir=$2
  shift 2
  local compiler
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  python3 bench/report.py "$run" "$dir/results.md" "$dir/results.svg" \
    --compiler "$("${compiler:-c++}" --version | head -1), Release" --summary "$build/summary.md" "$@"
}
if [ "${1:-}" = --report ]; then
  [ $# -eq 2 ] || { echo "usage: tools/bench.sh --report RUN.json" >&2; exit 2; }
  report "$2" bench --readme README.md
  echo "wrote bench/results.md, bench/results.svg and the performance figures of README.md from $2"
  exit 0
fi

tools/install-deps.sh bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF -DNUMTEXT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target numtext_bench
if [ $# -eq 0 ]; then
  run="$build/bench-run.json"
else
  mkdir -p "$build/partial"
  run="$build/partial/bench-run.json"
fi
"$build/bench/numtext_bench" --benchmark_enable_random_interleaving=true --benchmark_repetitions="${NUMTEXT_BENCH_REPETITIONS:-15}" \
  --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
  --benchmark_out="$run" --benchmark_out_format=json "$@" >/dev/null
if [ $# -eq 0 ]; then
  report "$run" bench --readme README.md
  echo "wrote bench/results.md, bench/results.svg and the performance figures of README.md (run: $run)"
else
  report "$run" "$build/partial"
  echo "partial run ($*): wrote $build/partial/results.md and $build/partial/results.svg;"
  echo "bench/results.md, bench/results.svg and README.md are left as they were"
fi
