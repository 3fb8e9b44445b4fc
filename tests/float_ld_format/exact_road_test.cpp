// SPDX-License-Identifier: MIT
// The exact road (every long double; doubles and floats beyond the native limits)
// against glibc's "%.*g", "%.*e" and "%.*f" in all four rounding directions: random
// bit patterns over every exponent of each type, expansions that end at or just beside
// the cut, every precision from 0 to 60, large precisions and the longest texts, every
// capacity around a text's length under both disciplines against a guard page,
// non-canonical x87 patterns, and the processor state a caller may leave behind (the
// x87 precision field, MXCSR set apart from the x87 rounding field).
#include <fenv.h>
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format_check.h"
#include "numtext.h"
#include "support/x87.h"
#include "support/random.h"

namespace {

using fmtcheck::discipline;

template <class V>
struct function {
  fmtcheck::formatter<V> f;
  discipline d;
  const char* format;  // libc's conversion
  char style;
};

const function<long double> ld_functions[] = {
    {__NCV_long_double_to_string, discipline::terminated, "%.*Lg", 'g'},
    {__NCV_long_double_to_string_e, discipline::terminated, "%.*Le", 'e'},
    {__NCV_long_double_to_string_f, discipline::terminated, "%.*Lf", 'f'},
    {__NCV_ld_to_str, discipline::copy, "%.*Lg", 'g'},
    {__NCV_ld_to_str_e, discipline::copy, "%.*Le", 'e'},
    {__NCV_ld_to_str_f, discipline::copy, "%.*Lf", 'f'},
};

const function<double> d_functions[] = {
    {__NCV_double_to_string, discipline::terminated, "%.*g", 'g'},
    {__NCV_double_to_string_e, discipline::terminated, "%.*e", 'e'},
    {__NCV_double_to_string_f, discipline::terminated, "%.*f", 'f'},
    {__NCV_d_to_str, discipline::copy, "%.*g", 'g'},
    {__NCV_d_to_str_e, discipline::copy, "%.*e", 'e'},
    {__NCV_d_to_str_f, discipline::copy, "%.*f", 'f'},
};

double from_bits(uint64_t b) {
  double v;
  memcpy(&v, &b, sizeof v);
  return v;
}

std::string describe(long double v) { return fmtcheck::libc_text("%La", v); }
std::string describe(double v) { return fmtcheck::libc_text("%a", v); }

// One function at one precision against libc under the current direction: the result
// and text at the full capacity; with `capacities`, every capacity around the length.
template <class V>
::testing::AssertionResult agrees(const function<V>& fn, int32_t precision, V v, bool capacities) {
  std::string text = fmtcheck::libc_text(fn.format, int(precision), v);
  int32_t len = int32_t(text.size());
  std::vector<size_t> caps = {text.size() + 1};
  if (capacities) caps = {0, 1, 2, text.size() - 1, text.size(), text.size() + 1, text.size() + 2, SIZE_MAX};
  for (size_t cap : caps) {
    auto r = fmtcheck::check_call(fn.f, fn.d, precision, v, text, len, cap);
    if (!r) return r << " " << fn.format << " precision " << precision << " of " << describe(v);
  }
  return ::testing::AssertionSuccess();
}

// Every function of the type in every direction.
template <class V, size_t N>
void check_all(const function<V> (&fns)[N], V v, int32_t precision, bool capacities = false) {
  for (const auto& r : fmtcheck::roundings) {
    fmtcheck::scoped_rounding mode(r.mode);
    for (const auto& fn : fns) ASSERT_TRUE(agrees(fn, precision, v, capacities)) << r.name;
  }
}

// A random double with the given exponent field (a random sign and fraction).
double double_with_field(test::rng& g, unsigned field) {
  uint64_t b = uint64_t(field) << 52 | (g.bits() >> 12) | (g.chance(50) ? uint64_t(1) << 63 : 0);
  if (field == 0 && (b & ((uint64_t(1) << 52) - 1)) == 0) b |= 1;
  return from_bits(b);
}

long double extended_with_field(test::rng& g, unsigned field) {
  uint64_t sig = g.bits_of_random_length() | (g.chance(50) ? g.bits() : 0);
  sig = field == 0 ? sig & ~(uint64_t(1) << 63) : sig | uint64_t(1) << 63;
  if (sig == 0) sig = 1;
  return test::x87_value(g.chance(50), field, sig);
}

// Every exponent field of the double, every style and direction, a random precision
// beyond the native limits (the fixed style also within them for large magnitudes).
TEST(ExactRoad, DoubleEveryExponent) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xe1);
  for (unsigned field = 0; field < 2047; ++field) {
    double v = double_with_field(g, field);
    int32_t p = int32_t(g.range(17, 60));
    check_all(d_functions, v, p, field % 64 == 0);
  }
}

// Every exponent field of the long double: a random style, direction and precision
// from 0 to 60 for each.
TEST(ExactRoad, LongDoubleEveryExponent) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xe2);
  const unsigned stride = unsigned(100 / test::scaled(100));  // every field, or a tenth under memcheck
  for (unsigned field = 0; field < 0x7fff; field += stride) {
    long double v = extended_with_field(g, field);
    const auto& fn = ld_functions[g.range(0, 5)];
    // the fixed texts of the largest magnitudes take libc milliseconds: a sample
    if (fn.style == 'f' && field > 16383 + 400 && field % 16 != 0) continue;
    const auto& r = fmtcheck::roundings[g.range(0, 3)];
    fmtcheck::scoped_rounding mode(r.mode);
    int32_t p = int32_t(g.range(0, 60));
    ASSERT_TRUE(agrees(fn, p, v, field % 512 == 0)) << r.name;
  }
}

// Every precision from 0 to 60 on values of every size.
TEST(ExactRoad, EveryPrecisionToSixty) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xe3);
  const double doubles[] = {0.0, -0.0, 1.0, 0.1, -2.5, 1e-5, 9.5, 0.95, 123456789.125, 1e22, 1e23, -1e300,
                            0x1p-1074, -DBL_MAX, DBL_MIN, 5e-324, 0.5, 1.5, 0.05, 999.9995,
                            // integers about 2^63 and 10^19, and fractions about 2^-127
                            0x1p63, -0x1.fffffffffffffp62, 0x1.fffffffffffffp63, 0x1p64, 9999999999999998976.0,
                            1e19, 0x1.8p-127, 0x1.fffffffffffffp-128, 0x1p-128};
  const long double longs[] = {0.0L, -0.0L, 1.0L, 0.1L, -2.5L, 1e-5L, 9.5L, 0.95L, 1e22L, 1e4000L, -1e-4000L,
                               test::x87_value(false, 0, 1), test::x87_value(false, 1, uint64_t(1) << 63), 0.5L, 1.5L,
                               test::x87_value(false, 16383 + 63, ~uint64_t(0)), test::x87_value(true, 16383 + 62, ~uint64_t(0)),
                               test::x87_value(false, 16383 + 63, uint64_t(1) << 63), test::x87_value(false, 16383 + 64, uint64_t(1) << 63),
                               test::x87_value(false, 16383 - 64, ~uint64_t(0)), test::x87_value(false, 16383 - 127, ~uint64_t(0) - 1),
                               test::x87_value(false, 16383 - 128, ~uint64_t(0)), 9999999999999999999.5L};
  for (int32_t p = 0; p <= 60; ++p) {
    for (double v : doubles) check_all(d_functions, v, p, p % 20 == 0);
    for (long double v : longs) check_all(ld_functions, v, p, p % 20 == 0);
    check_all(d_functions, double_with_field(g, unsigned(g.range(0, 2046))), p);
    check_all(ld_functions, extended_with_field(g, unsigned(g.range(16383 - 300, 16383 + 300))), p);
  }
}

// m x 2^-j with m odd has exactly j decimals and ends in 5: at j - 1 decimals the cut
// falls on an exact half, and the neighbouring values lie just beside it. The same
// value cut after its last significant digit but one in the exponential style.
TEST(ExactRoad, TiesAtTheCut) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xe4);
  for (int i = 0; i < int(test::scaled(300)); ++i) {
    int j = int(g.range(1, i % 3 == 0 ? 1074 : 70));
    uint64_t m = (g.bits() >> g.range(11, 63)) | 1;
    double v = ldexp(double(m), -j);
    if (v == 0 || ldexp(v, j) != double(m)) continue;  // not exact: skip
    double around[] = {v, nextafter(v, 0), nextafter(v, INFINITY)};
    std::string exact = fmtcheck::libc_text("%.*e", 1100, v);
    size_t last = exact.find_last_not_of('0', exact.find('e') - 1);
    int32_t significant = int32_t(last - 1);  // digits after the point through the last nonzero one
    for (double w : around) {
      for (const auto& r : fmtcheck::roundings) {
        fmtcheck::scoped_rounding mode(r.mode);
        for (const auto& fn : d_functions) {
          int32_t p = fn.style == 'f' ? j - 1 : fn.style == 'e' ? significant - 1 : significant;
          ASSERT_TRUE(agrees(fn, p, w, i % 50 == 0)) << r.name;
        }
      }
    }
  }
  for (int i = 0; i < int(test::scaled(200)); ++i) {
    int j = int(g.range(1, i % 4 == 0 ? 16445 : 200));
    uint64_t m = g.bits() | 1;
    unsigned field = unsigned(16383 + 63 - j);  // m x 2^-j with m's top bit set
    if (j > 16383 + 62) continue;
    long double v = test::x87_value(g.chance(50), field, m | uint64_t(1) << 63);
    long double around[] = {v, test::x87_value(v < 0, field, (m | uint64_t(1) << 63) - 1),
                            test::x87_value(v < 0, field, (m | uint64_t(1) << 63) + 1)};
    std::string exact = fmtcheck::libc_text("%.*Le", 12000, v);
    size_t last = exact.find_last_not_of('0', exact.find('e') - 1);
    int32_t significant = int32_t(last - (v < 0 ? 2 : 1));
    for (long double w : around) {
      const auto& r = fmtcheck::roundings[size_t(i) % 4];
      fmtcheck::scoped_rounding mode(r.mode);
      for (const auto& fn : ld_functions) {
        if (fn.style == 'f' && j > 2000) continue;  // libc's fixed texts of these are slow
        int32_t p = fn.style == 'f' ? j - 1 : fn.style == 'e' ? significant - 1 : significant;
        ASSERT_TRUE(agrees(fn, p, w, false)) << r.name;
      }
    }
  }
}

// In binary the digit before a final 5 is 2 or 7 once there are two decimals or more:
// ties after every other last digit come from halves (d + 0.5) and from integers
// (10 d + 5) x 10^n, cut after d.
TEST(ExactRoad, TiesAfterEveryLastDigit) {
  for (int d = 0; d <= 19; ++d) {
    for (int n : {0, 1, 5, 20}) {
      double half = d + 0.5, whole = (10.0 * d + 5) * pow(10.0, n);
      for (const auto& r : fmtcheck::roundings) {
        fmtcheck::scoped_rounding mode(r.mode);
        for (const auto& fn : d_functions) {
          int32_t p = fn.style == 'f' ? 0 : fn.style == 'e' ? (d < 10 ? 0 : 1) : (d < 10 ? 1 : 2);
          ASSERT_TRUE(agrees(fn, p, -half, false)) << r.name;
          ASSERT_TRUE(agrees(fn, p, half, false)) << r.name;
          if (fn.style != 'f') {
            ASSERT_TRUE(agrees(fn, p, whole, false)) << r.name;
          }
        }
        for (const auto& fn : ld_functions) {
          int32_t p = fn.style == 'f' ? 0 : fn.style == 'e' ? (d < 10 ? 0 : 1) : (d < 10 ? 1 : 2);
          ASSERT_TRUE(agrees(fn, p, (long double)half, false)) << r.name;
          if (fn.style != 'f') {
            ASSERT_TRUE(agrees(fn, p, -(long double)whole, false)) << r.name;
          }
        }
      }
    }
  }
}

// Large precisions, and the longest texts: every decimal of the smallest subnormals,
// the most significant digits any long double has ((2^64 - 1) x 2^-16445, 11514), and
// the integer digits of the largest values; each under every capacity around its
// length.
TEST(ExactRoad, LargePrecisionsAndLongestTexts) {
  for (int32_t p : {100, 1000, 20000}) {
    check_all(d_functions, 0x1p-1074, p, true);
    check_all(d_functions, -1.0 / 3, p, true);
    check_all(ld_functions, -0.1L, p, true);
    check_all(ld_functions, test::x87_value(false, 16383 + 200, 0xfedcba9876543211), p, p < 20000);
  }
  long double tiny = test::x87_value(false, 0, 1), most = test::x87_value(true, 1, ~uint64_t(0));
  long double largest = test::x87_value(false, 0x7ffe, ~uint64_t(0));
  for (const auto& fn : ld_functions) {
    fmtcheck::scoped_rounding mode(FE_UPWARD);
    if (fn.style == 'f') {
      EXPECT_TRUE(agrees(fn, 16445, tiny, true));
      EXPECT_TRUE(agrees(fn, 16444, tiny, false));
      EXPECT_TRUE(agrees(fn, 16445, most, false));
      EXPECT_TRUE(agrees(fn, 3, largest, true));
    } else {
      EXPECT_TRUE(agrees(fn, 16494, tiny, true));
      EXPECT_TRUE(agrees(fn, 11513, most, true));
      EXPECT_TRUE(agrees(fn, 11512, most, false));
      EXPECT_TRUE(agrees(fn, 11600, most, false));
      EXPECT_TRUE(agrees(fn, 4940, largest, false));
    }
  }
  for (const auto& fn : d_functions) {
    fmtcheck::scoped_rounding mode(FE_DOWNWARD);
    EXPECT_TRUE(agrees(fn, fn.style == 'f' ? 1074 : 766, -0x1.fffffffffffffp-1022, true));
    EXPECT_TRUE(agrees(fn, 20, -DBL_MAX, true));
  }
}

// The patterns the processor no longer makes: libc's own texts, every capacity.
TEST(ExactRoad, NonCanonicalPatterns) {
  const long double patterns[] = {
      test::x87_value(false, 0, uint64_t(1) << 63),                // pseudo-denormals
      test::x87_value(true, 0, uint64_t(1) << 63 | 0x123456789),
      test::x87_value(false, 1, 0x4000000000000000),               // unnormals
      test::x87_value(true, 16383, 0),                             // pseudo-zero
      test::x87_value(false, 0x7fff, 0),                           // pseudo-infinity
      test::x87_value(true, 0x7fff, 0x4000000000000000),           // pseudo-NaN
      test::x87_value(false, 0x7fff, uint64_t(1) << 63 | 1),       // signalling NaN
      test::x87_value(true, 0x7fff, uint64_t(3) << 62),            // quiet NaN
  };
  for (long double v : patterns)
    for (int32_t p : {-1, 0, 6, 21, 300}) check_all(ld_functions, v, p, true);
}

// The x87 precision field does not reach the texts: 24, 53 and 64 bits give glibc's
// texts.
TEST(ExactRoad, X87PrecisionFieldIgnored) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0xe5);
  uint16_t saved;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  for (uint16_t field : {0u, 2u, 3u}) {  // 24, 53 and 64 bits
    uint16_t cw = uint16_t((saved & ~0x300u) | field << 8);
    for (int i = 0; i < 40; ++i) {
      long double v = extended_with_field(g, unsigned(g.range(16383 - 100, 16383 + 100)));
      double d = double_with_field(g, unsigned(g.range(900, 1200)));
      __asm__ volatile("fldcw %0" : : "m"(cw));
      for (const auto& fn : ld_functions) EXPECT_TRUE(agrees(fn, 25, v, false)) << "x87 field " << field;
      for (const auto& fn : d_functions) EXPECT_TRUE(agrees(fn, 25, d, false)) << "x87 field " << field;
      __asm__ volatile("fldcw %0" : : "m"(saved));
    }
  }
}

// A program that sets the x87 field and MXCSR apart: the exact road follows the x87
// field, as glibc's printf does.
TEST(ExactRoad, DirectionFromTheX87Field) {
  uint16_t saved;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  for (unsigned x87 : {1u, 2u, 3u}) {  // down, up, toward zero
    uint16_t cw = uint16_t((saved & ~0xc00u) | x87 << 10);
    __asm__ volatile("fldcw %0" : : "m"(cw));  // MXCSR stays at to nearest
    for (const auto& fn : ld_functions) {
      EXPECT_TRUE(agrees(fn, 3, 1.0005L, false)) << x87;
      EXPECT_TRUE(agrees(fn, 3, -0.1L, false)) << x87;
    }
    for (const auto& fn : d_functions) EXPECT_TRUE(agrees(fn, 30, 0.1, false)) << x87;
    __asm__ volatile("fldcw %0" : : "m"(saved));
  }
  char buf[32];
  uint16_t up = uint16_t((saved & ~0xc00u) | 2u << 10);
  __asm__ volatile("fldcw %0" : : "m"(up));
  int32_t n = __NCV_long_double_to_string_f(buf, sizeof buf, 2, 0.001L);
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(n, 4);
  EXPECT_STREQ(buf, "0.01");
}

}  // namespace
