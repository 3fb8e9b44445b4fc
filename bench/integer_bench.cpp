// Decimal integer formatting beside snprintf and std::to_chars, inputs grouped by digit count and shuffled. Every output is checked
// against snprintf before anything is timed.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "numtext.h"

namespace {

constexpr size_t batch = 1024;

// `batch` values of exactly `digits` decimal digits (1..20), in random order.
std::vector<uint64_t> values_of(int digits) {
  std::mt19937_64 gen(uint64_t(digits) * 7919);
  uint64_t lo = 1;
  for (int i = 1; i < digits; ++i) lo *= 10;
  uint64_t span = digits == 20 ? UINT64_MAX - lo : lo * 9;
  std::vector<uint64_t> v(batch);
  for (auto& x : v) x = digits == 1 ? gen() % 10 : lo + gen() % span;
  return v;
}

template <class F>
void check_format(F f, const char* name) {
  for (int d = 1; d <= 20; ++d)
    for (uint64_t v : values_of(d)) {
      char a[32], b[32];
      f(a, sizeof a, v);
      snprintf(b, sizeof b, "%llu", (unsigned long long)v);
      if (strcmp(a, b) != 0) {
        fprintf(stderr, "%s: %s instead of %s\n", name, a, b);
        exit(1);
      }
    }
}

template <class F>
void run_format(benchmark::State& state, F f) {
  auto v = values_of(int(state.range(0)));
  char buf[32];
  for (auto _ : state)
    for (uint64_t x : v) {
      f(buf, sizeof buf, x);
      benchmark::DoNotOptimize(buf);
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(int64_t(state.iterations() * batch));
}

void format_empty(char* b, size_t, uint64_t x) { b[0] = char(x); }
void format_numtext(char* b, size_t n, uint64_t x) { __NCV_uint64_to_string(b, n, x); }
void format_numtext_generic(char* b, size_t n, uint64_t x) { __NCV_uint64_to_string_generic(b, n, x); }
void format_numtext_sse4(char* b, size_t n, uint64_t x) { __NCV_uint64_to_string_sse4(b, n, x); }
void format_snprintf(char* b, size_t n, uint64_t x) { snprintf(b, n, "%llu", (unsigned long long)x); }
void format_to_chars(char* b, size_t n, uint64_t x) { *std::to_chars(b, b + n - 1, x).ptr = '\0'; }

#define FORMAT_BENCH(fn)                                                             \
  void BM_##fn(benchmark::State& s) { run_format(s, fn); }                           \
  BENCHMARK(BM_##fn)->DenseRange(1, 20, 1)->ArgName("digits");
FORMAT_BENCH(format_empty)
FORMAT_BENCH(format_numtext)
FORMAT_BENCH(format_numtext_generic)
FORMAT_BENCH(format_numtext_sse4)
FORMAT_BENCH(format_snprintf)
FORMAT_BENCH(format_to_chars)

}  // namespace

int main(int argc, char** argv) {
  check_format(format_numtext, "__NCV_uint64_to_string");
  check_format(format_numtext_generic, "__NCV_uint64_to_string_generic");
  if (__builtin_cpu_supports("sse4.2")) check_format(format_numtext_sse4, "__NCV_uint64_to_string_sse4");
  check_format(format_to_chars, "std::to_chars");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
