/* SPDX-License-Identifier: MIT */
// What the benchmarks share: the input sets, the check of every candidate against the
// oracle before anything is timed, and the registration. A benchmark is named
// "family/inputs/candidate"; report.py reads the medians of a run by those three parts.
//
// Every candidate of a family runs in this one process over the same pre-generated
// inputs, writes into the same kind of buffer (a char[80] on the stack) and has its
// result consumed. The peers are called as their headers inline them; the library's
// functions go through the shared library's PLT, as a user's calls do.
#ifndef NUMTEXT_BENCH_COMMON_H
#define NUMTEXT_BENCH_COMMON_H

#include <benchmark/benchmark.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Inputs per timed iteration; the ns per conversion is the iteration's time / batch.
constexpr size_t batch = 1024;

// Mismatches found by the checks; main() exits non-zero when there is any.
inline int mismatches = 0;

inline void mismatch(const std::string& name, const std::string& input, const std::string& got,
                     const std::string& want) {
  if (++mismatches <= 40)
    fprintf(stderr, "%s: input %s gives \"%s\", the oracle \"%s\"\n", name.c_str(), input.c_str(), got.c_str(),
            want.c_str());
}

inline std::mt19937_64 rng(uint64_t salt) { return std::mt19937_64(0x5eed0000u + salt); }

// Whether the SSE4.2 procedures can run here (the `_sse4` names are measured only then).
inline bool have_sse4() { return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt"); }

template <class Body>
void add(const std::string& name, size_t items, Body body) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    for (auto _ : state) body();
    state.SetItemsProcessed(int64_t(state.iterations() * items));
  });
}

// A formatter candidate: f(buf, cap, value) writes the text at buf and returns its
// length. The check compares the bytes with `want` (the oracle's text of each value);
// `same(got, want, value)` may relax the comparison for a peer whose bytes differ from
// printf's by design.
struct same_bytes {
  template <class T>
  bool operator()(const std::string& got, const std::string& want, T) const {
    return got == want;
  }
};

template <class T, class F, class Same = same_bytes>
void format_case(const std::string& name, const std::vector<T>& values, const std::vector<std::string>& want, F f,
                 Same same = {}) {
  for (size_t i = 0; i < values.size(); ++i) {
    char buf[80];
    size_t n = size_t(f(buf, sizeof buf, values[i]));
    std::string got(buf, n < sizeof buf ? n : sizeof buf);
    if (!same(got, want[i], values[i])) mismatch(name, want[i], got, want[i]);
  }
  add(name, values.size(), [values, f] {
    char buf[80];
    benchmark::DoNotOptimize(buf);
    for (T x : values) {
      auto n = f(buf, sizeof buf, x);
      benchmark::DoNotOptimize(n);
      benchmark::ClobberMemory();
    }
  });
}

// Texts stored back to back, each followed by a zero byte, so that the counted and the
// terminated parsers read the same bytes.
struct texts {
  std::vector<std::string> text;  // for the checks' messages
  std::vector<char> bytes;
  struct item {
    const char* p;
    size_t n;
    int exponent;  // the digit-run parsers' decimal exponent; 0 for whole texts
  };
  std::vector<item> items;
};

inline std::shared_ptr<const texts> make_texts(const std::vector<std::string>& t,
                                               const std::vector<int>& exponents = {}) {
  auto s = std::make_shared<texts>();
  s->text = t;
  std::vector<size_t> at;
  for (const std::string& x : t) {
    at.push_back(s->bytes.size());
    s->bytes.insert(s->bytes.end(), x.begin(), x.end());
    s->bytes.push_back('\0');
  }
  for (size_t i = 0; i < t.size(); ++i)
    s->items.push_back({s->bytes.data() + at[i], t[i].size(), exponents.empty() ? 0 : exponents[i]});
  return s;
}

// A parser candidate: f(item) returns the value. `close(got, want)` decides whether the
// result matches the oracle's; `show` prints a value for the messages.
template <class T, class F, class Close, class Show>
void parse_case(const std::string& name, std::shared_ptr<const texts> in, const std::vector<T>& want, F f,
                Close close, Show show) {
  for (size_t i = 0; i < in->items.size(); ++i) {
    T got = f(in->items[i]);
    if (!close(got, want[i])) mismatch(name, "\"" + in->text[i] + "\"", show(got), show(want[i]));
  }
  add(name, in->items.size(), [in, f] {
    for (const texts::item& t : in->items) {
      T v = f(t);
      benchmark::DoNotOptimize(v);
    }
  });
}

template <class T>
bool equal(T a, T b) {
  return a == b;
}

}  // namespace bench

#endif
