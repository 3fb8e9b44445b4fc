// SPDX-License-Identifier: MIT
// The formatters beyond the short roads, one row set per target: double beyond the
// short roads' precisions and magnitudes ("%.30g" and "%.20e" of random bit patterns,
// "%.10f" of 1e20 to 1e300) and long double ("%.21Lg", "%.6Le" and "%.3Lf" of 1e-10 to
// 1e10 with 64-bit significands, "%.21Lg" and "%.6Le" of random bit patterns), beside
// snprintf and std::to_chars with the same format and precision. Every candidate's
// bytes are checked against snprintf's first. The long double reaches every candidate
// as a computed value does, through the x87 unit (an fstpt into the argument slot).
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench_common.h"
#include "numtext.h"

namespace {

// Finite doubles of random bit patterns: every exponent equally likely.
std::vector<double> double_patterns(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  while (v.size() < bench::batch) {
    uint64_t b = gen();
    double x;
    memcpy(&x, &b, sizeof x);
    if (isfinite(x)) v.push_back(x);
  }
  return v;
}

// Magnitudes from 1e20 to 1e300, log-uniform, either sign.
std::vector<double> double_huge(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    double e = 20 + 280 * (double(gen() >> 11) * 0x1p-53);
    v.push_back(((gen() & 1) ? -1 : 1) * pow(10.0, e));
  }
  return v;
}

long double extended(bool negative, unsigned field, uint64_t significand) {
  unsigned char bytes[sizeof(long double)] = {};
  memcpy(bytes, &significand, 8);
  uint16_t top = uint16_t((negative ? 0x8000u : 0u) | field);
  memcpy(bytes + 8, &top, 2);
  long double x;
  memcpy(&x, bytes, sizeof x);
  return x;
}

// Finite long doubles of random bit patterns (canonical: the integer bit set for every
// nonzero exponent field), every exponent field equally likely.
std::vector<long double> long_double_patterns(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<long double> v;
  while (v.size() < bench::batch) {
    uint64_t b = gen();
    unsigned field = unsigned(gen() % 0x7fff);
    uint64_t sig = field == 0 ? b >> 1 : b | uint64_t(1) << 63;
    v.push_back(extended(gen() & 1, field, sig));
  }
  return v;
}

// Magnitudes from 1e-10 to 1e10 with 64 random significand bits, either sign.
std::vector<long double> long_double_moderate(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<long double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    int field = 16383 - 34 + int(gen() % 68);  // 2^-34 to 2^34
    v.push_back(extended(gen() & 1, unsigned(field), gen() | uint64_t(1) << 63));
  }
  return v;
}

struct style {
  const char* name;  // the printf conversion, e.g. "%.30g"
  char conversion;
  int32_t precision;
};

std::chars_format chars_format_of(char c) {
  return c == 'g' ? std::chars_format::general : c == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
}

template <class T>
int printf_text(char* b, size_t k, char c, int p, T x) {
  if constexpr (sizeof(T) > 8)
    return c == 'g' ? snprintf(b, k, "%.*Lg", p, x) : c == 'e' ? snprintf(b, k, "%.*Le", p, x) : snprintf(b, k, "%.*Lf", p, x);
  else
    return c == 'g' ? snprintf(b, k, "%.*g", p, x) : c == 'e' ? snprintf(b, k, "%.*e", p, x) : snprintf(b, k, "%.*f", p, x);
}

template <class T>
int32_t numtext_text(char* b, size_t k, char c, int32_t p, T x) {
  if constexpr (sizeof(T) > 8)
    return c == 'g' ? __NCV_long_double_to_string(b, k, p, x) : c == 'e' ? __NCV_long_double_to_string_e(b, k, p, x)
                                                                           : __NCV_long_double_to_string_f(b, k, p, x);
  else
    return c == 'g' ? __NCV_double_to_string(b, k, p, x) : c == 'e' ? __NCV_double_to_string_e(b, k, p, x)
                                                                     : __NCV_double_to_string_f(b, k, p, x);
}

// numtext, snprintf and std::to_chars on one input set. On a set with texts longer
// than the benchmarks' 80-byte buffer ("%.10f" of 1e300 has 312 bytes) every candidate
// writes each whole text into a buffer that holds it and copies its first 79 bytes to
// the candidates' buffer, and the checks compare those.
template <class T>
void rows(const std::string& inputs, const std::vector<T>& values, const style& s) {
  std::vector<std::string> want;
  bool long_texts = false;
  for (T x : values) {
    char b[80];
    int n = printf_text(b, sizeof b, s.conversion, s.precision, x);
    want.emplace_back(b, size_t(n) < sizeof b ? size_t(n) : sizeof b - 1);
    long_texts |= size_t(n) >= sizeof b;
  }
  const std::string n = "native_format/" + inputs + "/";
  const char c = s.conversion;
  const int32_t p = s.precision;
  const std::chars_format cf = chars_format_of(c);
  if (!long_texts) {
    bench::format_case(n + "numtext", values, want, [c, p](char* b, size_t k, T x) { return numtext_text(b, k, c, p, x); });
    bench::format_case(n + "libc", values, want, [c, p](char* b, size_t k, T x) { return printf_text(b, k, c, p, x); });
    bench::format_case(n + "to_chars", values, want,
                       [cf, p](char* b, size_t k, T x) { return std::to_chars(b, b + k, x, cf, p).ptr - b; });
    return;
  }
  // the whole text at big, its first 79 bytes to b
  auto cut = [](char* b, size_t k, const char* big, size_t len) {
    size_t kept = len < k ? len : k - 1;
    memcpy(b, big, kept);
    return kept;
  };
  bench::format_case(n + "numtext", values, want, [c, p, cut](char* b, size_t k, T x) {
    char big[400];
    return cut(b, k, big, size_t(numtext_text(big, sizeof big, c, p, x)));
  });
  bench::format_case(n + "libc", values, want, [c, p, cut](char* b, size_t k, T x) {
    char big[400];
    return cut(b, k, big, size_t(printf_text(big, sizeof big, c, p, x)));
  });
  bench::format_case(n + "to_chars", values, want, [cf, p, cut](char* b, size_t k, T x) {
    char big[400];
    return cut(b, k, big, size_t(std::to_chars(big, big + sizeof big, x, cf, p).ptr - big));
  });
}

}  // namespace

namespace bench {

void register_native_formats() {
  auto doubles = double_patterns(31);
  rows("%.30g random", doubles, {"%.30g", 'g', 30});
  rows("%.20e random", doubles, {"%.20e", 'e', 20});
  rows("%.10f 1e20..1e300", double_huge(32), {"%.10f", 'f', 10});
  auto moderate = long_double_moderate(33);
  rows("%.21Lg 1e-10..1e10", moderate, {"%.21Lg", 'g', 21});
  rows("%.6Le 1e-10..1e10", moderate, {"%.6Le", 'e', 6});
  rows("%.3Lf 1e-10..1e10", moderate, {"%.3Lf", 'f', 3});
  auto patterns = long_double_patterns(34);
  rows("%.21Lg random", patterns, {"%.21Lg", 'g', 21});
  rows("%.6Le random", patterns, {"%.6Le", 'e', 6});
}

}  // namespace bench
