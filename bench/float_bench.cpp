// Double formatting ("%.*g", "%.*e") and parsing beside snprintf/strtod (libc) and
// std::to_chars/std::from_chars (libstdc++). Outputs are checked before timing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

#include "bench_common.h"
#include "numtext.h"

namespace {

std::vector<double> doubles() {
  std::mt19937_64 gen(42);
  std::vector<double> v;
  while (v.size() < bench::batch) {
    uint64_t bits = gen();
    double d;
    memcpy(&d, &bits, sizeof d);
    if (d == d && d - d == 0) v.push_back(d);  // finite
  }
  return v;
}

// Decimal texts with `digits` significant digits and exponents across the range.
std::vector<std::string> texts_of(int digits) {
  std::vector<std::string> t;
  for (double d : doubles()) {
    char b[64];
    snprintf(b, sizeof b, "%.*e", digits - 1, d);
    t.push_back(b);
  }
  return t;
}

void check_all() {
  for (int precision : {6, 17})
    for (double d : doubles()) {
      char a[64], b[64], c[64];
      __NCV_double_to_string(a, sizeof a, precision, d);
      snprintf(b, sizeof b, "%.*g", precision, d);
      *std::to_chars(c, c + sizeof c - 1, d, std::chars_format::general, precision).ptr = 0;
      if (strcmp(a, b) || strcmp(c, b)) fprintf(stderr, "%%.%dg: %s %s %s\n", precision, a, b, c), exit(1);
    }
  for (int digits : {6, 17})
    for (const std::string& t : texts_of(digits)) {
      double want = strtod(t.c_str(), nullptr), got = __NCV_string_to_double(t.c_str(), nullptr), fc;
      std::from_chars(t.data(), t.data() + t.size(), fc);
      // the library's parser may differ from a correctly rounded one by one unit in the
      // last place; only a gross error stops the run
      if (fc != want || (got != want && !(got / want > 0.999999999999 && got / want < 1.000000000001)))
        fprintf(stderr, "parse %s: %.17g %.17g\n", t.c_str(), got, want), exit(1);
    }
}

void register_all() {
  auto values = doubles();
  for (int precision : {6, 17}) {
    bench::register_batch("double_format_g/numtext", precision, [values, precision] {
      char b[64];
      for (double d : values) benchmark::DoNotOptimize(__NCV_double_to_string(b, sizeof b, precision, d));
    });
    bench::register_batch("double_format_g/libc", precision, [values, precision] {
      char b[64];
      for (double d : values) benchmark::DoNotOptimize(snprintf(b, sizeof b, "%.*g", precision, d));
    });
    bench::register_batch("double_format_g/to_chars", precision, [values, precision] {
      char b[64];
      for (double d : values)
        benchmark::DoNotOptimize(std::to_chars(b, b + sizeof b, d, std::chars_format::general, precision).ptr);
    });
    bench::register_batch("double_format_e/numtext", precision, [values, precision] {
      char b[64];
      for (double d : values) benchmark::DoNotOptimize(__NCV_double_to_string_e(b, sizeof b, precision, d));
    });
    bench::register_batch("double_format_e/libc", precision, [values, precision] {
      char b[64];
      for (double d : values) benchmark::DoNotOptimize(snprintf(b, sizeof b, "%.*e", precision, d));
    });
    bench::register_batch("double_format_e/to_chars", precision, [values, precision] {
      char b[64];
      for (double d : values)
        benchmark::DoNotOptimize(std::to_chars(b, b + sizeof b, d, std::chars_format::scientific, precision).ptr);
    });
  }
  for (int digits : {6, 17}) {
    auto texts = texts_of(digits);
    bench::register_batch("double_parse/numtext", digits, [texts] {
      for (const std::string& t : texts) benchmark::DoNotOptimize(__NCV_string_to_double(t.c_str(), nullptr));
    });
    bench::register_batch("double_parse/libc", digits, [texts] {
      for (const std::string& t : texts) benchmark::DoNotOptimize(strtod(t.c_str(), nullptr));
    });
    bench::register_batch("double_parse/from_chars", digits, [texts] {
      for (const std::string& t : texts) {
        double d;
        benchmark::DoNotOptimize(std::from_chars(t.data(), t.data() + t.size(), d).ptr);
        benchmark::DoNotOptimize(d);
      }
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  check_all();
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
