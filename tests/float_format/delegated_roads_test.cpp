// SPDX-License-Identifier: MIT
// The delegated prints' own rules: texts longer than INT_MAX are refused at once with
// EOVERFLOW, exactly from the length that no longer fits; and every float, double and
// long double formatter prints "." in a locale whose decimal point is another, leaving
// that locale in place (skipped where no such locale is installed).
#include <errno.h>
#include <float.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "float_format/delegate.h"
#include "numtext.h"

namespace {

using ncv::conversion;

// A value, its conversion, and its text's length apart from the precision's digits:
// sign, integer digits and point ("%.*f"), or sign, digit, point and exponent ("%.*e").
struct long_case {
  long double value;
  bool extended;  // the long double formatters; else the double ones
  conversion c;
  int64_t other_bytes;
  bool beyond_double = false;  // a long double outside the double range
};

const long_case long_cases[] = {
    {1.0L, false, conversion::fixed, 2},          {-1.0L, false, conversion::fixed, 3},
    {0.0L, false, conversion::fixed, 2},          {1e-300L, false, conversion::fixed, 2},
    {1e300L, false, conversion::fixed, 302},      {DBL_MAX, false, conversion::fixed, 310},
    {-DBL_MAX, false, conversion::fixed, 311},    {2e4000L, true, conversion::fixed, 4002, true},
    {-LDBL_MAX, true, conversion::fixed, 4935, true},   {0.5L, true, conversion::fixed, 2},
    {1.0L, false, conversion::exponential, 6},    {-9.5L, false, conversion::exponential, 7},
    {0.0L, false, conversion::exponential, 6},    {1e100L, false, conversion::exponential, 7},
    {-1e-300L, false, conversion::exponential, 8}, {1e-4000L, true, conversion::exponential, 8, true},
    {-LDBL_MAX, true, conversion::exponential, 9, true}, {1.5L, true, conversion::exponential, 6},
};

// Whether long doubles hold their own precision and range here: valgrind computes them
// as doubles, where the cases beyond the double range lose their meaning.
bool extended_long_double() {
  volatile long double one = 1.0L;
  return one + LDBL_EPSILON != one;
}

int64_t length_at(const long_case& t, int32_t precision) {
  return t.extended ? ncv::long_text_length(t.c, precision, t.value)
                    : ncv::long_text_length(t.c, precision, double(t.value));
}

// The length is exact at the first precision whose text does not fit the int result;
// at the last one that fits it is exact too, or -1 (not computed) where no value's
// text could overflow.
TEST(DelegatedRoads, TextLengthAtTheOverflowBoundary) {
  for (const long_case& t : long_cases) {
    if (t.beyond_double && !extended_long_double()) continue;
    int32_t last_fitting = int32_t(INT_MAX - t.other_bytes);
    int64_t fitting = length_at(t, last_fitting);
    EXPECT_TRUE(fitting == INT_MAX || fitting == -1) << (double)t.value << " " << int(t.c) << ": " << fitting;
    EXPECT_EQ(length_at(t, last_fitting + 1), int64_t(INT_MAX) + 1) << (double)t.value << " " << int(t.c);
    EXPECT_EQ(length_at(t, INT_MAX - 5000), -1);
  }
  EXPECT_EQ(ncv::long_text_length(conversion::fixed, INT_MAX, double(NAN)), -1);
  EXPECT_EQ(ncv::long_text_length(conversion::exponential, INT_MAX, -(long double)INFINITY), -1);
  EXPECT_EQ(ncv::long_text_length(conversion::general, INT_MAX, 1.0), -1);
}

using double_formatter = int32_t (*)(char*, size_t, int32_t, double);
using float_formatter = int32_t (*)(char*, size_t, int32_t, float);
using long_double_formatter = int32_t (*)(char*, size_t, int32_t, long double);

// Calls one formatter on a filled buffer and checks the refusal: -1, EOVERFLOW, and
// only the terminated discipline's zero byte.
template <class F, class V>
void expect_refused(F f, bool terminated, int32_t precision, V value, const char* name) {
  for (size_t cap : {size_t(0), size_t(1), size_t(64)}) {
    char buf[64];
    memset(buf, 'x', sizeof buf);
    errno = 0;
    EXPECT_EQ(f(cap ? buf : nullptr, cap, precision, value), -1) << name << " capacity " << cap;
    EXPECT_EQ(errno, EOVERFLOW) << name;
    std::string want(64, 'x');
    if (terminated && cap > 0) want[0] = '\0';
    EXPECT_EQ(std::string(buf, 64), want) << name << " capacity " << cap;
  }
}

TEST(DelegatedRoads, TooLongTextsAreRefusedAtOnce) {
  // "%.*f" of 1.0 at INT_MAX - 1: "1." and INT_MAX - 1 decimals, one byte too many.
  expect_refused(__NCV_double_to_string_f, true, INT_MAX - 1, 1.0, "double_to_string_f");
  expect_refused(__NCV_d_to_str_f, false, INT_MAX - 1, 1.0, "d_to_str_f");
  expect_refused(__NCV_double_to_string_e, true, INT_MAX - 5, 1.0, "double_to_string_e");
  expect_refused(__NCV_d_to_str_e, false, INT_MAX, -2.5e-300, "d_to_str_e");
  expect_refused(__NCV_float_to_string_f, true, INT_MAX, 0.0f, "float_to_string_f");
  expect_refused(__NCV_f_to_str_f, false, INT_MAX - 1, 1.0f, "f_to_str_f");
  expect_refused(__NCV_float_to_string_e, true, INT_MAX, 3.0f, "float_to_string_e");
  expect_refused(__NCV_f_to_str_e, false, INT_MAX - 5, 1.0f, "f_to_str_e");
  if (extended_long_double())
    expect_refused(__NCV_long_double_to_string_f, true, INT_MAX - 4001, 2e4000L, "long_double_to_string_f");
  expect_refused(__NCV_ld_to_str_f, false, INT_MAX, 0.5L, "ld_to_str_f");
  if (extended_long_double())
    expect_refused(__NCV_long_double_to_string_e, true, INT_MAX - 7, 1e-4000L, "long_double_to_string_e");
  expect_refused(__NCV_ld_to_str_e, false, INT_MAX, 1.0L, "ld_to_str_e");
  // a pseudo-denormal (exponent field 0, integer bit set), which libc prints: refused
  // before libc is asked for the text
  long double pseudo_denormal = 0;
  const uint64_t significand = uint64_t(1) << 63 | 1;
  memcpy(&pseudo_denormal, &significand, sizeof significand);
  expect_refused(__NCV_long_double_to_string_f, true, INT_MAX - 1, pseudo_denormal, "long_double_to_string_f");
  expect_refused(__NCV_ld_to_str_e, false, INT_MAX - 7, pseudo_denormal, "ld_to_str_e");
  // NaNs and infinities ignore the precision: printed as ever.
  char buf[16];
  EXPECT_EQ(__NCV_double_to_string_f(buf, sizeof buf, INT_MAX, -(double)INFINITY), 4);
  EXPECT_STREQ(buf, "-inf");
  EXPECT_EQ(__NCV_ld_to_str_e(buf, sizeof buf, INT_MAX, (long double)NAN), 3);
  EXPECT_EQ(std::string(buf, 3), "nan");
}

// Every float, double and long double formatter at native and delegated precisions.
struct formatter_case {
  const char* name;
  char conversion;
  int kind;  // 0 float, 1 double, 2 long double
  void* f;
  bool terminated;
};

std::string call(const formatter_case& c, int32_t precision, long double v) {
  char buf[512];
  memset(buf, 0, sizeof buf);
  int32_t n;
  if (c.kind == 0)
    n = reinterpret_cast<float_formatter>(c.f)(buf, sizeof buf, precision, float(v));
  else if (c.kind == 1)
    n = reinterpret_cast<double_formatter>(c.f)(buf, sizeof buf, precision, double(v));
  else
    n = reinterpret_cast<long_double_formatter>(c.f)(buf, sizeof buf, precision, v);
  return n < 0 ? "failed" : std::string(buf, size_t(n));
}

std::string reference(const formatter_case& c, int32_t precision, long double v) {
  char format[8] = {'%', '.', '*', 0, 0, 0};
  if (c.kind == 2) format[3] = 'L';
  format[strlen(format)] = c.conversion;
  char buf[512];
  if (c.kind == 2)
    snprintf(buf, sizeof buf, format, precision, v);
  else if (c.kind == 1)
    snprintf(buf, sizeof buf, format, precision, double(v));
  else
    snprintf(buf, sizeof buf, format, precision, double(float(v)));
  return buf;
}

#define NCV_CASE(name, conv, kind, terminated) {#name, conv, kind, reinterpret_cast<void*>(name), terminated}
const formatter_case formatters[] = {
    NCV_CASE(__NCV_float_to_string, 'g', 0, true),       NCV_CASE(__NCV_f_to_str, 'g', 0, false),
    NCV_CASE(__NCV_float_to_string_e, 'e', 0, true),     NCV_CASE(__NCV_f_to_str_e, 'e', 0, false),
    NCV_CASE(__NCV_float_to_string_f, 'f', 0, true),     NCV_CASE(__NCV_f_to_str_f, 'f', 0, false),
    NCV_CASE(__NCV_double_to_string, 'g', 1, true),      NCV_CASE(__NCV_d_to_str, 'g', 1, false),
    NCV_CASE(__NCV_double_to_string_e, 'e', 1, true),    NCV_CASE(__NCV_d_to_str_e, 'e', 1, false),
    NCV_CASE(__NCV_double_to_string_f, 'f', 1, true),    NCV_CASE(__NCV_d_to_str_f, 'f', 1, false),
    NCV_CASE(__NCV_long_double_to_string, 'g', 2, true), NCV_CASE(__NCV_ld_to_str, 'g', 2, false),
    NCV_CASE(__NCV_long_double_to_string_e, 'e', 2, true), NCV_CASE(__NCV_ld_to_str_e, 'e', 2, false),
    NCV_CASE(__NCV_long_double_to_string_f, 'f', 2, true), NCV_CASE(__NCV_ld_to_str_f, 'f', 2, false),
};

// The references are taken in the C locale, before the comma locale is set.
std::vector<std::string> references() {
  std::vector<std::string> r;
  for (const formatter_case& c : formatters)
    for (int32_t p : {1, 6, 18, 19, 30})
      for (long double v : {1.5L, -0.25L, 1e20L, 123456.789L}) r.push_back(reference(c, p, v));
  return r;
}

void expect_point_texts(const std::vector<std::string>& want, const char* how) {
  size_t i = 0;
  for (const formatter_case& c : formatters)
    for (int32_t p : {1, 6, 18, 19, 30})
      for (long double v : {1.5L, -0.25L, 1e20L, 123456.789L})
        EXPECT_EQ(call(c, p, v), want[i++]) << c.name << " precision " << p << " " << how;
}

constexpr const char* comma_locale = "de_DE.UTF-8";

TEST(DelegatedRoads, PointInEveryLocaleOnEveryRoad) {
  std::vector<std::string> want = references();
  locale_t comma = newlocale(LC_ALL_MASK, comma_locale, locale_t(nullptr));
  if (comma == locale_t(nullptr))
    GTEST_SKIP() << comma_locale << " is not installed (apt-get install locales; locale-gen)";
  // The thread's own locale.
  locale_t before = uselocale(comma);
  ASSERT_STREQ(nl_langinfo(RADIXCHAR), ",");
  expect_point_texts(want, "under uselocale");
  EXPECT_EQ(uselocale(locale_t(nullptr)), comma) << "the caller's locale is in place again";
  EXPECT_STREQ(nl_langinfo(RADIXCHAR), ",");
  // c99_snprintf is vsnprintf: the locale's point.
  char buf[16];
  EXPECT_EQ(c99_snprintf(buf, sizeof buf, "%.1f", 1.5), 3);
  EXPECT_STREQ(buf, "1,5");
  uselocale(before);
  freelocale(comma);
  // The process's locale.
  ASSERT_NE(setlocale(LC_NUMERIC, comma_locale), nullptr);
  expect_point_texts(want, "under setlocale");
  EXPECT_STREQ(nl_langinfo(RADIXCHAR), ",");
  setlocale(LC_NUMERIC, "C");
}

}  // namespace
