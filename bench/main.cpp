// SPDX-License-Identifier: MIT
// One process for every family, so that random interleaving mixes all candidates. The
// checks run while the benchmarks are registered; any mismatch ends the run before
// anything is timed.
#include <stdio.h>

#include "bench_common.h"

namespace bench {
void register_integers();
void register_floats();
void register_shortest();
void register_printf();
void register_lists();
void register_native_formats();
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  bench::register_integers();
  bench::register_floats();
  bench::register_shortest();
  bench::register_printf();
  bench::register_lists();
  bench::register_native_formats();
  if (bench::mismatches) {
    fprintf(stderr, "%d outputs differ from the oracle; nothing timed\n", bench::mismatches);
    return 1;
  }
  benchmark::AddCustomContext("sse4", bench::have_sse4() ? "SSE4.2 procedures dispatched" : "portable procedures dispatched");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
