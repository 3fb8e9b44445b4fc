// SPDX-License-Identifier: MIT
// The binary-to-decimal cores against the exact model: literal cases, every power of
// two, the neighbours of every power of ten, subnormals, extremes and random patterns.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "exact_model.h"
#include "float_format/binary_to_decimal.h"
#include "support/random.h"

namespace {

uint64_t bits_of(double x) { return std::bit_cast<uint64_t>(x); }
uint32_t bits_of(float x) { return std::bit_cast<uint32_t>(x); }
double double_of(uint64_t b) { return std::bit_cast<double>(b); }
float float_of(uint32_t b) { return std::bit_cast<float>(b); }

model::decimal core(double x) {
  model::decimal d;
  d.q = __NCV_binary64_to_decimal(bits_of(x), &d.k, &d.hint);
  return d;
}
model::decimal core(float x) {
  model::decimal d;
  d.q = __NCV_binary32_to_decimal(bits_of(x), &d.k, &d.hint);
  return d;
}

std::string show(const model::decimal& d) {
  char s[96];
  snprintf(s, sizeof s, "q=%llu k=%d hint=%g", (unsigned long long)d.q, d.k, d.hint);
  return s;
}

// Compares the core with the model on x; returns false (and reports) on a difference.
template <class F>
bool agrees(F x) {
  model::decimal want;
  if constexpr (sizeof(F) == 8)
    want = model::binary64(x);
  else
    want = model::binary32(x);
  model::decimal got = core(x);
  if (got == want && !(got.hint == 0 && signbit(got.hint))) return true;  // no -0 hint
  ADD_FAILURE() << "bits 0x" << std::hex << bits_of(x) << std::dec << " (" << double(x) << "): core "
                << show(got) << ", exact " << show(want);
  return false;
}

// Runs agrees() over a set, stopping after a few failures.
template <class F>
void check_all(const std::vector<F>& xs) {
  int failures = 0;
  for (F x : xs)
    if (!agrees(x) && ++failures == 10) return;
}

struct double_case {
  double x;
  uint64_t q;
  int32_t k;
  double hint;
};

TEST(Binary64ToDecimal, StatedCases) {
  const double_case cases[] = {
      {1.0, 100000000000000000ull, 0, 0},
      {0.5, 500000000000000000ull, -1, 0},
      {0.1, 100000000000000005ull, -1, 0.75},
      {0x1p-26, 149011611938476562ull, -8, 0.5},
      {0x1p-1074, 494065645841246544ull, -324, 0.25},
      {0x1.fffffffffffffp+1023, 179769313486231570ull, 308, 0.75},
      {1e23, 999999999999999916ull, 22, 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    model::decimal got = core(c.x);
    EXPECT_EQ(got.q, c.q);
    EXPECT_EQ(got.k, c.k);
    EXPECT_EQ(got.hint, c.hint);
    EXPECT_TRUE(agrees(c.x));
  }
}

// The largest float below 1e-23.
float below_1e_23() {
  float x = 1e-23f;
  return double(x) < 1e-23 ? x : nextafterf(x, 0.0f);
}

TEST(Binary32ToDecimal, StatedCases) {
  struct float_case {
    float x;
    uint32_t q;
    int32_t k;
    double hint;
  };
  const float_case cases[] = {
      {1.0f, 100000000u, -8, 0},
      {16777216.0f, 167772160u, -1, 0},
      {0.1f, 100000001u, -9, 0.25},
      {0x1.fffffep+127f, 340282347u, 30, -0.25},
      {1000000.125f, 100000013u, -2, -0.5},
      {0x1p-149f, 140129846u, -53, 0.25},
      {below_1e_23(), 100000000u, -31, -0.25},
  };
  ASSERT_LT(double(cases[6].x), 1e-23);
  ASSERT_GT(double(nextafterf(cases[6].x, 1.0f)), 1e-23);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    model::decimal got = core(c.x);
    EXPECT_EQ(got.q, c.q);
    EXPECT_EQ(got.k, c.k);
    EXPECT_EQ(got.hint, c.hint);
    EXPECT_TRUE(agrees(c.x));
  }
}

// Every power of two of the format, with its neighbours.
template <class F>
std::vector<F> powers_of_two(int lowest, int highest) {
  std::vector<F> xs;
  for (int e = lowest; e <= highest; ++e) {
    F p = std::ldexp(F(1), e);
    xs.push_back(p);
    xs.push_back(std::nextafter(p, F(INFINITY)));
    if (e > lowest) xs.push_back(std::nextafter(p, F(0)));
  }
  return xs;
}

// The values on both sides of the powers of ten 10^lowest to 10^highest, `ulps` each
// way: k changes there, and so does the significand's digit count.
template <class F>
std::vector<F> neighbours_of_powers_of_ten(int lowest, int highest, int ulps) {
  std::vector<F> xs;
  for (int p = lowest; p <= highest; ++p) {
    char text[16];
    snprintf(text, sizeof text, "1e%d", p);
    F x = sizeof(F) == 8 ? F(strtod(text, nullptr)) : F(strtof(text, nullptr));
    F up = x, down = x;
    for (int i = 0; i < ulps; ++i) {
      if (down > 0) xs.push_back(down);
      if (up > 0 && up < F(INFINITY)) xs.push_back(up);
      down = std::nextafter(down, F(0));
      up = std::nextafter(up, F(INFINITY));
    }
  }
  return xs;
}

TEST(Binary64ToDecimal, PowersOfTwo) { check_all(powers_of_two<double>(-1074, 1023)); }
TEST(Binary32ToDecimal, PowersOfTwo) { check_all(powers_of_two<float>(-149, 127)); }

TEST(Binary64ToDecimal, NeighboursOfPowersOfTen) { check_all(neighbours_of_powers_of_ten<double>(-324, 308, 3)); }
TEST(Binary32ToDecimal, NeighboursOfPowersOfTen) { check_all(neighbours_of_powers_of_ten<float>(-46, 38, 4)); }

TEST(Binary64ToDecimal, SubnormalsAndExtremes) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(51);
  std::vector<double> xs;
  for (uint64_t b = 1; b <= 2000; ++b) xs.push_back(double_of(b));
  for (uint64_t b : {uint64_t(0x000fffffffffffff), uint64_t(0x0010000000000000), uint64_t(0x0010000000000001),
                     uint64_t(0x7fefffffffffffff), uint64_t(0x7feffffffffffffe), uint64_t(0x7fe0000000000000)})
    xs.push_back(double_of(b));
  for (int i = 0; i < 20000; ++i) xs.push_back(double_of(rng.range(1, 0x000fffffffffffff)));
  // subnormals with few significant bits, where the remainder is often exact or a half
  for (int i = 0; i < 5000; ++i) xs.push_back(double_of(rng.range(1, 1 << 16) << rng.range(0, 36)));
  check_all(xs);
}

// Every subnormal and every float is checked by the long sweep; here the smallest
// ones, the top of the range and a sample.
TEST(Binary32ToDecimal, SubnormalsAndExtremes) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(55);
  std::vector<float> xs;
  for (uint32_t b = 1; b <= 0x10000; ++b) xs.push_back(float_of(b));
  for (uint32_t b = 0x7f7f0000; b <= 0x7f7fffff; ++b) xs.push_back(float_of(b));
  for (uint32_t b = 0x7f0000; b <= 0x810000; ++b) xs.push_back(float_of(b));
  for (int i = 0; i < 100000; ++i) xs.push_back(float_of(uint32_t(rng.range(1, 0x7fffff))));
  check_all(xs);
}

// Values with few significant bits: exact results and exact halves are common there.
TEST(Binary64ToDecimal, ShortSignificands) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(52);
  std::vector<double> xs;
  for (int i = 0; i < 30000; ++i) {
    uint64_t m = rng.range(1, 1 << 20);
    int e = int(rng.range(0, 2097)) - 1074;
    double x = ldexp(double(m), e);
    if (x > 0 && x < INFINITY) xs.push_back(x);
  }
  for (int n = 1; n <= 22; ++n)
    for (int i = 0; i < 200; ++i) {
      double x = double(rng.range(1, 1 << 20)) * pow(10.0, n);  // exact up to 10^22
      xs.push_back(x);
    }
  check_all(xs);
}

TEST(Binary64ToDecimal, RandomPatterns) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(53);
  std::vector<double> xs;
  for (uint64_t i = 0, n = test::scaled(200000); i < n; ++i) xs.push_back(double_of(rng.range(1, 0x7fefffffffffffff)));
  check_all(xs);
}

TEST(Binary32ToDecimal, RandomPatterns) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(54);
  std::vector<float> xs;
  for (uint64_t i = 0, n = test::scaled(1000000); i < n; ++i) xs.push_back(float_of(uint32_t(rng.range(1, 0x7f7fffff))));
  check_all(xs);
}

}  // namespace
