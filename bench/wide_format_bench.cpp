// SPDX-License-Identifier: MIT
// The wide road: doubles beyond the native precisions ("%.30g", "%.20e") and long
// doubles ("%.21Lg", "%.6Le", "%.3Lf"), beside glibc's snprintf and libstdc++'s
// std::to_chars with the same format and precision. snprintf is the oracle.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "bench_common.h"
#include "numtext.h"

namespace {

struct style {
  const char* name;  // the input set: the printf conversion and the values' range
  char conversion;
  int32_t precision;
};

// Uniform random patterns of finite doubles.
std::vector<double> random_doubles(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  while (v.size() < bench::batch) {
    uint64_t bits = gen();
    double x;
    memcpy(&x, &bits, sizeof x);
    if (isfinite(x)) v.push_back(x);
  }
  return v;
}

long double x87(uint16_t sign_exponent, uint64_t significand) {
  long double v = 0;
  memcpy(&v, &significand, 8);
  memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, 2);
  return v;
}

// Random canonical x87 patterns of every finite exponent: sign and exponent field
// uniform, random significand bits with the integer bit of a normal value.
std::vector<long double> random_long_doubles(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<long double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    uint16_t field = uint16_t(gen() % 0x7fff);
    uint64_t m = gen();
    m = field == 0 ? m & ~(uint64_t(1) << 63) : m | uint64_t(1) << 63;
    v.push_back(x87(uint16_t(field | (gen() & 1) << 15), m));
  }
  return v;
}

// 1e-10 to 1e10: a random 64-bit significand and a binary exponent uniform over
// -33 to 33, either sign.
std::vector<long double> moderate_long_doubles(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<long double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    long double m = (long double)(gen() | (uint64_t(1) << 63)) * 0x1p-63L;
    v.push_back(((gen() & 1) ? -1 : 1) * ldexpl(m, int(gen() % 67) - 33));
  }
  return v;
}

template <class T>
std::vector<std::string> printed(const std::vector<T>& v, const style& s) {
  char format[16];
  snprintf(format, sizeof format, "%%.*%s%c", sizeof(T) > 8 ? "L" : "", s.conversion);
  std::vector<std::string> t;
  for (T x : v) {
    char b[128];
    snprintf(b, sizeof b, format, s.precision, x);
    t.push_back(b);
  }
  return t;
}

template <class T>
void formats(const std::vector<T>& values, const style& s) {
  auto want = printed(values, s);
  const std::string n = std::string("wide_format/") + s.name + "/";
  const char c = s.conversion;
  const int32_t p = s.precision;
  if constexpr (sizeof(T) == 8) {
    if (c == 'g')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_double_to_string(b, k, p, x); });
    else
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_double_to_string_e(b, k, p, x); });
    bench::format_case(n + "libc", values, want, [c, p](char* b, size_t k, T x) {
      return c == 'g' ? snprintf(b, k, "%.*g", p, x) : snprintf(b, k, "%.*e", p, x);
    });
  } else {
    if (c == 'g')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string(b, k, p, x); });
    else if (c == 'e')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string_e(b, k, p, x); });
    else
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string_f(b, k, p, x); });
    bench::format_case(n + "libc", values, want, [c, p](char* b, size_t k, T x) {
      return c == 'g' ? snprintf(b, k, "%.*Lg", p, x) : c == 'e' ? snprintf(b, k, "%.*Le", p, x) : snprintf(b, k, "%.*Lf", p, x);
    });
  }
  const std::chars_format cf = c == 'g' ? std::chars_format::general
                               : c == 'e' ? std::chars_format::scientific
                                          : std::chars_format::fixed;
  bench::format_case(n + "to_chars", values, want,
                     [cf, p](char* b, size_t k, T x) { return std::to_chars(b, b + k, x, cf, p).ptr - b; });
}

}  // namespace

namespace bench {

void register_wide() {
  auto doubles = random_doubles(31);
  formats(doubles, {"%.30g", 'g', 30});
  formats(doubles, {"%.20e", 'e', 20});
  auto lds = random_long_doubles(32), moderate = moderate_long_doubles(33);
  formats(lds, {"%.21Lg", 'g', 21});
  formats(lds, {"%.6Le", 'e', 6});
  formats(moderate, {"%.21Lg moderate", 'g', 21});
  formats(moderate, {"%.6Le moderate", 'e', 6});
  formats(moderate, {"%.3Lf moderate", 'f', 3});
}

}  // namespace bench
