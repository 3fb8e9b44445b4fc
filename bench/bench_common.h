// Inputs and registration shared by the benchmarks. Every benchmark is named
// "family/implementation/argument"; report.py turns a run into a table of ns per call
// and ratios to the "libc" implementation of each family.
#ifndef NUMTEXT_BENCH_COMMON_H
#define NUMTEXT_BENCH_COMMON_H

#include <benchmark/benchmark.h>
#include <stdint.h>

#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr size_t batch = 1024;

// `batch` values of exactly `digits` decimal digits (1..20), in random order.
inline std::vector<uint64_t> values_of(int digits) {
  std::mt19937_64 gen(uint64_t(digits) * 7919);
  uint64_t lo = 1;
  for (int i = 1; i < digits; ++i) lo *= 10;
  uint64_t span = digits == 20 ? UINT64_MAX - lo : lo * 9;
  std::vector<uint64_t> v(batch);
  for (auto& x : v) x = digits == 1 ? gen() % 10 : lo + gen() % span;
  return v;
}

// Runs `body` over a batch per iteration and reports items per second.
template <class Body>
void register_batch(const std::string& name, int64_t arg, Body body) {
  benchmark::RegisterBenchmark((name + "/" + std::to_string(arg)).c_str(), [=](benchmark::State& state) {
    for (auto _ : state) body();
    state.SetItemsProcessed(int64_t(state.iterations() * batch));
  });
}

}  // namespace bench

#endif
