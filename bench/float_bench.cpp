// SPDX-License-Identifier: MIT
// float, double and long double to "%.*g", "%.*e" and "%.*f" text and decimal text back,
// beside glibc (snprintf, strtod, strtof, strtold), libstdc++ (std::to_chars with a
// precision, std::from_chars), fmt, double-conversion and fast_float. The oracles are
// snprintf for the texts and strtod/strtof/strtold for the values.
#include <double-conversion/double-conversion.h>
#include <dragonbox/dragonbox_to_chars.h>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <fenv.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <map>

#include "bench_common.h"
#include "numtext.h"
#include "numtext.hpp"

namespace {

using bench::texts;
using dc = double_conversion::DoubleToStringConverter;

template <class T>
T from_bits(uint64_t bits) {
  if constexpr (sizeof(T) == 4) {
    uint32_t b = uint32_t(bits);
    float f;
    memcpy(&f, &b, 4);
    return f;
  } else {
    double d;
    memcpy(&d, &bits, 8);
    return d;
  }
}

// Uniform random bit patterns of finite values.
template <class T>
std::vector<T> random_finite(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<T> v;
  while (v.size() < bench::batch) {
    T x = from_bits<T>(gen());
    if (isfinite(x)) v.push_back(x);
  }
  return v;
}

// Values whose "%.3f" text is printed natively: magnitudes from 2^-10 to 2^40 (about
// 1e-3 to 1e12), every exponent equally likely, random significand bits and sign.
template <class T>
std::vector<T> fixed_range(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<T> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    int e = int(gen() % 51) - 10;
    T m = T(1) + T(gen() >> 11) * T(0x1p-53);
    v.push_back(T((gen() & 1) ? -1 : 1) * T(ldexpl(m, e)));
  }
  return v;
}

// long double values: a random 64-bit significand (integer bit set) scaled by 2^-1100
// to 2^1000, or into the fixed range above.
std::vector<long double> random_long_double(uint64_t salt, bool fixed) {
  auto gen = bench::rng(salt);
  std::vector<long double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    long double m = (long double)(gen() | (1ull << 63)) * 0x1p-63L;
    int e = fixed ? int(gen() % 51) - 10 : int(gen() % 2101) - 1100;
    v.push_back(((gen() & 1) ? -1 : 1) * ldexpl(m, e));
  }
  return v;
}

// Prices and measurements: 1 to 7 significant digits with 0, 1 or 2 decimals (19.99,
// 1234.5, 0.07), each the double nearest its decimal text, either sign.
std::vector<double> prices(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  const double scale[] = {1, 10, 100};
  for (size_t i = 0; i < bench::batch; ++i) {
    uint64_t digits = 1 + gen() % 7, n = 1 + gen() % (uint64_t(pow(10, double(digits))) - 1);
    double x = double(n) / scale[gen() % 3];
    v.push_back((gen() % 4 == 0) ? -x : x);
  }
  return v;
}

// Integers stored as doubles: below 2^53 (exact), every bit length equally likely.
std::vector<double> integers(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    double x = double((gen() >> 11) >> (gen() % 53));
    v.push_back((gen() & 1) ? -x : x);
  }
  return v;
}

// Values spread over the whole decimal exponent range: 17 random significant digits
// and a decimal exponent uniform over -323 to 308, read by strtod.
std::vector<double> wide(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  while (v.size() < bench::batch) {
    char t[40];
    snprintf(t, sizeof t, "%s%d.%016llue%d", (gen() & 1) ? "-" : "", int(1 + gen() % 9),
             (unsigned long long)(gen() % 10000000000000000ull), int(gen() % 632) - 323);
    double x = strtod(t, nullptr);
    if (isfinite(x) && x != 0) v.push_back(x);
  }
  return v;
}

// Magnitudes from 10^12 to 10^30, which "%.*f" hands to libc at every precision.
std::vector<double> huge(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    double m = 1 + double(gen() >> 11) * 0x1p-53;
    v.push_back(((gen() & 1) ? -1 : 1) * m * pow(10, double(12 + gen() % 19)));
  }
  return v;
}

struct style {
  const char* name;  // the printf conversion, e.g. "%.17g"
  char conversion;
  int32_t precision;
};

template <class T>
std::vector<std::string> printed(const std::vector<T>& v, const style& s) {
  char format[16];
  snprintf(format, sizeof format, "%%.*%s%c", sizeof(T) > 8 ? "L" : "", s.conversion);
  std::vector<std::string> t;
  for (T x : v) {
    char b[512];
    if constexpr (sizeof(T) > 8)
      snprintf(b, sizeof b, format, s.precision, x);
    else
      snprintf(b, sizeof b, format, s.precision, double(x));
    t.push_back(b);
  }
  return t;
}

std::chars_format chars_format_of(char c) {
  return c == 'g' ? std::chars_format::general : c == 'e' ? std::chars_format::scientific : std::chars_format::fixed;
}

// double-conversion laid out like printf: "e+06" exponents (width 2, sign shown), %g's
// switch to the exponential form below 1e-4 and from 10^precision on, and its trailing
// zeros removed. Its bytes then equal printf's.
const dc& dconv_printf() {
  static const dc c(dc::EMIT_POSITIVE_EXPONENT_SIGN | dc::NO_TRAILING_ZERO, "inf", "nan", 'e', -4, 17, 4, 0, 2);
  return c;
}
const dc& dconv_exact() {
  static const dc c(dc::EMIT_POSITIVE_EXPONENT_SIGN, "inf", "nan", 'e', -4, 17, 4, 0, 2);
  return c;
}

int dconv_format(char* b, size_t cap, char conversion, int precision, double x) {
  double_conversion::StringBuilder sb(b, int(cap));
  if (conversion == 'g')
    dconv_printf().ToPrecision(x, precision, &sb);
  else if (conversion == 'e')
    dconv_exact().ToExponential(x, precision, &sb);
  else
    dconv_exact().ToFixed(x, precision, &sb);
  int n = sb.position();
  sb.Finalize();
  return n;
}

// double-conversion rounds a value that lies exactly halfway between two texts away
// from zero, where printf rounds it to the even digit: 0.0625 to "%.3f" is "0.063" there
// and "0.062" in printf. So on exact ties its text is compared with printf's in the
// direction away from zero, and everywhere else with printf's own.
bool exact_tie(double x, char conversion, int precision) {
  // a double's exact decimal expansion has at most 767 significant digits
  static char b[1200];
  int kept = conversion == 'f' ? precision : conversion == 'e' ? precision : (precision ? precision : 1) - 1;
  snprintf(b, sizeof b, conversion == 'f' ? "%.*f" : "%.*e", kept + 800, x);
  const char* point = strchr(b, '.');
  const char* tail = point + 1 + kept;
  if (*tail != '5') return false;
  for (const char* t = tail + 1; *t >= '0' && *t <= '9'; ++t)
    if (*t != '0') return false;
  return true;
}

std::string printed_away(double x, char conversion, int precision) {
  char format[8] = {'%', '.', '*', conversion, 0}, b[512];
  int mode = fegetround();
  fesetround(x < 0 ? FE_DOWNWARD : FE_UPWARD);
  snprintf(b, sizeof b, format, precision, x);
  fesetround(mode);
  return b;
}

// numtext.hpp's to_chars with a format and a precision, beside the copy-discipline
// name it wraps.
template <class T>
int32_t copy_discipline(char* b, size_t k, char c, int32_t p, T x) {
  if constexpr (sizeof(T) == 8)
    return c == 'g' ? __NCV_d_to_str(b, k, p, x) : c == 'e' ? __NCV_d_to_str_e(b, k, p, x) : __NCV_d_to_str_f(b, k, p, x);
  else if constexpr (sizeof(T) == 4)
    return c == 'g' ? __NCV_f_to_str(b, k, p, x) : c == 'e' ? __NCV_f_to_str_e(b, k, p, x) : __NCV_f_to_str_f(b, k, p, x);
  else
    return c == 'g' ? __NCV_ld_to_str(b, k, p, x) : c == 'e' ? __NCV_ld_to_str_e(b, k, p, x) : __NCV_ld_to_str_f(b, k, p, x);
}

template <class T>
void cxx_format_rows(const std::string& n, const std::vector<T>& values, const std::vector<std::string>& want, char c,
                     int32_t p) {
  bench::format_case(n + "numtext_str", values, want, [c, p](char* b, size_t k, T x) { return copy_discipline(b, k, c, p, x); });
  const std::chars_format cf = chars_format_of(c);
  bench::format_case(n + "numtext_cpp", values, want,
                     [cf, p](char* b, size_t k, T x) { return numtext::to_chars(b, b + k, x, cf, p).ptr - b; });
}

// Every candidate on one input set; with peers false only numtext and libc (the
// delegated ranges, where the library's bound is snprintf's own time).
template <class T>
void formats(const std::string& family, const std::vector<T>& values, const style& s, bool peers = true) {
  auto want = printed(values, s);
  const std::string n = family + "/" + s.name + "/";
  const char c = s.conversion;
  const int32_t p = s.precision;
  if constexpr (sizeof(T) == 8) {
    if (c == 'g')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_double_to_string(b, k, p, x); });
    else if (c == 'e')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_double_to_string_e(b, k, p, x); });
    else
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_double_to_string_f(b, k, p, x); });
  } else if constexpr (sizeof(T) == 4) {
    if (c == 'g')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_float_to_string(b, k, p, x); });
    else if (c == 'e')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_float_to_string_e(b, k, p, x); });
    else
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_float_to_string_f(b, k, p, x); });
  } else {
    if (c == 'g')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string(b, k, p, x); });
    else if (c == 'e')
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string_e(b, k, p, x); });
    else
      bench::format_case(n + "numtext", values, want, [p](char* b, size_t k, T x) { return __NCV_long_double_to_string_f(b, k, p, x); });
  }
  cxx_format_rows(n, values, want, c, p);
  bench::format_case(n + "libc", values, want, [c, p](char* b, size_t k, T x) {
    if constexpr (sizeof(T) > 8)
      return c == 'g' ? snprintf(b, k, "%.*Lg", p, x) : c == 'e' ? snprintf(b, k, "%.*Le", p, x) : snprintf(b, k, "%.*Lf", p, x);
    else
      return c == 'g' ? snprintf(b, k, "%.*g", p, double(x)) : c == 'e' ? snprintf(b, k, "%.*e", p, double(x))
                                                                  : snprintf(b, k, "%.*f", p, double(x));
  });
  if (!peers) return;
  const std::chars_format cf = chars_format_of(c);
  bench::format_case(n + "to_chars", values, want,
                     [cf, p](char* b, size_t k, T x) { return std::to_chars(b, b + k, x, cf, p).ptr - b; });
  if constexpr (sizeof(T) <= 8) {
    bench::format_case(n + "fmt", values, want, [c, p](char* b, size_t k, T x) {
      return c == 'g' ? fmt::format_to_n(b, k, "{:.{}g}", x, p).size
             : c == 'e' ? fmt::format_to_n(b, k, "{:.{}e}", x, p).size
                        : fmt::format_to_n(b, k, "{:.{}f}", x, p).size;
    });
    // a float goes to double-conversion as the double of the same value, as it goes to
    // printf
    bench::format_case(n + "dconv", values, want,
                       [c, p](char* b, size_t k, T x) { return dconv_format(b, k, c, p, double(x)); },
                       [c, p](const std::string& got, const std::string& w, T x) {
                         return got == w || (exact_tie(double(x), c, p) && got == printed_away(double(x), c, p));
                       });
  }
}

// ---- parsing

// Decimal texts of 1 to 6 digits, with the point anywhere or absent ("0.25", "1234", "7.5").
std::vector<std::string> short_decimals(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<std::string> t;
  for (size_t i = 0; i < bench::batch; ++i) {
    size_t digits = 1 + gen() % 6, point = gen() % (digits + 1);
    std::string s;
    for (size_t d = 0; d < digits; ++d) s += char('0' + gen() % 10);
    if (point == 0)
      s = "0." + s;
    else if (point < digits)
      s = s.substr(0, point) + "." + s.substr(point);
    t.push_back(s);
  }
  return t;
}

// Integers written as floats ("42", "1000000"): 1 to 12 digits, every length equally
// likely, a quarter of them a few digits followed by zeros.
std::vector<std::string> integer_texts(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<std::string> t;
  for (size_t i = 0; i < bench::batch; ++i) {
    size_t digits = 1 + gen() % 12, leading = gen() % 4 == 0 ? 1 + gen() % 3 : digits;
    std::string s(1, char('1' + gen() % 9));
    for (size_t d = 1; d < digits; ++d) s += d < leading ? char('0' + gen() % 10) : '0';
    t.push_back(s);
  }
  return t;
}

// CSV-style fixed texts: magnitudes 10^-2 to 10^6, every decade equally likely, a quarter
// negative, printed with `format` ("%.2f", "%.6f").
std::vector<std::string> csv_texts(uint64_t salt, const char* format) {
  auto gen = bench::rng(salt);
  std::vector<std::string> t;
  for (size_t i = 0; i < bench::batch; ++i) {
    double x = pow(10.0, double(gen() % 8000) / 1000.0 - 2.0);
    if (gen() % 4 == 0) x = -x;
    char b[64];
    snprintf(b, sizeof b, format, x);
    t.push_back(b);
  }
  return t;
}

// Texts with exponents ("6.02e23", "1e-300", "-2.5e+10"): 1 to 4 significant digits,
// a decimal exponent uniform in [min_exponent, max_exponent], written with or without
// its '+'.
std::vector<std::string> exponent_texts(uint64_t salt, int min_exponent, int max_exponent) {
  auto gen = bench::rng(salt);
  std::vector<std::string> t;
  for (size_t i = 0; i < bench::batch; ++i) {
    size_t digits = 1 + gen() % 4;
    std::string s = gen() % 4 == 0 ? "-" : "";
    s += char('1' + gen() % 9);
    if (digits > 1) s += '.';
    for (size_t d = 1; d < digits; ++d) s += char('0' + gen() % 10);
    int e = min_exponent + int(gen() % uint64_t(max_exponent - min_exponent + 1));
    s += 'e';
    if (e >= 0 && gen() % 2) s += '+';
    s += std::to_string(e);
    t.push_back(s);
  }
  return t;
}

// Leading white space, 1 to 4 of ' ' and '\t', before the texts of another set.
std::vector<std::string> spaced(std::vector<std::string> t, uint64_t salt) {
  auto gen = bench::rng(salt);
  for (std::string& s : t) {
    std::string lead;
    for (size_t n = 1 + gen() % 4; n > 0; --n) lead += gen() % 4 == 0 ? '\t' : ' ';
    s = lead + s;
  }
  return t;
}

template <class T>
std::vector<std::string> printed_as(const std::vector<T>& v, const char* format) {
  std::vector<std::string> t;
  for (T x : v) {
    char b[128];
    snprintf(b, sizeof b, format, double(x));
    t.push_back(b);
  }
  return t;
}

// The digit-run form of a text: its significant digits without sign and point, and the
// decimal exponent that makes digits x 10^exponent the text's magnitude.
void split(const std::string& text, std::vector<std::string>& digits, std::vector<int>& exponents) {
  std::string d;
  int exponent = 0;
  bool after_point = false;
  size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i)
    if (text[i] == '.')
      after_point = true;
    else if (text[i] >= '0' && text[i] <= '9') {
      d += text[i];
      exponent -= after_point;
    }
  if (i < text.size()) exponent += atoi(text.c_str() + i + 1);
  digits.push_back(d);
  exponents.push_back(exponent);
}

template <class T>
T oracle(const char* t) {
  if constexpr (sizeof(T) == 4)
    return strtof(t, nullptr);
  else if constexpr (sizeof(T) == 8)
    return strtod(t, nullptr);
  else
    return strtold(t, nullptr);
}

template <class T>
std::string show(T v) {
  char b[64];
  snprintf(b, sizeof b, "%.21Lg (%La)", (long double)v, (long double)v);
  return b;
}

// Results that are not the correctly rounded value, per benchmark, for the run's context.
std::map<std::string, std::pair<int, int>> inexact;

// The library's parsers keep 19 (float: 9) significant digits and scale by a rounded
// power of ten, so a result may be one unit in the last place from the correctly rounded
// one (for long double, whose head and tail are converted apart and added, two); more is
// a mismatch. The peers are correctly rounded and must match exactly.
template <class T>
auto near(const std::string& name, int units) {
  return [name, units](T got, T want) {
    auto& [off, all] = inexact[name];
    ++all;
    if (got == want) return true;
    ++off;
    T lo = want, hi = want;
    for (int i = 0; i < units; ++i) lo = nextafter(lo, T(-INFINITY)), hi = nextafter(hi, T(INFINITY));
    return got >= lo && got <= hi;
  };
}

template <class T, class F>
void exact_peer(const std::string& name, std::shared_ptr<const texts> in, const std::vector<T>& want, F f) {
  bench::parse_case<T>(name, in, want, f, bench::equal<T>, show<T>);
}

// The peers that read no leading white space get the text after it, skipped by the
// caller as a user would (only in the sets that have white space).
inline const char* skip_ascii_space(const char* p) {
  while (*p == ' ' || unsigned(*p - '\t') < 5) ++p;
  return p;
}

template <class T>
void parses(const std::string& family, const std::string& group, const std::vector<std::string>& text,
            bool leading_space = false) {
  std::vector<T> want, magnitude;
  for (const std::string& t : text) want.push_back(oracle<T>(t.c_str()));
  for (T x : want) magnitude.push_back(fabsl(x));
  std::vector<std::string> digits;
  std::vector<int> exponents;
  for (const std::string& t : text) split(t, digits, exponents);
  auto in = bench::make_texts(text), runs = bench::make_texts(digits, exponents);
  const std::string n = family + "/" + group + "/";
  const int units = sizeof(T) > 8 ? 2 : 1;
  bench::parse_case<T>(n + "numtext", in, want, [](const texts::item& t) -> T {
    if constexpr (sizeof(T) == 4)
      return __NCV_string_to_float(t.p, nullptr);
    else if constexpr (sizeof(T) == 8)
      return __NCV_string_to_double(t.p, nullptr);
    else
      return __NCV_string_to_long_double(t.p, nullptr);
  }, near<T>(n + "numtext", units), show<T>);
  // the digit-run entry on the same numbers, split beforehand (magnitudes only)
  bench::parse_case<T>(n + "numtext_digits", runs, magnitude, [](const texts::item& t) -> T {
    if constexpr (sizeof(T) == 4)
      return __NCV_str_to_f(t.p, int32_t(t.n), t.exponent, nullptr);
    else if constexpr (sizeof(T) == 8)
      return __NCV_str_to_d(t.p, int32_t(t.n), t.exponent, nullptr);
    else
      return __NCV_str_to_ld(t.p, int32_t(t.n), t.exponent, nullptr);
  }, near<T>(n + "numtext_digits", units), show<T>);
  exact_peer<T>(n + "libc", in, want, [](const texts::item& t) -> T { return oracle<T>(t.p); });
  // the drop-in strtod, strtof and strtold: strtod's results exactly, zero-terminated
  // and counted
  exact_peer<T>(n + "numtext_exact", in, want, [](const texts::item& t) -> T {
    if constexpr (sizeof(T) == 4)
      return __NCV_strtof(t.p, nullptr);
    else if constexpr (sizeof(T) == 8)
      return __NCV_strtod(t.p, nullptr);
    else
      return __NCV_strtold(t.p, nullptr);
  });
  exact_peer<T>(n + "numtext_exact_counted", in, want, [](const texts::item& t) -> T {
    if constexpr (sizeof(T) == 4)
      return __NCV_strntof(t.p, t.n, nullptr);
    else if constexpr (sizeof(T) == 8)
      return __NCV_strntod(t.p, t.n, nullptr);
    else
      return __NCV_strntold(t.p, t.n, nullptr);
  });
  // the counted drop-in parser with an end pointer (numtext.hpp's long double from_chars
  // calls it so)
  exact_peer<T>(n + "numtext_end", in, want, [](const texts::item& t) -> T {
    char* e;
    T v;
    if constexpr (sizeof(T) == 4)
      v = __NCV_strntof(t.p, t.n, &e);
    else if constexpr (sizeof(T) == 8)
      v = __NCV_strntod(t.p, t.n, &e);
    else
      v = __NCV_strntold(t.p, t.n, &e);
    benchmark::DoNotOptimize(e);
    return v;
  });
  if constexpr (sizeof(T) <= 8) {
    // numtext.hpp's helper for float and double from_chars, called as from_chars calls
    // it, after the white space as for std::from_chars
    exact_peer<T>(n + "numtext_chars", in, want, [leading_space](const texts::item& t) -> T {
      const char* p = leading_space ? skip_ascii_space(t.p) : t.p;
      const char* e;
      T v = 0;
      if constexpr (sizeof(T) == 4)
        __NCV_chars_to_f(p, t.p + t.n, 3, &v, &e);
      else
        __NCV_chars_to_d(p, t.p + t.n, 3, &v, &e);
      benchmark::DoNotOptimize(e);
      return v;
    });
  }
  // numtext.hpp's from_chars, after the white space as for std::from_chars
  if (leading_space) {
    exact_peer<T>(n + "numtext_cpp", in, want, [](const texts::item& t) -> T {
      T v = 0;
      numtext::from_chars(skip_ascii_space(t.p), t.p + t.n, v);
      return v;
    });
  } else {
    exact_peer<T>(n + "numtext_cpp", in, want, [](const texts::item& t) -> T {
      T v = 0;
      numtext::from_chars(t.p, t.p + t.n, v);
      return v;
    });
  }
  if (leading_space) {
    exact_peer<T>(n + "from_chars", in, want, [](const texts::item& t) -> T {
      T v = 0;
      std::from_chars(skip_ascii_space(t.p), t.p + t.n, v);
      return v;
    });
  } else {
    exact_peer<T>(n + "from_chars", in, want, [](const texts::item& t) -> T {
      T v = 0;
      std::from_chars(t.p, t.p + t.n, v);
      return v;
    });
  }
  if constexpr (sizeof(T) <= 8) {
    if (leading_space) {
      exact_peer<T>(n + "fast_float", in, want, [](const texts::item& t) -> T {
        T v = 0;
        fast_float::from_chars(skip_ascii_space(t.p), t.p + t.n, v);
        return v;
      });
    } else {
      exact_peer<T>(n + "fast_float", in, want, [](const texts::item& t) -> T {
        T v = 0;
        fast_float::from_chars(t.p, t.p + t.n, v);
        return v;
      });
    }
    // double-conversion skips the white space itself when asked to
    const int flags = leading_space ? double_conversion::StringToDoubleConverter::ALLOW_LEADING_SPACES : 0;
    exact_peer<T>(n + "dconv", in, want, [flags](const texts::item& t) -> T {
      static const double_conversion::StringToDoubleConverter plain(0, 0.0, NAN, nullptr, nullptr);
      static const double_conversion::StringToDoubleConverter spaces(
          double_conversion::StringToDoubleConverter::ALLOW_LEADING_SPACES, 0.0, NAN, nullptr, nullptr);
      const auto& c = flags ? spaces : plain;
      int used = 0;
      if constexpr (sizeof(T) == 4)
        return c.StringToFloat(t.p, int(t.n), &used);
      else
        return c.StringToDouble(t.p, int(t.n), &used);
    });
  }
}

// A whole file of newline-separated numbers, read from start to end as a loader reads
// it: each parser starts where the one before it stopped, one byte (the newline) later.
// The file ends in a zero byte, so the zero-terminated and the counted parsers read the
// same bytes. The check before timing: every value strtod's, every stop at a newline.
struct number_file {
  std::string bytes;  // the lines and a zero byte at the end
  std::vector<double> want;
};

std::shared_ptr<const number_file> file_of(const std::vector<std::string>& lines) {
  auto f = std::make_shared<number_file>();
  for (const std::string& t : lines) {
    f->bytes += t;
    f->bytes += '\n';
    f->want.push_back(strtod(t.c_str(), nullptr));
  }
  return f;
}

// next(p, end, v) reads one number at p and returns where it stopped.
template <class Next>
void file_case(const std::string& name, std::shared_ptr<const number_file> f, Next next) {
  const char* const begin = f->bytes.data();
  const char* const end = begin + f->bytes.size();
  const char* p = begin;
  for (size_t i = 0; i < f->want.size(); ++i) {
    double v = -1;
    const char* q = next(p, end, v);
    char got[48], want[48];
    snprintf(got, sizeof got, "%a", v);
    snprintf(want, sizeof want, "%a", f->want[i]);
    if (q == p || q == end || *q != '\n' || memcmp(&v, &f->want[i], sizeof v) != 0) {
      bench::mismatch(name, "line " + std::to_string(i + 1), std::string(got) + " stopping before \"" +
                      std::string(q, q == end ? 0 : 1) + "\"", want);
      return;
    }
    p = q + 1;
  }
  const size_t count = f->want.size(), size = f->bytes.size();
  benchmark::RegisterBenchmark(name.c_str(), [f, begin, end, count, size, next](benchmark::State& state) {
    for (auto _ : state) {
      const char* q = begin;
      for (size_t i = 0; i < count; ++i) {
        double v;
        q = next(q, end, v) + 1;
        benchmark::DoNotOptimize(v);
      }
      benchmark::DoNotOptimize(q);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
    state.SetBytesProcessed(int64_t(state.iterations() * size));
  });
}

void file_parses(const std::string& group, const std::vector<std::string>& lines) {
  auto f = file_of(lines);
  const std::string n = "double_parse/" + group + "/";
  file_case(n + "numtext_exact", f, [](const char* p, const char*, double& v) {
    char* e;
    v = __NCV_strtod(p, &e);
    return static_cast<const char*>(e);
  });
  file_case(n + "numtext_exact_counted", f, [](const char* p, const char* end, double& v) {
    char* e;
    v = __NCV_strntod(p, size_t(end - p), &e);
    return static_cast<const char*>(e);
  });
  file_case(n + "numtext_cpp", f, [](const char* p, const char* end, double& v) {
    return numtext::from_chars(p, end, v).ptr;
  });
  file_case(n + "libc", f, [](const char* p, const char*, double& v) {
    char* e;
    v = strtod(p, &e);
    return static_cast<const char*>(e);
  });
  file_case(n + "from_chars", f, [](const char* p, const char* end, double& v) {
    return std::from_chars(p, end, v).ptr;
  });
  file_case(n + "fast_float", f, [](const char* p, const char* end, double& v) {
    return fast_float::from_chars(p, end, v).ptr;
  });
}

// The lines of the files: "%.17g" of uniform values in [0, 1); "%.15g" coordinates
// (latitudes and longitudes, uniform in [-90, 90] and [-180, 180] by turns); "%.2f"
// prices.
std::vector<std::string> file_lines(uint64_t salt, int kind) {
  auto gen = bench::rng(salt);
  std::vector<std::string> t;
  const size_t count = 64 * bench::batch;
  for (size_t i = 0; i < count; ++i) {
    char b[64];
    const double u = double(gen() >> 11) * 0x1p-53;  // [0, 1)
    if (kind == 0)
      snprintf(b, sizeof b, "%.17g", u);
    else if (kind == 1)
      snprintf(b, sizeof b, "%.15g", (2 * u - 1) * (i % 2 ? 180 : 90));
    else
      snprintf(b, sizeof b, "%.2f", double(gen() % 10000000) / 100);
    t.push_back(b);
  }
  return t;
}

}  // namespace

namespace bench {

void register_floats() {
  const style double_styles[] = {{"%.17g", 'g', 17}, {"%.6g", 'g', 6}, {"%.6e", 'e', 6}, {"%.3f", 'f', 3}};
  const style float_styles[] = {{"%.9g", 'g', 9}, {"%.6g", 'g', 6}, {"%.6e", 'e', 6}, {"%.3f", 'f', 3}};
  auto doubles = random_finite<double>(1), double_fixed = fixed_range<double>(2);
  for (const style& s : double_styles) formats("double_format", s.conversion == 'f' ? double_fixed : doubles, s);
  auto price_values = prices(12);
  formats("double_format", price_values, {"%.15g prices", 'g', 15});
  formats("double_format", price_values, {"%.2f prices", 'f', 2});
  formats("double_format", integers(13), {"%.17g integers", 'g', 17});
  formats("double_format", wide(14), {"%.17g wide", 'g', 17});
  auto floats = random_finite<float>(3), float_fixed = fixed_range<float>(4);
  for (const style& s : float_styles) formats("float_format", s.conversion == 'f' ? float_fixed : floats, s);
  std::vector<float> float_prices;
  for (double x : price_values) float_prices.push_back(float(x));
  formats("float_format", float_prices, {"%.2f prices", 'f', 2});
  formats("delegated_format", doubles, {"%.30g", 'g', 30}, false);
  formats("delegated_format", doubles, {"%.20e", 'e', 20}, false);
  formats("delegated_format", huge(15), {"%.10f huge", 'f', 10}, false);
  auto lds = random_long_double(5, false), ld_fixed = random_long_double(6, true);
  for (const style& s : double_styles) formats("long_double_format", s.conversion == 'f' ? ld_fixed : lds, s);

  auto more_doubles = random_finite<double>(7);
  auto more_floats = random_finite<float>(8);
  parses<double>("double_parse", "%.17g", printed_as(more_doubles, "%.17g"));
  parses<double>("double_parse", "short", short_decimals(9));
  parses<double>("double_parse", "long30", printed_as(more_doubles, "%.29e"));
  parses<double>("double_parse", "integers", integer_texts(12));
  parses<double>("double_parse", "%.2f", csv_texts(13, "%.2f"));
  parses<double>("double_parse", "%.6f", csv_texts(14, "%.6f"));
  parses<double>("double_parse", "exponents", exponent_texts(15, -300, 300));
  parses<double>("double_parse", "spaces", spaced(short_decimals(16), 17), true);
  file_parses("file_unit", file_lines(30, 0));
  file_parses("file_coordinates", file_lines(31, 1));
  file_parses("file_prices", file_lines(32, 2));
  parses<float>("float_parse", "%.9g", printed_as(more_floats, "%.9g"));
  parses<float>("float_parse", "short", short_decimals(10));
  parses<float>("float_parse", "long30", printed_as(more_floats, "%.29e"));
  parses<float>("float_parse", "integers", integer_texts(18));
  parses<float>("float_parse", "%.2f", csv_texts(19, "%.2f"));
  parses<float>("float_parse", "%.6f", csv_texts(20, "%.6f"));
  parses<float>("float_parse", "exponents", exponent_texts(21, -37, 37));
  parses<float>("float_parse", "spaces", spaced(short_decimals(22), 23), true);
  parses<long double>("long_double_parse", "%.17g", printed_as(more_doubles, "%.17g"));
  parses<long double>("long_double_parse", "short", short_decimals(11));
  parses<long double>("long_double_parse", "long30", printed_as(more_doubles, "%.29e"));
  parses<long double>("long_double_parse", "integers", integer_texts(24));
  parses<long double>("long_double_parse", "%.2f", csv_texts(25, "%.2f"));
  parses<long double>("long_double_parse", "%.6f", csv_texts(26, "%.6f"));
  parses<long double>("long_double_parse", "exponents", exponent_texts(27, -300, 300));
  parses<long double>("long_double_parse", "spaces", spaced(short_decimals(28), 29), true);
  for (const auto& [name, counts] : inexact)
    if (counts.first)
      benchmark::AddCustomContext("inexact " + name,
                                  std::to_string(counts.first) + " of " + std::to_string(counts.second));
}

}  // namespace bench

// ---- shortest round-trip formatting ----------------------------------------------
// The four shortest formatters beside std::to_chars(first, last, value) (the oracle),
// fmt's "{}" and dragonbox's to_chars_n, on the random finite values, values of
// 1e-10 to 1e10, integers held in doubles (0 to 999999 and up to 2^53) and the prices.
namespace {

// fmt and dragonbox lay the shortest digits out by rules of their own (fmt "0.0001"
// where to_chars writes "1e-04", "1.2345678901234568e+20" where it writes every digit of
// the integer; dragonbox always "1.5E1"): their texts are checked to read back as the
// value.
struct fmt_shortest_same {
  template <class T>
  bool operator()(const std::string& got, const std::string&, T x) const {
    T back = sizeof(T) == 8 ? T(strtod(got.c_str(), nullptr)) : T(strtof(got.c_str(), nullptr));
    return memcmp(&back, &x, sizeof x) == 0;
  }
};

template <class T>
void shortest_formats(const std::string& inputs, const std::vector<T>& values) {
  std::vector<std::string> want;
  for (T x : values) {
    char b[64];
    want.emplace_back(b, std::to_chars(b, b + sizeof b, x).ptr);
  }
  const std::string n = "shortest_format/" + inputs + "/";
  if constexpr (sizeof(T) == 8) {
    bench::format_case(n + "numtext", values, want, [](char* b, size_t k, T x) { return __NCV_d_to_str_s(b, k, x); });
    bench::format_case(n + "numtext_string", values, want,
                       [](char* b, size_t k, T x) { return __NCV_double_to_string_s(b, k, x); });
  } else {
    bench::format_case(n + "numtext", values, want, [](char* b, size_t k, T x) { return __NCV_f_to_str_s(b, k, x); });
    bench::format_case(n + "numtext_string", values, want,
                       [](char* b, size_t k, T x) { return __NCV_float_to_string_s(b, k, x); });
  }
  // numtext.hpp's shortest to_chars over the copy-discipline name (the row numtext)
  bench::format_case(n + "numtext_cpp", values, want,
                     [](char* b, size_t k, T x) { return numtext::to_chars(b, b + k, x).ptr - b; });
  bench::format_case(n + "to_chars", values, want, [](char* b, size_t k, T x) { return std::to_chars(b, b + k, x).ptr - b; });
  bench::format_case(n + "fmt", values, want, [](char* b, size_t, T x) { return fmt::format_to(b, "{}", x) - b; },
                     fmt_shortest_same{});
  bench::format_case(n + "dragonbox", values, want,
                     [](char* b, size_t, T x) { return jkj::dragonbox::to_chars_n(x, b) - b; }, fmt_shortest_same{});
}

// Values of 1e-10 to 1e10: 10^u for u uniform over [-10, 10], either sign.
std::vector<double> decades(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  for (size_t i = 0; i < bench::batch; ++i) {
    double x = pow(10.0, -10 + 20 * double(gen() >> 11) * 0x1p-53);
    v.push_back((gen() & 1) ? -x : x);
  }
  return v;
}

// Integers 0 to 999999, uniform.
std::vector<double> six_digit_integers(uint64_t salt) {
  auto gen = bench::rng(salt);
  std::vector<double> v;
  for (size_t i = 0; i < bench::batch; ++i) v.push_back(double(gen() % 1000000));
  return v;
}

template <class T>
std::vector<T> narrowed(const std::vector<double>& v) {
  std::vector<T> r;
  for (double x : v) r.push_back(T(x));
  return r;
}

}  // namespace

namespace bench {

void register_shortest() {
  auto price_values = prices(12), decade_values = decades(30), small_integers = six_digit_integers(31),
       wide_integers = integers(32);
  shortest_formats("double_random", random_finite<double>(1));
  shortest_formats("double_decades", decade_values);
  shortest_formats("double_int6", small_integers);
  shortest_formats("double_int53", wide_integers);
  shortest_formats("double_prices", price_values);
  shortest_formats("float_random", random_finite<float>(3));
  shortest_formats("float_decades", narrowed<float>(decade_values));
  shortest_formats("float_int6", narrowed<float>(small_integers));
  shortest_formats("float_int53", narrowed<float>(wide_integers));
  shortest_formats("float_prices", narrowed<float>(price_values));
}

}  // namespace bench
