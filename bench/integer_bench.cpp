// Decimal integer formatting and parsing beside snprintf/strtoull (libc) and
// std::to_chars/std::from_chars (libstdc++), inputs grouped by digit count and
// shuffled. Every output is checked before anything is timed.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

#include "bench_common.h"
#include "numtext.h"

namespace {

using format_fn = void (*)(char*, size_t, uint64_t);
using parse_fn = uint64_t (*)(const char*, size_t);

const struct {
  const char* impl;
  format_fn f;
} formatters[] = {
    {"numtext", [](char* b, size_t n, uint64_t x) { __NCV_uint64_to_string(b, n, x); }},
    {"numtext_generic", [](char* b, size_t n, uint64_t x) { __NCV_uint64_to_string_generic(b, n, x); }},
    {"numtext_sse4", [](char* b, size_t n, uint64_t x) { __NCV_uint64_to_string_sse4(b, n, x); }},
    {"libc", [](char* b, size_t n, uint64_t x) { snprintf(b, n, "%llu", (unsigned long long)x); }},
    {"to_chars", [](char* b, size_t n, uint64_t x) { *std::to_chars(b, b + n - 1, x).ptr = '\0'; }},
};

const struct {
  const char* impl;
  parse_fn f;
} parsers[] = {
    {"numtext", [](const char* t, size_t n) { return __NCV_str_to_ull(t, n, nullptr); }},
    {"numtext_generic", [](const char* t, size_t n) { return __NCV_str_to_ull_generic(t, n, nullptr); }},
    {"numtext_sse4", [](const char* t, size_t n) { return __NCV_str_to_ull_sse4(t, n, nullptr); }},
    {"libc", [](const char* t, size_t) { return uint64_t(strtoull(t, nullptr, 10)); }},
    {"from_chars", [](const char* t, size_t n) {
       uint64_t v = 0;
       std::from_chars(t, t + n, v);
       return v;
     }},
};

bool usable(const char* impl) { return strstr(impl, "sse4") == nullptr || __builtin_cpu_supports("sse4.2"); }

void check_all() {
  for (int d = 1; d <= 20; ++d)
    for (uint64_t v : bench::values_of(d)) {
      char want[32];
      snprintf(want, sizeof want, "%llu", (unsigned long long)v);
      for (auto& f : formatters) {
        char got[32];
        if (!usable(f.impl)) continue;
        f.f(got, sizeof got, v);
        if (strcmp(got, want) != 0) fprintf(stderr, "%s formats %s as %s\n", f.impl, want, got), exit(1);
      }
      for (auto& p : parsers)
        if (usable(p.impl) && p.f(want, strlen(want)) != v) fprintf(stderr, "%s misreads %s\n", p.impl, want), exit(1);
    }
}

void register_all() {
  for (int d = 1; d <= 20; ++d) {
    auto values = bench::values_of(d);
    bench::register_batch("u64_format/empty", d, [values] {
      char buf[32];
      for (uint64_t x : values) buf[0] = char(x), benchmark::DoNotOptimize(buf);
    });
    for (auto& f : formatters) {
      if (!usable(f.impl)) continue;
      format_fn fn = f.f;
      bench::register_batch(std::string("u64_format/") + f.impl, d, [values, fn] {
        char buf[32];
        for (uint64_t x : values) fn(buf, sizeof buf, x), benchmark::DoNotOptimize(buf), benchmark::ClobberMemory();
      });
    }
    std::vector<std::string> texts;
    for (uint64_t x : values) texts.push_back(std::to_string(x));
    for (auto& p : parsers) {
      if (!usable(p.impl)) continue;
      parse_fn fn = p.f;
      bench::register_batch(std::string("u64_parse/") + p.impl, d, [texts, fn] {
        for (const std::string& t : texts) benchmark::DoNotOptimize(fn(t.c_str(), t.size()));
      });
    }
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
