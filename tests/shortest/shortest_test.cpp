// SPDX-License-Identifier: MIT
// The four shortest formatters against std::to_chars: random bit patterns and values
// of common shapes, the structured sets where the digits or the layout are decided at
// a boundary, every capacity against a guard page, in all four rounding directions.
#include <fenv.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <vector>

#include "shortest/shortest_check.h"
#include "support/guard.h"
#include "support/random.h"

namespace {

using test::rounding_directions;
using test::shortest_mismatch;
using test::to_chars_text;

template <class T>
using bits_of = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

template <class T>
T from_bits(bits_of<T> b) {
  return __builtin_bit_cast(T, b);
}

// Every value checked in every rounding direction against the round-to-nearest
// oracle; at most a few failures reported.
template <class T>
void check_all(const std::vector<T>& values) {
  std::vector<std::string> expected;
  expected.reserve(values.size());
  for (T v : values) expected.push_back(to_chars_text(v));
  int failures = 0;
  for (int mode : rounding_directions) {
    fesetround(mode);
    for (size_t i = 0; i < values.size() && failures < 10; ++i) {
      std::string m = shortest_mismatch(values[i], expected[i]);
      if (!m.empty()) {
        ++failures;
        ADD_FAILURE() << "value " << std::hexfloat << values[i] << " rounding " << mode << ": " << m;
      }
    }
    fesetround(FE_TONEAREST);
  }
}

template <class T>
std::vector<T> with_negatives(std::vector<T> v) {
  size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

template <class T>
class ShortestFormat : public ::testing::Test {};
using value_types = ::testing::Types<double, float>;
TYPED_TEST_SUITE(ShortestFormat, value_types);

TYPED_TEST(ShortestFormat, SpecialValuesAndStatedTexts) {
  using T = TypeParam;
  using lim = std::numeric_limits<T>;
  std::vector<T> v = {T(0), -T(0), lim::infinity(), -lim::infinity(), lim::quiet_NaN(), -lim::quiet_NaN(),
                      lim::signaling_NaN(), lim::max(), lim::min(), lim::denorm_min(), lim::epsilon(),
                      T(1), T(0.1), T(1e-5), T(1e-4), T(0.001), T(123.45), T(1e7), T(1e16),
                      T(123456789), T(16777216), T(1.5e-7)};
  check_all(with_negatives(v));
  char b[32];
  EXPECT_EQ(__NCV_double_to_string_s(b, sizeof b, 1e22), 5);
  EXPECT_STREQ(b, "1e+22");
  EXPECT_EQ(__NCV_double_to_string_s(b, sizeof b, 1e-7), 5);
  EXPECT_STREQ(b, "1e-07");
  EXPECT_EQ(__NCV_double_to_string_s(b, sizeof b, 0x1p70), 22);
  EXPECT_STREQ(b, "1180591620717411303424");  // exact; 1.1805916207174113e+21 is longer
  EXPECT_EQ(__NCV_double_to_string_s(b, sizeof b, -1.7976931348623157e308), 24);
  EXPECT_STREQ(b, "-1.7976931348623157e+308");
  EXPECT_EQ(__NCV_float_to_string_s(b, sizeof b, -lim::quiet_NaN()), 4);
  EXPECT_STREQ(b, "-nan");
}

TYPED_TEST(ShortestFormat, RandomBitPatterns) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(1);
  std::vector<T> v;
  for (uint64_t i = 0, n = test::scaled(300000); i < n; ++i) v.push_back(from_bits<T>(bits_of<T>(r.bits())));
  check_all(v);
}

// Values people print: decimals of a few digits in common ranges (prices, measures),
// integers of every length, uniform doubles over wide ranges.
TYPED_TEST(ShortestFormat, CommonValues) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(2);
  std::vector<T> v;
  for (uint64_t i = 0, n = test::scaled(50000); i < n; ++i) {
    v.push_back(T(double(r.range(0, 10000000)) / 100));                 // prices
    v.push_back(T(double(r.range(0, 1000000)) / 1000000));              // fractions
    v.push_back(T(r.digits_of_random_length()));                        // integers
    v.push_back(T(ldexp(double(r.bits() >> 11), -int(r.range(0, 80)))));  // uniform
    double d = double(r.range(1, 99999)) * pow(10.0, double(int(r.range(0, 60))) - 30);
    v.push_back(T(d));
  }
  check_all(with_negatives(v));
}

// Powers of two and ten and their neighbours; every binade's power of two is the case
// of the asymmetric interval.
TYPED_TEST(ShortestFormat, PowersOfTwoAndTen) {
  using T = TypeParam;
  using lim = std::numeric_limits<T>;
  std::vector<T> v;
  for (int e = lim::min_exponent - lim::digits; e < lim::max_exponent; ++e) {
    T p = T(ldexp(1.0, e));
    v.push_back(p);
    v.push_back(nextafter(p, T(0)));
    v.push_back(nextafter(p, lim::infinity()));
  }
  for (int e = lim::min_exponent10 - 10; e <= lim::max_exponent10; ++e) {
    char text[16];
    snprintf(text, sizeof text, "1e%d", e);
    T p = sizeof(T) == 8 ? T(strtod(text, nullptr)) : T(strtof(text, nullptr));
    if (p == 0 || isinf(p)) continue;
    for (int step = -3; step <= 3; ++step) {
      bits_of<T> b = __builtin_bit_cast(bits_of<T>, p) + bits_of<T>(step);
      v.push_back(from_bits<T>(b));
    }
  }
  check_all(with_negatives(v));
}

// The smallest subnormals one by one: the one- and two-digit results, where the
// multiples of ten are tried from s >= 10 on; then random subnormals.
TYPED_TEST(ShortestFormat, Subnormals) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(3);
  std::vector<T> v;
  for (bits_of<T> c = 1; c <= 20000; ++c) v.push_back(from_bits<T>(c));
  bits_of<T> top = (bits_of<T>(1) << (std::numeric_limits<T>::digits - 1)) - 1;
  for (int i = 0; i < 20000; ++i) v.push_back(from_bits<T>(bits_of<T>(r.range(1, top))));
  check_all(v);
}

// Where the layout switches: n significant digits whose first stands for 10^x, for
// every n and every x around the places where fixed and exponential are equally long
// (x from -6 to 24), and the integers past 2^digits whose exact text the fixed layout
// writes.
TYPED_TEST(ShortestFormat, LayoutBoundaries) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(4);
  constexpr int max_n = std::numeric_limits<T>::max_digits10;
  std::vector<T> v;
  for (int n = 1; n <= max_n; ++n)
    for (int x = -6; x <= 24; ++x)
      for (int i = 0; i < 40; ++i) {
        uint64_t lo = 1;
        for (int j = 1; j < n; ++j) lo *= 10;
        uint64_t digits = r.range(lo, lo * 10 - 1);
        char text[48];
        snprintf(text, sizeof text, "%llue%d", (unsigned long long)digits, x - n + 1);
        v.push_back(sizeof(T) == 8 ? T(strtod(text, nullptr)) : T(strtof(text, nullptr)));
      }
  for (int e = std::numeric_limits<T>::digits; e < 80; ++e)
    for (int i = 0; i < 200; ++i) v.push_back(T(ldexp(double(r.bits() >> 11 | 1ull << 52), e - 52)));
  check_all(with_negatives(v));
}

// Every count of significant digits (so every count of trailing zeros in the core's 16
// or 17 digits) at every decimal exponent of the type, the first digit from 1 to 9:
// the digit field and both layouts over the whole range, not only where they switch.
TYPED_TEST(ShortestFormat, EveryDigitCountAtEveryExponent) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(7);
  constexpr int max_n = std::numeric_limits<T>::max_digits10;
  constexpr int low = std::numeric_limits<T>::min_exponent10 - 2, high = std::numeric_limits<T>::max_exponent10 - 1;
  std::vector<T> v;
  for (int x = low; x <= high; ++x)
    for (int n = 1; n <= max_n; ++n)
      for (int i = 0; i < 3; ++i) {
        uint64_t digits = 1 + r.range(0, 8);  // the first digit
        for (int j = 1; j < n; ++j) digits = digits * 10 + r.range(j == n - 1 ? 1 : 0, 9);
        char text[48];
        snprintf(text, sizeof text, "%llue%d", (unsigned long long)digits, x - n + 1);
        T value = sizeof(T) == 8 ? T(strtod(text, nullptr)) : T(strtof(text, nullptr));
        if (value != 0 && std::isfinite(value)) v.push_back(value);
      }
  check_all(with_negatives(v));
}

// Integers held in the type below 2^digits, which take a road of their own: every one
// up to 2^20, each power of two's neighbours, and random integers of every bit length
// and of every count of trailing decimal zeros (the layout drops them, and switches to
// the exponential form once they make the fixed text longer).
TYPED_TEST(ShortestFormat, IntegersBelowTheirPrecision) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(7);
  constexpr int d = std::numeric_limits<T>::digits;
  constexpr uint64_t top = uint64_t(1) << d;
  std::vector<T> v;
  for (uint64_t i = 0, n = test::scaled(uint64_t(1) << 20); i < n; ++i) v.push_back(T(double(i)));
  for (int b = 1; b <= d; ++b)
    for (uint64_t m = 0; m < 40; ++m) {
      uint64_t p = uint64_t(1) << b;
      if (p + m < top) v.push_back(T(double(p + m)));
      v.push_back(T(double(p - 1 - m)));
    }
  uint64_t ten = 1;
  for (int zeros = 0; ten < top; ++zeros, ten *= 10)
    for (int i = 0; i < 300; ++i) {
      uint64_t m = r.range(1, (top - 1) / ten);
      v.push_back(T(double(m * ten)));
      v.push_back(T(double(((r.bits() >> 11) >> r.range(0, 52)) % top)));
    }
  check_all(with_negatives(v));
}

// Values exactly halfway between two neighbours of the 10^-1 grid, both of which read
// back: m + 0.25 and m + 0.75 just below 2^(digits-2), where ties go to the even digit.
TYPED_TEST(ShortestFormat, TiesToEven) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(5);
  constexpr int d = std::numeric_limits<T>::digits;
  std::vector<T> v;
  for (int i = 0; i < 20000; ++i) {
    uint64_t m = r.range(uint64_t(1) << (d - 4), (uint64_t(1) << (d - 2)) - 1);
    v.push_back(T(double(m) + 0.25));
    v.push_back(T(double(m) + 0.75));
  }
  check_all(with_negatives(v));
}

// The values whose scaled ends come closest to the integers, from the exact search over
// every binade (tools/check_shortest_gaps.py prints them): for double, the one end whose
// fraction lies below the product's cut of 2^-64 (2^-65.44, its integer part odd: the
// rounding to odd keeps it without the lost bit), then the closest ends above the
// integers and below them; for float, the closest on either side.
template <class T>
struct closest_ends;
template <>
struct closest_ends<double> {
  static constexpr uint64_t bits[] = {
      0x6cbf92bacb3cb40c,                                                  // 2^-65.443 above
      0x4d63de005bd620df, 0x4d73de005bd620df, 0x0d07c0747bd76fa1,          // 2^-63.5 .. -62.5 above
      0x612491daad0ba280, 0x6159b651584e8b20, 0x619011f2d73116f4, 0x61c4166f8cfd5cb1,  // 2^-60.527 below
  };
};
template <>
struct closest_ends<float> {
  static constexpr uint32_t bits[] = {
      0x668442d3, 0x670442d3, 0x61b11ee1, 0x61b11ee0,  // 2^-31.725 .. -30.185 above
      0x024007f9, 0x02c007f9, 0x118289d1, 0x118289d0,  // 2^-29.441 .. -28.379 below
  };
};

TYPED_TEST(ShortestFormat, ScaledEndsClosestToTheIntegers) {
  using T = TypeParam;
  std::vector<T> v;
  for (bits_of<T> b : closest_ends<T>::bits) v.push_back(from_bits<T>(b));
  check_all(with_negatives(v));
}

// Every capacity from 0 to L + 2, and capacities that hold any text (which are written
// in place, not through a local area), under both disciplines, the buffer ending at a
// guard page; bytes the discipline does not write keep their contents. The integers
// below 2^p (their own road: fixed, or exponential as 10^15) with either sign.
TYPED_TEST(ShortestFormat, EveryCapacityAgainstAGuardPage) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(6);
  test::guarded_region region;
  constexpr T below_precision_power = sizeof(T) == 8 ? T(0x1p53) - 1 : T(0x1p24) - 1;
  std::vector<T> v = {T(0), -T(0), std::numeric_limits<T>::quiet_NaN(), -std::numeric_limits<T>::infinity(),
                      T(0x1p70), -std::numeric_limits<T>::max(), -std::numeric_limits<T>::denorm_min(), T(0.001),
                      T(1), -T(7), T(120), -T(123456), T(1e15), -T(1e6), below_precision_power, -below_precision_power};
  for (int i = 0; i < 300; ++i) v.push_back(from_bits<T>(bits_of<T>(r.bits())));
  for (int mode : rounding_directions) {
    for (T x : v) {
      fesetround(FE_TONEAREST);
      std::string t = to_chars_text(x);
      fesetround(mode);
      size_t len = t.size();
      std::vector<size_t> caps;
      for (size_t cap = 0; cap <= len + 2; ++cap) caps.push_back(cap);
      caps.insert(caps.end(), {31, 32, 33, 48});
      for (size_t cap : caps) {
        for (int terminated = 0; terminated < 2; ++terminated) {
          char* b = region.tail(cap);
          memset(b, 'X', cap);
          int32_t got = terminated ? test::shortest_names<T>::terminated(b, cap, x)
                                   : test::shortest_names<T>::copy(b, cap, x);
          ASSERT_EQ(got, int32_t(len)) << t << " cap " << cap;
          size_t text_bytes = terminated ? (cap == 0 ? 0 : std::min(cap - 1, len)) : std::min(cap, len);
          bool zero = terminated ? cap > 0 : cap > len;
          ASSERT_EQ(std::string(b, text_bytes), t.substr(0, text_bytes)) << "cap " << cap << " terminated " << terminated;
          size_t written = text_bytes + zero;
          if (zero) {
            ASSERT_EQ(b[text_bytes], '\0') << t << " cap " << cap;
          }
          for (size_t j = written; j < cap; ++j) ASSERT_EQ(b[j], 'X') << t << " cap " << cap << " byte " << j;
        }
      }
    }
  }
  fesetround(FE_TONEAREST);
}

}  // namespace
