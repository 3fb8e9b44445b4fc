// SPDX-License-Identifier: MIT
// The wide road (doubles beyond the native precisions, every long double) against
// glibc's snprintf: random patterns of every exponent in the four rounding directions,
// values built exactly at and beside a tie or an exact end at the cut, the values the
// road declines (whose texts must still be glibc's), every capacity around the length
// under both disciplines against a guard page, and the x87 control word's precision
// field and a rounding field set apart from MXCSR.
#include <fenv.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "float_format/printf_oracle.h"
#include "float_format/wide_format.h"
#include "numtext.h"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using ncv::conversion;

constexpr conversion conversions[] = {conversion::general, conversion::exponential, conversion::fixed};
const char* const double_formats[] = {"%.*g", "%.*e", "%.*f"};
const char* const long_double_formats[] = {"%.*Lg", "%.*Le", "%.*Lf"};

using double_formatter = int32_t (*)(char*, size_t, int32_t, double);
using long_double_formatter = int32_t (*)(char*, size_t, int32_t, long double);
// [style][discipline: copy, terminated]
const double_formatter double_names[3][2] = {{__NCV_d_to_str, __NCV_double_to_string},
                                             {__NCV_d_to_str_e, __NCV_double_to_string_e},
                                             {__NCV_d_to_str_f, __NCV_double_to_string_f}};
const long_double_formatter long_double_names[3][2] = {{__NCV_ld_to_str, __NCV_long_double_to_string},
                                                       {__NCV_ld_to_str_e, __NCV_long_double_to_string_e},
                                                       {__NCV_ld_to_str_f, __NCV_long_double_to_string_f}};

template <class V>
struct type_of;
template <>
struct type_of<double> {
  static const char* format(int s) { return double_formats[s]; }
  static int32_t call(int s, int d, char* b, size_t n, int32_t p, double v) { return double_names[s][d](b, n, p, v); }
};
template <>
struct type_of<long double> {
  static const char* format(int s) { return long_double_formats[s]; }
  static int32_t call(int s, int d, char* b, size_t n, int32_t p, long double v) {
    return long_double_names[s][d](b, n, p, v);
  }
};

template <class V>
std::string glibc(int s, int32_t p, V v) {
  int n = snprintf(nullptr, 0, type_of<V>::format(s), int(p), v);
  std::string t(size_t(n) + 1, '\0');
  snprintf(t.data(), t.size(), type_of<V>::format(s), int(p), v);
  t.resize(size_t(n));
  return t;
}

long double x87(uint16_t sign_exponent, uint64_t significand) {
  long double v = 0;
  memcpy(&v, &significand, 8);
  memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, 2);
  return v;
}

template <class V>
std::string describe(int s, int32_t p, V v) {
  char b[160];
  snprintf(b, sizeof b, "%s precision %d of %La (%s)", type_of<V>::format(s), int(p), (long double)v,
           test::direction_name(fegetround()));
  return b;
}

// The road's own answer: its text, or declined, in which case it wrote nothing (the
// slow road then writes under the discipline).
template <class V>
bool wide_text(int s, int32_t p, V v, std::string& text) {
  char b[256];
  memset(b, 0x5a, sizeof b);
  int32_t n = ncv::wide_format<ncv::discipline::terminated>(b, sizeof b, conversions[s], p, ncv::wide_value_of(v));
  if (n == ncv::wide_declined) {
    for (char c : b)
      if (c != 0x5a) {
        ADD_FAILURE() << describe(s, p, v) << ": declined after writing to the buffer";
        break;
      }
    return false;
  }
  text.assign(b, size_t(n));
  return true;
}

struct tally {
  uint64_t calls = 0, declined = 0, failures = 0;
};

// One value: the road (when it takes the value) and both exported names, large
// capacity, give glibc's text and length.
template <class V>
void check(int s, int32_t p, V v, tally& t) {
  std::string want = glibc(s, p, v), got;
  ++t.calls;
  if (!wide_text(s, p, v, got))
    t.declined += s != 2;  // the fixed style's digits exceed the bound for most random values
  else if (got != want && t.failures++ < 10)
    ADD_FAILURE() << describe(s, p, v) << ": the road gives \"" << got << "\", glibc \"" << want << "\"";
  std::vector<char> b(want.size() + 16);
  for (int d = 0; d < 2; ++d) {
    int32_t n = type_of<V>::call(s, d, b.data(), b.size(), p, v);
    std::string text(b.data(), size_t(n >= 0 && size_t(n) < b.size() ? n : 0));
    if ((n != int32_t(want.size()) || text != want || b[size_t(n)] != '\0') && t.failures++ < 10)
      ADD_FAILURE() << describe(s, p, v) << (d ? " terminated" : " copy") << ": \"" << text << "\", glibc \""
                    << want << "\"";
  }
}

// A precision the road takes for style s (the fixed style's digits are bounded by the
// value too).
int32_t road_precision(test::rng& r, int s) {
  switch (s) {
    case 0: return int32_t(r.range(0, ncv::wide_max_digits));
    case 1: return int32_t(r.range(0, ncv::wide_max_digits - 1));
    default: return int32_t(r.range(0, ncv::wide_fixed_max_decimals));
  }
}

uint64_t scaled(uint64_t n) { return test::scaled(n * NUMTEXT_SWEEP_SCALE); }

TEST(WideFormat, RandomDoublesOfEveryExponent) {
  NUMTEXT_SEED_TRACE();
  test::rng r(1);
  tally t;
  uint64_t per_exponent = scaled(2);
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (uint64_t field = 0; field < 2047; ++field)
      for (uint64_t i = 0; i < per_exponent; ++i) {
        double v = oracle::from_bits((r.bits() & 0x800fffffffffffff) | field << 52);
        for (int s = 0; s < 3; ++s) check(s, road_precision(r, s), v, t);
        check(0, int32_t(r.range(19, 34)), v, t);
      }
  }
  EXPECT_EQ(t.failures, 0u);
  EXPECT_LT(t.declined, 1 + t.calls / 2000);
}

TEST(WideFormat, RandomLongDoublesOfEveryExponent) {
  NUMTEXT_SEED_TRACE();
  test::rng r(2);
  tally t;
  uint64_t count = scaled(3000);
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (uint64_t i = 0; i < count; ++i) {
      // every exponent field by turns, subnormals (field 0, integer bit clear) among them
      uint16_t field = uint16_t(i % 8 == 0 ? r.range(0, 0x7ffe) : 16383 - 70 + r.range(0, 140));
      if (i % 64 == 1) field = uint16_t(r.range(0, 3));
      uint64_t m = r.bits_of_random_length() | (r.chance(50) ? r.bits() : 0);
      m = field == 0 ? m >> 1 : m | ncv::integer_bit;
      long double v = x87(uint16_t(field | (r.chance(50) ? 0x8000 : 0)), m);
      for (int s = 0; s < 3; ++s) check(s, road_precision(r, s), v, t);
      check(0, 21, v, t);
      check(1, 6, v, t);
    }
  }
  EXPECT_EQ(t.failures, 0u);
  EXPECT_LT(t.declined, 1 + t.calls / 2000);
}

// Values from 1e-10 to 1e10, where the fixed style's digits fit the road.
TEST(WideFormat, FixedStyleOfModerateValues) {
  NUMTEXT_SEED_TRACE();
  test::rng r(3);
  tally t;
  uint64_t declined = 0;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (uint64_t i = 0; i < scaled(3000); ++i) {
      long double v = ldexpl((long double)(r.bits() | ncv::integer_bit) * 0x1p-63L, int(r.range(0, 66)) - 33);
      if (r.chance(50)) v = -v;
      int32_t p = int32_t(r.range(0, 20));
      check(2, p, v, t);
      check(2, p, double(v), t);
      std::string text;
      declined += !wide_text(2, p, v, text) + !wide_text(2, p, double(v), text);
    }
  }
  EXPECT_EQ(t.failures, 0u);
  EXPECT_EQ(declined, 0u);
}

// The significant digits of the exact expansion of v (at most 60 here).
int exact_digits(long double v) {
  char b[128];
  snprintf(b, sizeof b, "%.70Le", fabsl(v));
  int last = 0;
  for (int i = 0; b[i] != 'e'; ++i)
    if (b[i] >= '1' && b[i] <= '9') last = i;
  int count = 0;
  for (int i = 0; i <= last; ++i) count += b[i] >= '0' && b[i] <= '9';
  return count;
}

// u 2^-a with u odd ends in the digit 5 at its a-th decimal: cut one digit earlier it is
// an exact tie, cut at its end it is exact; the neighbours lie just beside. Both in the
// exact scaling (small magnitudes) and in the rounded one (u near 2^64, or a large).
template <class V>
void ties_and_ends(test::rng& r, tally& t, int bits) {
  for (uint64_t i = 0; i < scaled(400); ++i) {
    uint64_t u = (r.bits() >> (64 - r.range(1, bits))) | 1;
    int a = int(r.range(0, 60));
    V v = V(ldexpl((long double)u, -a));
    if (r.chance(25)) v = V(ldexpl((long double)u, int(r.range(0, 60))));  // an integer
    if (r.chance(50)) v = -v;
    int digits = exact_digits((long double)v);
    if (digits < 2 || digits > ncv::wide_max_digits + 1) continue;
    V beside[] = {v, std::nextafter(v, V(0)), std::nextafter(v, 2 * v)};
    for (V w : beside)
      for (int32_t n : {digits - 1, digits}) {
        if (n < 1 || n > ncv::wide_max_digits) continue;
        check(0, n, w, t);
        check(1, n - 1, w, t);
        int32_t decimals = n - 1 - int32_t(floorl(log10l(fabsl((long double)v))));
        if (decimals >= 0 && decimals <= ncv::wide_fixed_max_decimals) check(2, decimals, w, t);
      }
  }
}

TEST(WideFormat, TiesAndExactEndsAtTheCut) {
  NUMTEXT_SEED_TRACE();
  test::rng r(4);
  tally t;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    ties_and_ends<double>(r, t, 53);
    ties_and_ends<long double>(r, t, 64);
  }
  EXPECT_EQ(t.failures, 0u);
  // exact ends and ties are decided exactly; only the neighbours may be declined
  EXPECT_LT(t.declined, t.calls / 10);
  printf("ties: declined %llu of %llu\n", (unsigned long long)t.declined, (unsigned long long)t.calls);
}

// The edges of the scale formed by shifts (B(0) = 2^127: 0 <= s = 17 - k0 < 28, |x|
// from 10^-10 to 10^18) and of the products beside it (s = -1, s = 28), every
// significand class; and the fixed style around its early decline, where the digits
// from 10^k0 on, k0 + p + 1, reach the road's bound.
TEST(WideFormat, EdgesOfTheShiftedScaleAndOfTheEarlyFixedDecline) {
  NUMTEXT_SEED_TRACE();
  test::rng r(9);
  tally t;
  const int edges[][2] = {{-37, -30}, {53, 63}};  // k0 = -12 .. -10 and 16 .. 18
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (const auto& edge : edges)
      for (int e = edge[0]; e <= edge[1]; ++e)
        for (int i = 0; i < 24; ++i) {
          uint64_t m = i == 0 ? ncv::integer_bit : i == 1 ? ~uint64_t(0) : r.bits() | ncv::integer_bit;
          long double v = x87(uint16_t((16383 + e) | (r.chance(50) ? 0x8000 : 0)), m);
          for (int s = 0; s < 3; ++s) check(s, road_precision(r, s), v, t);
          check(0, 21, v, t);
          check(1, 6, v, t);
          check(2, 3, v, t);
        }
    for (int32_t p : {0, 1, 6, 10, 16, 20, 30}) {
      for (int x = 31 - p; x <= 36 - p; ++x) {
        long double v = powl(10.0L, x);
        for (long double w : {v, nextafterl(v, 0), nextafterl(v, 2 * v), -v}) {
          check(2, p, w, t);
          check(2, p, double(w), t);
        }
      }
    }
  }
  EXPECT_EQ(t.failures, 0u);
}

// The sign and exponent word is read alone: the six bytes after the value in the
// caller's argument slot (which a value stored by fstpt leaves as they were) play no
// part. A long double whose padding bytes are set is copied to the slot whole when the
// compiler copies it by integer moves, as an optimising build does here.
TEST(WideFormat, ArgumentPaddingIsNotRead) {
  test::rng r(10);
  for (int i = 0; i < 200; ++i) {
    long double v = x87(uint16_t(r.range(0, 0xfffe)), r.bits() | ncv::integer_bit);
    for (int s = 0; s < 3; ++s)
      for (int d = 0; d < 2; ++d) {
        int32_t p = s == 2 ? int32_t(r.range(0, 12)) : int32_t(r.range(0, 30));
        std::string want = glibc(s, p, v);
        if (want.size() > 200) continue;
        unsigned char bytes[sizeof(long double)];
        memcpy(bytes, &v, 10);
        uint64_t junk = r.bits() | 0x8080;  // the places of the sign bit and an exponent bit set
        memcpy(bytes + 10, &junk, 6);
        long double padded;
        memcpy(&padded, bytes, sizeof padded);
        char b[256];
        int32_t n = long_double_names[s][d](b, sizeof b, p, padded);
        ASSERT_EQ(std::string(b, size_t(n >= 0 && n < 256 ? n : 0)), want) << describe(s, p, v);
      }
  }
}

// The values the road declines: at the edge of its bound, where the most digits leave
// the widest windows. Each decline must still print glibc's text; and declines are rare.
TEST(WideFormat, DeclinedValuesStillPrintGlibcsText) {
  NUMTEXT_SEED_TRACE();
  test::rng r(5);
  tally t;
  uint64_t tries = scaled(60000);
  for (uint64_t i = 0; i < tries; ++i) {
    long double v = x87(uint16_t(16383 - 200 + r.range(0, 400)), r.bits() | ncv::integer_bit);
    check(1, ncv::wide_max_digits - 1, v, t);
    if (i % 4 == 0) check(0, ncv::wide_max_digits, double(v), t);
  }
  EXPECT_EQ(t.failures, 0u);
  // 1.5 10^16 / 2^64 of the inputs is about 8 10^-4 (obligation 5); at least a few are seen
  EXPECT_GT(t.declined, 0u);
  EXPECT_LT(t.declined, 1 + t.calls / 500);
  printf("declined %llu of %llu at %d digits\n", (unsigned long long)t.declined, (unsigned long long)t.calls,
         int(ncv::wide_max_digits));
}

TEST(WideFormat, DeclinesAreRareAtUsualPrecisions) {
  NUMTEXT_SEED_TRACE();
  test::rng r(6);
  uint64_t declined = 0, calls = 0;
  for (uint64_t i = 0; i < scaled(20000); ++i) {
    long double v = x87(uint16_t(r.range(1, 0x7ffe)), r.bits() | ncv::integer_bit);
    double d = oracle::from_bits(r.bits() & 0x7fefffffffffffff);
    std::string text;
    declined += !wide_text(0, 21, v, text) + !wide_text(1, 6, v, text) + !wide_text(0, 30, d, text) +
                !wide_text(1, 20, d, text);
    calls += 4;
  }
  // the windows at 30 digits cover about 10^-7 of the inputs, fewer digits far less
  EXPECT_LE(declined, 1u) << "of " << calls;
}

// Special values, and the x87 patterns the road leaves to libc.
TEST(WideFormat, SpecialValuesAndNonCanonicalPatterns) {
  const long double patterns[] = {
      0.0L, -0.0L, __builtin_infl(), -__builtin_infl(), __builtin_nanl(""), -__builtin_nanl(""),
      x87(0x7fff, 0xc000000000000001),  // signalling-like NaN with a payload
      x87(0x0000, 0x8000000000000001),  // pseudo-denormal
      x87(0x3fff, 0x4000000000000000),  // unnormal
      x87(0x7fff, 0x0000000000000000),  // pseudo-infinity
      x87(0x7fff, 0x4000000000000000),  // pseudo-NaN
      x87(0x0000, 0x0000000000000001),  // the smallest subnormal
      x87(0x7ffe, 0xffffffffffffffff),  // the largest finite
  };
  tally t;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (long double v : patterns)
      for (int s = 0; s < 3; ++s)
        for (int32_t p : {-1, 0, 1, 21, 33}) {
          check(s, p, v, t);
          if (s == 0 || (memcmp(&v, &patterns[7], 10) && memcmp(&v, &patterns[8], 10))) check(s, p, double(v), t);
        }
  }
  EXPECT_EQ(t.failures, 0u);
  // read where they lie (a copy through the x87 unit may change such a pattern)
  const uint16_t others[][2] = {{0x0000, 0x8000}, {0x3fff, 0x4000}, {0x7fff, 0x0000}, {0x7fff, 0x4000}};
  for (const auto& o : others) {
    long double v;
    const uint64_t significand = uint64_t(o[1]) << 48 | (o[0] == 0 ? 1 : 0);
    memset(&v, 0, sizeof v);
    memcpy(&v, &significand, 8);
    memcpy(reinterpret_cast<char*>(&v) + 8, &o[0], 2);
    EXPECT_EQ(ncv::wide_value_at(&v).kind, ncv::wide_value::other) << std::hex << o[0] << " " << significand;
  }
}

// Every capacity around the length, both disciplines, the buffer ending at a guard page.
template <class V>
void check_capacities(int s, int32_t p, V v, tally& t) {
  static test::guarded_region region;
  std::string want = glibc(s, p, v);
  if (want.size() > 120) return;  // the slow road's long texts: tested in tests/float_ld_format
  for (int d = 0; d < 2; ++d)
    for (size_t cap = 0; cap <= want.size() + 2; ++cap) {
      char* buf = region.tail(cap);
      memset(buf, 0x5a, cap);
      int32_t n = type_of<V>::call(s, d, buf, cap, p, v);
      std::string expect = oracle::expected_bytes(want, cap, d == 0);
      bool rest_kept = true;
      for (size_t i = expect.size(); i < cap; ++i) rest_kept &= buf[i] == 0x5a;
      if ((n != int32_t(want.size()) || std::string(buf, expect.size()) != expect || !rest_kept) && t.failures++ < 10)
        ADD_FAILURE() << describe(s, p, v) << (d ? " terminated" : " copy") << " capacity " << cap;
    }
}

TEST(WideFormat, EveryCapacityAgainstAGuardPage) {
  NUMTEXT_SEED_TRACE();
  test::rng r(7);
  tally t;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (int i = 0; i < 40; ++i) {
      long double v = x87(uint16_t(r.range(0, 0xfffe)), r.bits() | ncv::integer_bit);
      double d = oracle::from_bits(r.bits() & 0xffefffffffffffff);
      for (int s = 0; s < 3; ++s) {
        check_capacities(s, road_precision(r, s), v, t);
        check_capacities(s, road_precision(r, s), d, t);
      }
      check_capacities(2, int32_t(r.range(0, 20)), ldexpl(v, -(v != 0 ? ilogbl(v) : 0) + int(r.range(0, 40)) - 20), t);
    }
  }
  EXPECT_EQ(t.failures, 0u);
}

NCV_ALWAYS_INLINE uint16_t x87_control() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
NCV_ALWAYS_INLINE void set_x87_control(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// The texts do not depend on the x87 precision field, and follow the x87 rounding field
// (as glibc's print does) when a program sets it apart from MXCSR's.
TEST(WideFormat, X87ControlWord) {
  NUMTEXT_SEED_TRACE();
  test::rng r(8);
  uint16_t saved = x87_control();
  tally t;
  for (uint64_t i = 0; i < scaled(150); ++i) {
    long double v = x87(uint16_t(r.range(16383 - 300, 16383 + 300) | (r.chance(50) ? 0x8000 : 0)),
                        r.bits() | ncv::integer_bit);
    double d = oracle::from_bits(r.bits() & 0xffefffffffffffff);
    for (uint16_t precision : {0u, 2u, 3u})  // 24, 53, 64 bits
      for (uint16_t direction = 0; direction < 4; ++direction) {
        set_x87_control(uint16_t((saved & ~0x0f00) | precision << 8 | direction << 10));
        for (int s = 0; s < 3; ++s) check(s, road_precision(r, s), v, t);
        // the double precisions beyond the native ones (which follow MXCSR)
        check(0, int32_t(r.range(19, 34)), d, t);
        check(1, int32_t(r.range(18, 33)), d, t);
        check(2, int32_t(r.range(7, 30)), d, t);
        set_x87_control(saved);
      }
  }
  set_x87_control(saved);
  EXPECT_EQ(t.failures, 0u);
}

}  // namespace
