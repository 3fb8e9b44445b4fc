// SPDX-License-Identifier: MIT
// The buffer-size macros of numtext.h: each is exactly the longest text of its family
// plus the zero byte. The extreme values below reach the longest text; random values in
// every rounding direction must never need more.
#include <fenv.h>
#include <float.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "numtext.h"
#include "support/random.h"

namespace {

using int_format = int32_t (*)(char*, size_t, uint64_t);

struct int_family {
  const char* name;
  int size;         // the macro
  int_format call;  // the terminated formatter, value reinterpreted in its type
  uint64_t longest; // a value whose text is the longest
};

template <auto F, typename T>
int32_t call_int(char* buf, size_t cap, uint64_t v) {
  return F(buf, cap, static_cast<T>(v));
}

const int_family int_families[] = {
    {"int", NUMTEXT_INT_STRING_SIZE, call_int<__NCV_int_to_string, int32_t>, uint64_t(INT32_MIN)},
    {"uint", NUMTEXT_UINT_STRING_SIZE, call_int<__NCV_uint_to_string, uint32_t>, UINT32_MAX},
    {"int64", NUMTEXT_INT64_STRING_SIZE, call_int<__NCV_int64_to_string, int64_t>, uint64_t(INT64_MIN)},
    {"uint64", NUMTEXT_UINT64_STRING_SIZE, call_int<__NCV_uint64_to_string, uint64_t>, UINT64_MAX},
    {"int oct", NUMTEXT_INT_OCT_STRING_SIZE, call_int<__NCV_int_to_oct_string, int32_t>, uint64_t(INT32_MIN)},
    {"uint oct", NUMTEXT_UINT_OCT_STRING_SIZE, call_int<__NCV_uint_to_oct_string, uint32_t>, UINT32_MAX},
    {"int64 oct", NUMTEXT_INT64_OCT_STRING_SIZE, call_int<__NCV_int64_to_oct_string, int64_t>, uint64_t(INT64_MIN)},
    {"uint64 oct", NUMTEXT_UINT64_OCT_STRING_SIZE, call_int<__NCV_uint64_to_oct_string, uint64_t>, UINT64_MAX},
    {"int hex", NUMTEXT_INT_HEX_STRING_SIZE, call_int<__NCV_int_to_hex_string, int32_t>, uint64_t(INT32_MIN)},
    {"uint hex", NUMTEXT_UINT_HEX_STRING_SIZE, call_int<__NCV_uint_to_hex_string, uint32_t>, UINT32_MAX},
    {"int64 hex", NUMTEXT_INT64_HEX_STRING_SIZE, call_int<__NCV_int64_to_hex_string, int64_t>, uint64_t(INT64_MIN)},
    {"uint64 hex", NUMTEXT_UINT64_HEX_STRING_SIZE, call_int<__NCV_uint64_to_hex_string, uint64_t>, UINT64_MAX},
};

TEST(BufferSize, IntegerFamiliesHoldTheirLongestText) {
  NUMTEXT_SEED_TRACE();
  test::rng r(1);
  for (const int_family& f : int_families) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.call(nullptr, 0, f.longest) + 1, f.size);
    for (int i = 0; i < 10000; ++i) {
      uint64_t v = r.bits_of_random_length();
      if (r.chance(50)) v = 0 - v;
      ASSERT_LE(f.call(nullptr, 0, v) + 1, f.size) << v;
    }
  }
}

// The precisions the macros are checked at: negative (acts as 6), every small one, and
// some beyond the native limits, where libc prints the text.
std::vector<int> precisions() {
  std::vector<int> p = {-1, -100};
  for (int i = 0; i <= 24; ++i) p.push_back(i);
  for (int i : {30, 40, 100}) p.push_back(i);
  return p;
}

struct float_family {
  const char* name;
  int (*size)(int);                                    // the macro at a precision
  int32_t (*call)(char*, size_t, int32_t, long double);  // value narrowed to the type
  std::vector<long double> longest;                    // reach the longest text together
  int kind;                                            // 0 float, 1 double, 2 long double
};

template <auto F, typename T>
int32_t call_float(char* buf, size_t cap, int32_t p, long double v) {
  return F(buf, cap, p, static_cast<T>(v));
}

// One third of a power of ten: its digits never end in zero, so the general style
// keeps every digit of the precision.
const long double third_small = -1.0L / 3 * 1e-3L;  // -0.000333...: the fixed form
const std::vector<long double> double_longest = {-DBL_MAX, -1.0 / 3 * 1e-300, (long double)(double)third_small};
// subnormals have long expansions; one of them has no zero at any digit checked
const std::vector<long double> float_longest = {-FLT_MAX, -FLT_TRUE_MIN, -3 * FLT_TRUE_MIN, -7 * FLT_TRUE_MIN,
                                                (long double)(float)third_small};
const std::vector<long double> ld_longest = {-LDBL_MAX, -1.0L / 3 * 1e-4000L, third_small};

#define SIZE_OF(m) [](int p) { return m(p); }
const float_family float_families[] = {
    {"double g", SIZE_OF(NUMTEXT_DOUBLE_STRING_SIZE), call_float<__NCV_double_to_string, double>, double_longest, 1},
    {"double e", SIZE_OF(NUMTEXT_DOUBLE_E_STRING_SIZE), call_float<__NCV_double_to_string_e, double>, double_longest, 1},
    {"double f", SIZE_OF(NUMTEXT_DOUBLE_F_STRING_SIZE), call_float<__NCV_double_to_string_f, double>, double_longest, 1},
    {"float g", SIZE_OF(NUMTEXT_FLOAT_STRING_SIZE), call_float<__NCV_float_to_string, float>, float_longest, 0},
    {"float e", SIZE_OF(NUMTEXT_FLOAT_E_STRING_SIZE), call_float<__NCV_float_to_string_e, float>, float_longest, 0},
    {"float f", SIZE_OF(NUMTEXT_FLOAT_F_STRING_SIZE), call_float<__NCV_float_to_string_f, float>, float_longest, 0},
    {"long double g", SIZE_OF(NUMTEXT_LONG_DOUBLE_STRING_SIZE), call_float<__NCV_long_double_to_string, long double>, ld_longest, 2},
    {"long double e", SIZE_OF(NUMTEXT_LONG_DOUBLE_E_STRING_SIZE), call_float<__NCV_long_double_to_string_e, long double>, ld_longest, 2},
    {"long double f", SIZE_OF(NUMTEXT_LONG_DOUBLE_F_STRING_SIZE), call_float<__NCV_long_double_to_string_f, long double>, ld_longest, 2},
};

long double random_value(test::rng& r, int kind) {
  if (kind == 0) {
    float f;
    do {
      uint32_t b = uint32_t(r.bits());
      memcpy(&f, &b, sizeof f);
    } while (!std::isfinite(f));
    return f;
  }
  double d;
  do {
    uint64_t b = r.bits();
    memcpy(&d, &b, sizeof d);
  } while (!std::isfinite(d));
  // long double: a double's value scaled over the whole exponent range
  return kind == 1 ? d : std::ldexp((long double)d, int(r.range(0, 30000)) - 15000);
}

TEST(BufferSize, FloatingPointFamiliesHoldTheirLongestText) {
  NUMTEXT_SEED_TRACE();
  test::rng r(2);
  const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  for (const float_family& f : float_families) {
    SCOPED_TRACE(f.name);
    for (int p : precisions()) {
      SCOPED_TRACE(p);
      for (int mode : modes) {
        fesetround(mode);
        int longest = 0;
        for (long double v : f.longest) longest = std::max(longest, f.call(nullptr, 0, p, v) + 1);
        int worst = 0;
        for (uint64_t i = 0, n = test::scaled(f.kind == 2 ? 20 : 200); i < n; ++i)
          worst = std::max(worst, f.call(nullptr, 0, p, random_value(r, f.kind)) + 1);
        fesetround(FE_TONEAREST);
        EXPECT_EQ(longest, f.size(p)) << "rounding mode " << mode;
        EXPECT_LE(worst, f.size(p)) << "rounding mode " << mode;
      }
    }
  }
}

// The shortest round-trip texts: the two sizes are the longest texts of their formatters
// (17 or 9 digits with a three- or two-digit exponent), and random values and every
// power of two (each exponent) never need more.
TEST(BufferSize, ShortestFamiliesHoldTheirLongestText) {
  NUMTEXT_SEED_TRACE();
  EXPECT_EQ(__NCV_double_to_string_s(nullptr, 0, -DBL_MIN) + 1, NUMTEXT_DOUBLE_S_STRING_SIZE);
  EXPECT_EQ(__NCV_float_to_string_s(nullptr, 0, -0x1.54485ap-120f) + 1, NUMTEXT_FLOAT_S_STRING_SIZE);
  test::rng r(3);
  int worst_double = 0, worst_float = 0;
  for (uint64_t i = 0, n = test::scaled(200000); i < n; ++i) {
    double d = double(random_value(r, 1));
    float f = float(random_value(r, 0));
    worst_double = std::max(worst_double, __NCV_double_to_string_s(nullptr, 0, -std::fabs(d)) + 1);
    worst_float = std::max(worst_float, __NCV_float_to_string_s(nullptr, 0, -std::fabs(f)) + 1);
  }
  for (int e = -1074; e <= 1023; ++e)
    worst_double = std::max(worst_double, __NCV_d_to_str_s(nullptr, 0, -std::ldexp(1.0, e)) + 1);
  for (int e = -149; e <= 127; ++e)
    worst_float = std::max(worst_float, __NCV_f_to_str_s(nullptr, 0, -std::ldexp(1.0f, e)) + 1);
  EXPECT_LE(worst_double, NUMTEXT_DOUBLE_S_STRING_SIZE);
  EXPECT_LE(worst_float, NUMTEXT_FLOAT_S_STRING_SIZE);
  char buf[NUMTEXT_DOUBLE_S_STRING_SIZE];
  EXPECT_EQ(__NCV_d_to_str_s(buf, sizeof buf, -DBL_MIN) + 1, int32_t(sizeof buf));
  EXPECT_STREQ(buf, "-2.2250738585072014e-308");
}

// The sizes are constant expressions: arrays are sized with them.
TEST(BufferSize, SizesAnArray) {
  char buf[NUMTEXT_DOUBLE_E_STRING_SIZE(6)];
  static_assert(sizeof buf == sizeof "-1.797693e+308");
  char g[NUMTEXT_DOUBLE_STRING_SIZE(17)];
  EXPECT_LT(__NCV_double_to_string(g, sizeof g, 17, -1.0 / 3 * 1e-300), int32_t(sizeof g));
  EXPECT_EQ(__NCV_d_to_str_e(buf, sizeof buf, 6, -DBL_MAX) + 1, int32_t(sizeof buf));
  EXPECT_STREQ(buf, "-1.797693e+308");
}

TEST(Version, MacrosAgree) {
  EXPECT_EQ(NUMTEXT_VERSION, NUMTEXT_VERSION_MAJOR * 10000 + NUMTEXT_VERSION_MINOR * 100 + NUMTEXT_VERSION_PATCH);
  char text[32];
  snprintf(text, sizeof text, "%d.%d.%d", NUMTEXT_VERSION_MAJOR, NUMTEXT_VERSION_MINOR, NUMTEXT_VERSION_PATCH);
  EXPECT_STREQ(text, NUMTEXT_VERSION_STRING);
  EXPECT_STREQ(NUMTEXT_VERSION_STRING, NUMTEXT_PROJECT_VERSION);  // the build's version
}

}  // namespace
