// SPDX-License-Identifier: MIT
// "%.*f" of the doubles that are integers (|x| >= 2^52) against glibc's snprintf: every
// exponent with the smallest and the largest significand (the largest column operand
// of every table row) and random ones, at precisions 0, 1, 10, 17, 30, 100 and a
// negative one, in the four rounding directions, through both names (and the float
// names, whose widened values take the same road); every capacity around the length
// under both disciplines against a guard page; the texts at the INT_MAX limit.
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "float_format/printf_oracle.h"
#include "numtext.h"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using formatter = int32_t (*)(char*, size_t, int32_t, double);
// copy discipline first
const formatter names[2] = {__NCV_d_to_str_f, __NCV_double_to_string_f};
constexpr int32_t precisions[] = {0, 1, 10, 17, 30, 100, -1};

std::string glibc(int32_t p, double v) {
  int n = snprintf(nullptr, 0, "%.*f", int(p), v);
  std::string t(size_t(n) + 1, '\0');
  snprintf(t.data(), t.size(), "%.*f", int(p), v);
  t.resize(size_t(n));
  return t;
}

// m x 2^e with 2^52 <= m < 2^53 and 0 <= e <= 971, either sign.
double integer_double(bool negative, uint64_t m, int e) {
  return oracle::from_bits(uint64_t(negative) << 63 | uint64_t(e + 1075) << 52 | (m & ((uint64_t(1) << 52) - 1)));
}

std::string describe(int32_t p, double v, int d) {
  char b[160];
  snprintf(b, sizeof b, "%%.%df of %a (%s, %s)", int(p), v, test::direction_name(fegetround()),
           d ? "terminated" : "copy");
  return b;
}

struct tally {
  uint64_t failures = 0;
};

// Both names, a capacity that holds the text: glibc's length, bytes and zero byte, and
// nothing written after the zero byte.
void check(int32_t p, double v, tally& t) {
  std::string want = glibc(p, v);
  std::vector<char> b(want.size() + 8);
  for (int d = 0; d < 2; ++d) {
    memset(b.data(), 0x5a, b.size());
    int32_t n = names[d](b.data(), b.size(), p, v);
    bool ok = n == int32_t(want.size()) && std::string(b.data(), want.size()) == want && b[want.size()] == '\0';
    for (size_t i = want.size() + 1; i < b.size(); ++i) ok &= b[i] == 0x5a;
    if (!ok && t.failures++ < 10)
      ADD_FAILURE() << describe(p, v, d) << ": \"" << std::string(b.data(), n > 0 ? size_t(n) : 0) << "\" ("
                    << n << "), glibc \"" << want << "\"";
  }
}

TEST(IntegerFixed, EveryExponentAgainstGlibc) {
  NUMTEXT_SEED_TRACE();
  test::rng r(1);
  tally t;
  const uint64_t randoms = test::scaled(2 * NUMTEXT_SWEEP_SCALE);
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (int e = 0; e <= 971; ++e) {
      std::vector<double> values = {integer_double(false, uint64_t(1) << 52, e),
                                    integer_double(true, (uint64_t(1) << 53) - 1, e)};
      for (uint64_t i = 0; i < randoms; ++i) values.push_back(integer_double(r.chance(50), r.bits(), e));
      // every precision to nearest; two of them, in turn, in the other directions (the
      // text does not depend on the direction: nothing is cut)
      for (double v : values)
        for (int i = 0; i < 7; ++i)
          if (mode == FE_TONEAREST || NUMTEXT_SWEEP_SCALE > 1 || (i + e) % 7 < 2) check(precisions[i], v, t);
    }
  }
  EXPECT_EQ(t.failures, 0u);
}

// Values whose base-10^16 digits are all zero below the top (10^(16 k) and its
// neighbours) or all 9s (10^(16 k) - 1 has no double, its neighbours do), and a
// column's largest operand, where the carries are largest.
TEST(IntegerFixed, PowersOfTenAndTheirNeighbours) {
  tally t;
  for (int k = 16; k <= 308; ++k) {
    char text[16];
    snprintf(text, sizeof text, "1e%d", k);
    double v = strtod(text, nullptr);
    for (double x : {v, nextafter(v, 0), nextafter(v, INFINITY)})
      if (x < INFINITY && x >= 0x1p52)
        for (int32_t p : {0, 3}) check(p, x, t);
  }
  for (double x : {0x1p52, 0x1p53 - 1, 0x1.fffffffffffffp1023, -0x1.fffffffffffffp1023, 0x1p1023, 0x1p968})
    for (int32_t p : precisions) check(p, x, t);
  EXPECT_EQ(t.failures, 0u);
}

TEST(IntegerFixed, EveryCapacityAgainstAGuardPage) {
  NUMTEXT_SEED_TRACE();
  static test::guarded_region region;
  test::rng r(2);
  tally t;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (uint64_t i = 0; i < test::scaled(12 * NUMTEXT_SWEEP_SCALE); ++i) {
      double v = integer_double(r.chance(50), r.bits(), int(r.range(0, 971)));
      int32_t p = precisions[r.range(0, 6)];
      std::string want = glibc(p, v);
      for (int d = 0; d < 2; ++d)
        for (size_t cap = 0; cap <= want.size() + 2; ++cap) {
          char* buf = region.tail(cap);
          memset(buf, 0x5a, cap);
          int32_t n = names[d](buf, cap, p, v);
          std::string expect = oracle::expected_bytes(want, cap, d == 0);
          bool ok = n == int32_t(want.size()) && std::string(buf, expect.size()) == expect;
          for (size_t j = expect.size(); j < cap; ++j) ok &= buf[j] == 0x5a;
          if (!ok && t.failures++ < 10) ADD_FAILURE() << describe(p, v, d) << " capacity " << cap;
        }
    }
  }
  EXPECT_EQ(t.failures, 0u);
}

// The float formatters print the widened value: floats from 2^52 on take the same road.
TEST(IntegerFixed, FloatsFromTwoToThe52) {
  NUMTEXT_SEED_TRACE();
  using float_formatter = int32_t (*)(char*, size_t, int32_t, float);
  const float_formatter float_names[2] = {__NCV_f_to_str_f, __NCV_float_to_string_f};
  test::rng r(3);
  tally t;
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (int field = 127 + 52; field <= 254; ++field)
      for (int i = 0; i < 4; ++i) {
        uint32_t bits = uint32_t(r.chance(50)) << 31 | uint32_t(field) << 23 | uint32_t(r.bits() & 0x7fffff);
        float f;
        memcpy(&f, &bits, 4);
        int32_t p = precisions[r.range(0, 6)];
        std::string want = glibc(p, double(f));
        for (int d = 0; d < 2; ++d) {
          char b[400];
          int32_t n = float_names[d](b, sizeof b, p, f);
          if ((n != int32_t(want.size()) || std::string(b, want.size()) != want || b[want.size()] != '\0') &&
              t.failures++ < 10)
            ADD_FAILURE() << describe(p, double(f), d) << " (float)";
        }
      }
  }
  EXPECT_EQ(t.failures, 0u);
}

// A text of exactly INT_MAX bytes is written (as far as the capacity goes); one byte
// more is refused with EOVERFLOW, the terminated name writing only its zero byte.
TEST(IntegerFixed, TextsAtTheIntLimit) {
  const double v = -0x1.fffffffffffffp1023;  // "-" and 309 digits
  const int32_t fits = INT_MAX - (1 + 309 + 1);
  std::string head = glibc(0, v) + "." + std::string(20, '0');
  for (int d = 0; d < 2; ++d) {
    char b[320];
    memset(b, 0x5a, sizeof b);
    EXPECT_EQ(names[d](b, sizeof b, fits, v), INT_MAX);
    size_t kept = d == 0 ? sizeof b : sizeof b - 1;
    EXPECT_EQ(std::string(b, kept), head.substr(0, kept)) << d;
    if (d == 1) {
      EXPECT_EQ(b[sizeof b - 1], '\0');
    }
    memset(b, 0x5a, sizeof b);
    errno = 0;
    EXPECT_EQ(names[d](b, sizeof b, fits + 1, v), -1);
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_EQ(b[0], d == 0 ? 0x5a : '\0');
    EXPECT_EQ(b[1], 0x5a);
  }
}

}  // namespace
