// SPDX-License-Identifier: MIT
// The pieces of the native float layout against plain models: the parallel-lane digit
// split over every 8-digit value, the digit strings of every count, the exact-length
// stores, the exponent, and the logarithm shortcuts over their whole stated ranges
// (against exact integer arithmetic).
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "common/exponent_logs.h"
#include "float_format/decimal_layout.h"
#include "float_format/double_format.h"
#include "float_format/exact_decimal.h"
#include "support/random.h"

namespace {

std::string digits_text(uint64_t word, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char('0' + ((word >> (8 * i)) & 0xff));
  return s;
}

TEST(FloatLayout, EightDigitsOfEveryValue) {
  const uint32_t step = uint32_t(100000000 / test::scaled(100000000));
  for (uint32_t n = 0; n < 100000000; n += step) {
    uint64_t w = ncv::eight_digits(n);
    uint32_t back = 0;
    for (int i = 0; i < 8; ++i) {
      uint32_t digit = uint32_t(w >> (8 * i)) & 0xff;
      ASSERT_LE(digit, 9u) << n;
      back = back * 10 + digit;
    }
    ASSERT_EQ(back, n);
    uint32_t other = (n * 2654435761u) % 100000000;  // the other lane: a scattered value
    ncv::sixteen both = ncv::sixteen_digits(n, other);
    ASSERT_EQ(both.lo, w) << n;
    ASSERT_EQ(both.hi, ncv::eight_digits(other)) << other;
    both = ncv::sixteen_digits(other, n);
    ASSERT_EQ(both.hi, w) << n;
  }
  for (uint32_t n = 0; n < 100; ++n) EXPECT_EQ(digits_text(ncv::two_digits(n), 2), std::to_string(100 + n).substr(1));
}

// The exact road's division by 10^19 against the 128-bit division: every pairing of the
// top limb's edges (0, 1, 2^32 - 1, 10^19 - 1) with the low limb's, then dividends just
// beside a multiple of 10^19 (where a one-off quotient would show) and random ones.
TEST(FloatLayout, DivisionByTenToTheNineteen) {
  constexpr uint64_t d = ncv::exact_digits::chunk_base;
  auto check = [](uint64_t hi, uint64_t lo) {
    unsigned __int128 u = ((unsigned __int128)hi << 64) | lo;
    ncv::exact_digits::chunk_division got = ncv::exact_digits::divide_by_chunk_base(hi, lo);
    ASSERT_EQ(got.quotient, uint64_t(u / d)) << hi << " " << lo;
    ASSERT_EQ(got.remainder, uint64_t(u % d)) << hi << " " << lo;
  };
  const uint64_t edges[] = {0, 1, 2, 0xffffffffu, 1ull << 32, d / 2, d - 2, d - 1, d, d + 1, ~0ull - 1, ~0ull};
  for (uint64_t hi : edges) {
    if (hi >= d) continue;
    for (uint64_t lo : edges) check(hi, lo);
  }
  test::rng r(23);
  const uint64_t n = test::scaled(2000000);
  for (uint64_t i = 0; i < n; ++i) {
    uint64_t q = r.bits(), rest = r.range(0, 3);
    uint64_t rem = rest == 0 ? 0 : rest == 1 ? d - 1 : rest == 2 ? r.range(0, 5) : d - 1 - r.range(0, 5);
    unsigned __int128 u = (unsigned __int128)q * d + rem;
    check(uint64_t(u >> 64), uint64_t(u));
    check(r.range(0, d - 1), r.bits());
    check(r.bits() >> r.range(1, 63), r.bits());
  }
}

// Characters of a digit string from an offset, as the layout reads them.
std::string chars(const ncv::digit_chars& d, int32_t off, int32_t n) {
  std::vector<char> out(n + 16, 'x');
  ncv::put_chars(out.data() + 8, d, off, n);
  EXPECT_EQ(std::string(out.data(), 8), std::string(8, 'x'));
  EXPECT_EQ(std::string(out.data() + 8 + n, 8), std::string(8, 'x')) << "a store past the run";
  return std::string(out.data() + 8, size_t(n));
}

TEST(FloatLayout, DigitStringsOfEveryCountAndEveryCut) {
  test::rng r(1);
  for (int32_t count = 1; count <= 18; ++count) {
    uint64_t low = 1;
    for (int i = 1; i < count; ++i) low *= 10;
    std::vector<uint64_t> values = {low, low * 10 - 1, low + 1, low * 5};
    for (int i = 0; i < 200; ++i) values.push_back(low + r.bits() % (low * 9));
    for (uint64_t h : values) {
      std::string want = std::to_string(h);
      ASSERT_EQ(want.size(), size_t(count));
      ncv::digit_chars d = ncv::digits_of<18>(h, count);
      if (count <= 9) {
        ASSERT_EQ(chars(ncv::digits_of<9>(h, count), 0, count), want);
      }
      for (int32_t off = 0; off <= count; ++off)
        for (int32_t n = 0; off + n <= count; ++n) ASSERT_EQ(chars(d, off, n), want.substr(off, n)) << h;
      size_t last = want.find_last_not_of('0');
      EXPECT_EQ(ncv::significant_count(d), int32_t(last + 1)) << h;
    }
  }
  EXPECT_EQ(chars(ncv::digits_of<18>(0, 1), 0, 1), "0");
}

// The register-built fixed text against put_fixed, the layout it stands in for, at every
// integer-part length and precision it takes: the same bytes and length, and not one byte
// written past the zero byte (or before the text).
TEST(FloatLayout, SplitFixedTextIsPutFixedText) {
  test::rng r(7);
  for (int32_t p = 0; p <= 6; ++p) {
    for (int32_t x = 0; x <= 7; ++x) {
      int32_t count = x + p + 1;
      uint64_t low = 1, unit = 1;
      for (int i = 1; i < count; ++i) low *= 10;
      for (int i = 0; i < p; ++i) unit *= 10;
      std::vector<uint64_t> values = {low, low * 10 - 1, low + 1, low + unit - 1, low * 10 - unit, low * 5 + unit / 2};
      for (int i = 0; i < 500; ++i) values.push_back(low + r.bits() % (low * 9));
      for (uint64_t h : values) {
        char want[48], got[48];
        memset(want, 'x', sizeof want);
        memset(got, 'x', sizeof got);
        int32_t want_len = ncv::put_fixed(want + 8, ncv::digits_of<18>(h, count), x, p);
        int32_t got_len = ncv::put_fixed_split(got + 8, h, x, p);
        ASSERT_EQ(got_len, want_len) << h << " x " << x << " p " << p;
        ASSERT_EQ(std::string(got, sizeof got), std::string(want, sizeof want)) << h << " x " << x << " p " << p;
      }
    }
  }
}

// The right-aligned fixed text against put_fixed, the layout it stands in for, at every
// integer-part length and precision it takes (integer parts of 1 to 14 - p digits, "0"
// included): the same bytes and length, and not one byte written past the zero byte (or
// before the text). The edges of each length: its smallest and largest integer part, the
// decimals 0 and 10^p - 1.
TEST(FloatLayout, RightAlignedFixedTextIsPutFixedText) {
  test::rng r(7);
  for (int32_t p = 0; p <= 6; ++p) {
    uint64_t unit = 1;
    for (int i = 0; i < p; ++i) unit *= 10;
    for (int32_t digits = 1; digits + p <= 14; ++digits) {  // below 10^14 in all
      uint64_t low = 1;
      for (int i = 1; i < digits; ++i) low *= 10;
      std::vector<uint64_t> integers = {digits == 1 ? 0 : low, low * 10 - 1, low + 1, low * 5};
      for (int i = 0; i < 300; ++i) integers.push_back(low + r.bits() % (low * 9));
      for (uint64_t integer : integers)
        for (uint64_t decimals : {uint64_t(0), unit - 1, r.bits() % unit, unit / 2}) {
          uint64_t rounded = integer * unit + decimals;  // the value in units of 10^-p
          int32_t x = integer == 0 ? -1 : digits - 1;    // the exponent of its first digit
          int32_t count = integer == 0 ? 1 : x + p + 1;
          if (integer == 0) {
            x = -p;  // put_fixed reads x + p + 1 digits of the decimals
            uint64_t d = decimals;
            while (d >= 10) d /= 10, ++x;
            if (decimals == 0) x = -p - 1;  // rounded to zero: only zeros follow the point
            count = decimals == 0 ? 1 : x + p + 1;
          }
          char want[48], got[48];
          memset(want, 'x', sizeof want);
          memset(got, 'x', sizeof got);
          int32_t want_len = ncv::put_fixed(want + 8, ncv::digits_of<18>(rounded, count), x, p);
          int32_t got_len = ncv::put_fixed_right(got + 8, rounded, digits, p);
          ASSERT_EQ(got_len, want_len) << integer << "." << decimals << " p " << p;
          ASSERT_EQ(std::string(got, sizeof got), std::string(want, sizeof want))
              << integer << "." << decimals << " p " << p;
        }
    }
  }
}

// divide_by_ten_to against the division, for every power it takes: the multiples of 10^j
// and their neighbours at both ends of its range x < 2^60, and random x of every length.
TEST(FloatLayout, ReciprocalDivisionByPowersOfTen) {
  test::rng r(29);
  const uint64_t top = (uint64_t(1) << 60) - 1;
  for (int32_t j = 0; j <= 18; ++j) {
    uint64_t d = 1;
    for (int i = 0; i < j; ++i) d *= 10;
    std::vector<uint64_t> xs = {0, 1, d - 1, d, d + 1, top, top - top % d, top - top % d - 1,
                                uint64_t(1000000000000000000) - 1, uint64_t(1000000000000000000)};
    for (uint64_t m = 1; m <= 64; ++m)
      for (uint64_t base : {m * d, top / d / m * d * m, r.range(0, top / d) * d})
        for (uint64_t x : {base - 1, base, base + 1}) xs.push_back(x);
    for (int i = 0; i < 20000; ++i) xs.push_back(r.bits() >> r.range(4, 63));
    for (uint64_t x : xs) {
      if (x > top) continue;
      ASSERT_EQ(ncv::divide_by_ten_to(x, j), x / d) << x << " / 10^" << j;
    }
  }
}

TEST(FloatLayout, ZerosAndExponentWriteExactlyTheirBytes) {
  for (int32_t n = 0; n <= 24; ++n) {
    std::vector<char> out(n + 16, 'x');
    ncv::put_zeros(out.data() + 8, n);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(8, 'x') + std::string(n, '0') + std::string(8, 'x'));
  }
  for (uint32_t m = 0; m < 1000; ++m) ASSERT_EQ(ncv::hundreds_below_1000(m), m / 100) << m;
  for (int32_t x = -999; x <= 999; ++x) {
    char want[16], out[16];
    int len = snprintf(want, sizeof want, "e%+03d", x);
    memset(out, 'x', sizeof out);
    ASSERT_EQ(ncv::put_exponent(out, x), len);
    ASSERT_EQ(std::string(out, len + 1), std::string(want, len + 1)) << x;
    ASSERT_EQ(out[len + 1], 'x') << x;
    if (x >= -324 && x <= 308) {
      memset(out, 'x', sizeof out);
      ASSERT_EQ(ncv::put_double_exponent(out, x), len);
      ASSERT_EQ(std::string(out, len + 2), std::string(want, len + 1) + "x") << x;
    }
    if (x <= -100 || x >= 100) continue;
    memset(out, 'x', sizeof out);
    ASSERT_EQ(ncv::put_exponent<false>(out, x), len);
    ASSERT_EQ(std::string(out, len + 2), std::string(want, len + 1) + "x") << x;
  }
}

// Exact decimal digit counts and bit lengths of powers, by schoolbook arithmetic.
struct big {
  std::vector<uint32_t> limbs{1};  // base 2^32, least significant first
  void times(uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& l : limbs) {
      uint64_t v = uint64_t(l) * f + carry;
      l = uint32_t(v);
      carry = v >> 32;
    }
    if (carry) limbs.push_back(uint32_t(carry));
  }
  int bit_length() const { return 32 * int(limbs.size() - 1) + (32 - __builtin_clz(limbs.back())); }
  int decimal_digits() const {
    std::vector<uint32_t> v = limbs;
    int digits = 0;
    while (!(v.size() == 1 && v[0] == 0)) {  // divide by 10 until zero
      uint64_t rem = 0;
      for (size_t i = v.size(); i-- > 0;) {
        uint64_t cur = (rem << 32) | v[i];
        v[i] = uint32_t(cur / 10);
        rem = cur % 10;
      }
      while (v.size() > 1 && v.back() == 0) v.pop_back();
      ++digits;
    }
    return digits;
  }
};

TEST(FloatLayout, LogarithmShortcutsOverTheirRanges) {
  // floor(log10 2^e): the digits of 2^e less one; for e = -n, 2^-n = 5^n / 10^n and
  // 5^n is no power of ten, so the floor is digits(5^n) - 1 - n.
  big two, five;
  for (int32_t e = 0; e <= ncv::max_log10_pow2_arg; ++e, two.times(2))
    ASSERT_EQ(ncv::floor_log10_pow2(e), two.decimal_digits() - 1) << e;
  five.times(5);
  for (int32_t n = 1; -n >= ncv::min_log10_pow2_arg; ++n, five.times(5))
    ASSERT_EQ(ncv::floor_log10_pow2(-n), five.decimal_digits() - 1 - n) << -n;
  // floor(log2 10^n) = n + bitlen(5^n) - 1; for -n, -n - bitlen(5^n) (5^n no power of 2).
  big p5;
  for (int32_t n = 0; n <= ncv::max_log2_pow10_arg; ++n, p5.times(5))
    ASSERT_EQ(ncv::floor_log2_pow10(n), n + p5.bit_length() - 1) << n;
  big q5;
  q5.times(5);
  for (int32_t n = 1; -n >= ncv::min_log2_pow10_arg; ++n, q5.times(5))
    ASSERT_EQ(ncv::floor_log2_pow10(-n), -n - q5.bit_length()) << -n;
}

}  // namespace
