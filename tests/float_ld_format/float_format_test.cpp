// SPDX-License-Identifier: MIT
// The six float formatters against glibc's snprintf of the value widened to double:
// listed cases with their texts, a table of values under every precision of the native
// and delegated paths, every rounding direction and every capacity of interest, and a
// sample of the whole float space.
#include <fenv.h>
#include <float.h>
#include <math.h>
#include <string.h>
#include <xmmintrin.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "float_sweep.h"
#include "format_check.h"
#include "numtext.h"
#include "support/random.h"

namespace {

using fmtcheck::discipline;
using floatsweep::style;

// Drives six formatters from one table that pairs each function with its buffer discipline and
// printf style, so the same loops serve them all. Table and random values go through
// check_value_against_glibc, which has glibc print the value and calls the formatter under the
// same rounding direction. The listed cases compare with literal texts instead and so do not lean
// on glibc's output. The sample test hands bit patterns to the threaded sweep and then checks its
// failure and check counts.
struct float_function {
  fmtcheck::formatter<float> f;
  discipline d;
  style s;
  const char* name;
};

const float_function float_functions[] = {
    {__NCV_float_to_string, discipline::terminated, style::general, "__NCV_float_to_string"},
    {__NCV_float_to_string_e, discipline::terminated, style::exponential, "__NCV_float_to_string_e"},
    {__NCV_float_to_string_f, discipline::terminated, style::fixed, "__NCV_float_to_string_f"},
    {__NCV_f_to_str, discipline::copy, style::general, "__NCV_f_to_str"},
    {__NCV_f_to_str_e, discipline::copy, style::exponential, "__NCV_f_to_str_e"},
    {__NCV_f_to_str_f, discipline::copy, style::fixed, "__NCV_f_to_str_f"},
};

// The precision travels through the "*" argument, so one format per style serves each precision.
// printf takes a negative one as if it were omitted, which means six.
const char* format_of(style s) { return s == style::general ? "%.*g" : s == style::exponential ? "%.*e" : "%.*f"; }

// memcpy moves the bits unchanged without breaking aliasing rules, so denormals and NaN payloads
// can be written down exactly: from_bits(1) is the smallest denormal.
float from_bits(uint32_t b) {
  float v;
  memcpy(&v, &b, 4);
  return v;
}

uint32_t to_bits(float v) {
  uint32_t b;
  memcpy(&b, &v, 4);
  return b;
}

// The largest float below 1e-23 (about 9.9999999982e-24).
float just_below_1e_23() {
  // The literal may round to either side of 1e-23, so it is compared as a double and stepped
  // towards zero until it lies strictly below.
  float v = 1e-23f;
  while (double(v) >= 1e-23) v = nextafterf(v, 0.0f);
  return v;
}

// Every precision the table runs through for a style: the native ones, the first
// delegated ones and some far beyond.
std::vector<int32_t> precisions_of(style s) {
  // -1 and -20 both ask for the default of six digits, so two different negative values must give
  // the same text.
  switch (s) {
    case style::general: return {-1, -20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 40};
    case style::exponential: return {-1, -20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 40};
    default: return {-1, -20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 40};
  }
}

void check_value_against_glibc(float v) {
  for (const auto& r : fmtcheck::roundings) {
    // The guard has to enclose both the glibc call and the formatter calls: the two texts agree
    // only when rounded in the same direction.
    fmtcheck::scoped_rounding mode(r.mode);
    for (const auto& fn : float_functions) {
      for (int32_t p : precisions_of(fn.s)) {
        std::string text = fmtcheck::libc_text(format_of(fn.s), int(p), double(v));
        // A failed ASSERT returns from this function alone. The first mismatch ends the work on
        // this value, while the calling loops go on to the next one.
        ASSERT_TRUE(fmtcheck::check_capacities(fn.f, fn.d, p, v, text, int32_t(text.size())))
            << fn.name << " precision " << p << " value " << fmtcheck::libc_text("%a", double(v)) << " (bits 0x"
            << std::hex << to_bits(v) << std::dec << ") rounding " << r.name;
      }
    }
  }
}

struct listed_case {
  style s;
  int32_t precision;
  float value;
  int rounding;
  const char* text;
};

TEST(FloatFormat, ListedCases) {
  const float below = just_below_1e_23();
  const float tiny = from_bits(1);
  // 1000000.125 is exact in a float, so nine digits leave a true tie: to nearest keeps the even
  // "1000000.12", upward gives "1000000.13". The value just below 1e-23 tests the carry: two
  // digits to nearest turn 9.99... into "1e-23", toward zero leaves "9.9e-24".
  const listed_case cases[] = {
      {style::general, 9, 0.1f, FE_TONEAREST, "0.100000001"},
      {style::general, 10, 0.1f, FE_TONEAREST, "0.1000000015"},
      {style::general, 8, 1000000.125f, FE_TONEAREST, "1000000.1"},
      {style::general, 9, 1000000.125f, FE_TONEAREST, "1000000.12"},
      {style::general, 9, 1000000.125f, FE_UPWARD, "1000000.13"},
      {style::general, 9, 1000000.125f, FE_TOWARDZERO, "1000000.12"},
      {style::general, 9, -1000000.125f, FE_DOWNWARD, "-1000000.13"},
      {style::general, 9, FLT_MAX, FE_TONEAREST, "3.40282347e+38"},
      {style::general, 6, tiny, FE_TONEAREST, "1.4013e-45"},
      {style::exponential, 6, tiny, FE_TONEAREST, "1.401298e-45"},
      {style::general, 2, below, FE_TONEAREST, "1e-23"},
      {style::general, 2, below, FE_TOWARDZERO, "9.9e-24"},
      {style::exponential, 1, below, FE_TOWARDZERO, "9.9e-24"},
      {style::general, 9, below, FE_TOWARDZERO, "9.99999999e-24"},
      {style::exponential, 0, below, FE_TOWARDZERO, "9e-24"},
      {style::exponential, 8, below, FE_TONEAREST, "1.00000000e-23"},
      {style::exponential, 8, below, FE_DOWNWARD, "9.99999999e-24"},
      {style::exponential, 8, -below, FE_UPWARD, "-9.99999999e-24"},
      {style::fixed, 0, 0.5f, FE_TONEAREST, "0"},
      {style::fixed, 0, 1.5f, FE_TONEAREST, "2"},
      {style::fixed, 0, 2.5f, FE_TONEAREST, "2"},
      {style::fixed, 6, 1e12f, FE_TONEAREST, "999999995904.000000"},
      {style::general, 6, -0.0f, FE_TONEAREST, "-0"},
      {style::exponential, 6, -0.0f, FE_TONEAREST, "-0.000000e+00"},
      {style::fixed, 6, -0.0f, FE_TONEAREST, "-0.000000"},
      {style::exponential, 0, 0.0f, FE_TONEAREST, "0e+00"},
      {style::general, 1, 2.5f, FE_TONEAREST, "2"},
      {style::general, 2, 0.125f, FE_TONEAREST, "0.12"},
      {style::general, 2, 0.125f, FE_UPWARD, "0.13"},
      {style::general, 2, -0.125f, FE_UPWARD, "-0.12"},
      {style::general, 2, -0.125f, FE_DOWNWARD, "-0.13"},
      {style::exponential, 1, 9.96f, FE_TONEAREST, "1.0e+01"},
      {style::exponential, 8, 16777216.0f, FE_TONEAREST, "1.67772160e+07"},
      {style::general, 6, 0.5f, FE_UPWARD, "0.5"},
      {style::general, -1, 1234567.0f, FE_TONEAREST, "1.23457e+06"},
      {style::general, 0, 123456.0f, FE_TONEAREST, "1e+05"},
      {style::general, 6, __builtin_nanf(""), FE_TONEAREST, "nan"},
      {style::general, 6, -__builtin_nanf(""), FE_TONEAREST, "-nan"},
      {style::exponential, 3, -__builtin_inff(), FE_TONEAREST, "-inf"},
      {style::fixed, 3, __builtin_inff(), FE_TONEAREST, "inf"},
  };
  for (const auto& c : cases) {
    fmtcheck::scoped_rounding mode(c.rounding);
    for (const auto& fn : float_functions) {
      // Each case runs through both functions of its style, terminated and copy, which must agree
      // because the buffer has room to spare.
      if (fn.s != c.s) continue;
      char buf[64];
      // The fill leaves no zero byte behind, so the string comparison passes only if the formatter
      // ended the text itself.
      memset(buf, '#', sizeof buf);
      EXPECT_EQ(fn.f(buf, sizeof buf, c.precision, c.value), int32_t(strlen(c.text)))
          << fn.name << " precision " << c.precision << " expecting " << c.text;
      EXPECT_STREQ(buf, c.text) << fn.name << " precision " << c.precision;
    }
  }
}

TEST(FloatFormat, TableAgainstGlibc) {
  // Several entries sit beside a boundary: from_bits(0x007fffff) is the largest denormal and
  // FLT_MIN the next float up, while 16777216 is 2^24, where the spacing of floats grows from 1 to
  // 2.
  const float values[] = {
      0.1f, 1000000.125f, FLT_MAX, -FLT_MAX, from_bits(1), just_below_1e_23(), nextafterf(1e-23f, 1.0f),
      FLT_MIN, from_bits(0x007fffff), 0.5f, 1.5f, 2.5f, 0.125f, -0.125f, 1.0f, 16777216.0f, 16777215.0f, 9.9999996f,
      1e-4f, 1e-5f, 123456.0f, 1234567.0f, 1e12f, nextafterf(1e12f, 0.0f), 1e11f, 999999.94f, 9.5f, 0.96f, 0.005f,
      1e-10f, 0.0009765625f, 8388608.5f, 4294967296.0f, 1e38f, 9.99999944e-39f, 3.14159265f, -2.71828183f,
      0.0f, -0.0f, __builtin_nanf(""), -__builtin_nanf(""), from_bits(0x7fc00001), __builtin_inff(),
      -__builtin_inff()};
  for (float v : values) check_value_against_glibc(v);
}

// The fixed style's edges: integers from 10^8 on (printed as digits and zeros, 16 digits
// at most by stores, 17 and 18 below the bounds of precisions 1 and 0), the shifts that
// scale a value to units of the last decimal (s = 1, 44, 45, 63 and beyond), exact
// halves at a precision, and carries into a new integer digit.
TEST(FloatFormat, FixedRoadEdgesAgainstGlibc) {
  const float values[] = {
      1e8f, nextafterf(1e8f, 0.0f), 123456789.0f, 1e15f, nextafterf(1e16f, 0.0f), 1e16f, nextafterf(1e17f, 0.0f),
      1e17f, nextafterf(1e18f, 0.0f), 1e18f, 8388607.5f, 16777215.0f, 0.0625f, 0.0078125f, 0.3125f, 1.25f,
      from_bits(0x35800000), from_bits(0x35000001), from_bits(0x34ffffff), from_bits(0x2a000000), from_bits(0x29ffffff),
      from_bits(0x00800000), 9.9999995f, 99999.996f, 9999999.0f, 999999.9375f, 0.0049999999f, 0.0050000004f,
      0.00049999997f, 0.0005f, 4999999.5f, -4999999.5f, 12345.678f, -0.015625f};
  for (float v : values) check_value_against_glibc(v);
}

// A caller running with denormals-are-zero (and flush-to-zero) in MXCSR: the fixed style
// reads a subnormal from its pattern, as the general and exponential styles do, so the
// text is that of its value.
TEST(FloatFormat, FixedSubnormalsUnderDenormalsAreZero) {
  const float tiny = from_bits(1);
  const unsigned saved = _mm_getcsr();
  struct expected {
    float v;
    int rounding;
    const char* text;
  };
  const expected cases[] = {
      {tiny, FE_UPWARD, "0.000001"},   {-tiny, FE_DOWNWARD, "-0.000001"}, {tiny, FE_TONEAREST, "0.000000"},
      {from_bits(0x007fffff), FE_UPWARD, "0.000001"}, {-tiny, FE_UPWARD, "-0.000000"},
  };
  for (const auto& c : cases) {
    fmtcheck::scoped_rounding mode(c.rounding);
    _mm_setcsr(_mm_getcsr() | 0x8040);  // DAZ and FTZ
    char t[64], s[64];
    int32_t lt = __NCV_float_to_string_f(t, sizeof t, 6, c.v);
    int32_t ls = __NCV_f_to_str_f(s, sizeof s, 6, c.v);
    _mm_setcsr((_mm_getcsr() & ~0x8040u) | (saved & 0x8040u));
    EXPECT_EQ(lt, int32_t(strlen(c.text)));
    EXPECT_STREQ(t, c.text);
    EXPECT_EQ(ls, int32_t(strlen(c.text)));
    EXPECT_STREQ(s, c.text);
  }
}

TEST(FloatFormat, RandomValuesAgainstGlibc) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xf1);
  // Even indices use the pattern as drawn, so denormals, infinities and NaNs can turn up. Odd ones
  // get an exponent field from 0x5a to 0xa5, which is 2^-37 to 2^38.
  for (int i = 0; i < 120; ++i) {
    uint32_t bits = uint32_t(g.bits());
    if (i % 2) bits = (bits & 0x80ffffffu) | uint32_t(g.range(0x5a, 0xa5)) << 23;  // near 1
    check_value_against_glibc(from_bits(bits));
  }
}

// splitmix64: the sample's patterns, a pure function of the seed and the index.
uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// A quarter uniform patterns, a quarter near 1, a quarter short significands (exact
// ties at few digits are common there) and a quarter within a few units of the last
// place of a power of ten.
uint32_t sample_pattern(uint64_t i) {
  uint64_t h = mix(test::seed() ^ mix(i));
  uint32_t sign = uint32_t(h >> 63) << 31;
  switch (i % 4) {
    case 0: return uint32_t(h);
    // The exponent field runs from 0x60 to 0x9f, so magnitudes start at 2^-31 and stay below 2^33.
    case 1: return sign | (uint32_t(h) & 0x7fffff) | uint32_t(0x60 + (h >> 32) % 0x40) << 23;
    case 2: {
      unsigned bits = 1 + unsigned(h >> 8) % 14;
      // Setting the lowest bit keeps m odd and nonzero. With at most 14 bits it fits a float
      // exactly, and scaling by 2^-40 to 2^39 does not round it. For example m = 1 scaled by 2^-3
      // is 0.125, a tie at two digits.
      double m = double(((h >> 20) & ((1ull << bits) - 1)) | 1);
      float v = float(ldexp(m, int((h >> 40) % 80) - 40));
      return sign | to_bits(v);
    }
    default: {
      int e = int((h >> 8) % 84) - 45;
      float v = float(pow(10.0, e));
      // Adjacent positive floats have adjacent bit patterns, so adding to the pattern moves by
      // whole units in the last place, across a change of exponent too.
      return sign | (to_bits(v) + uint32_t(int32_t((h >> 32) % 7) - 3));
    }
  }
}

TEST(FloatFormat, SampleOfTheFloatSpace) {
  NUMTEXT_SEED_TRACE();
  std::vector<floatsweep::conversion> conversions;
  for (const auto& r : fmtcheck::roundings) {
    floatsweep::add_range(conversions, style::general, -1, 10, r.mode);
    floatsweep::add_range(conversions, style::exponential, -1, 9, r.mode);
    floatsweep::add_range(conversions, style::fixed, -1, 7, r.mode);
  }
  // The defaults neither mirror signs nor derive texts, so each expected text here comes straight
  // from glibc.
  floatsweep::options opt;
  auto o = floatsweep::run(1 << 16, sample_pattern, conversions, opt);
  for (const auto& e : o.examples) ADD_FAILURE() << e;
  EXPECT_EQ(o.failures, 0u);
  // Without mirroring, each pattern counts once per conversion. A smaller total would mean that
  // work was dropped, which a failure count of zero alone would not show.
  EXPECT_EQ(o.checks, o.patterns * conversions.size());
}

}  // namespace
