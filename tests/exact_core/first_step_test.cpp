// SPDX-License-Identifier: MIT
// The short road's first step (narrow_first_step) against the road it stands in front
// of (narrow_significand): wherever the first step gives a result, narrow_significand
// gives the same bits for the same digits, exponent, direction and sign, and no
// ERANGE. Both take the direction as an argument, so every direction is tried without
// touching the floating-point environment. Random digits over the whole table, and the
// numbers at and beside the boundaries that the test must refuse: midpoints,
// representable values, the ends of the normal range.
#include <stdint.h>
#include <string.h>

#include <gtest/gtest.h>

#include "exact_parse/decimal_to_binary.h"
#include "support/random.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using ncv::direction;
using ncv::exact::narrow_first_step;
using ncv::exact::narrow_significand;
using ncv::exact::pow10_128_max;
using ncv::exact::pow10_128_min;

constexpr direction all_directions[] = {ncv::to_nearest, ncv::downward, ncv::upward, ncv::toward_zero};
constexpr uint64_t ten19 = 10000000000000000000u;

template <class T>
uint64_t bits_of(T x) {
  if constexpr (sizeof(T) == 4) {
    uint32_t b;
    memcpy(&b, &x, 4);
    return b;
  } else {
    uint64_t b;
    memcpy(&b, &x, 8);
    return b;
  }
}

// One number in every direction and sign; counts the cases the first step decided.
template <class T>
int agree(uint64_t w, int64_t q) {
  if (w == 0 || q < pow10_128_min || q > pow10_128_max) return 0;
  int decided = 0;
  for (direction d : all_directions)
    for (bool negative : {false, true}) {
      T first = 0;
      if (!narrow_first_step<T>(w, q, d, negative, first)) continue;
      ++decided;
      T full = 0;
      bool range_error = false;
      const bool full_decided = narrow_significand<T>(w, q, false, d, negative, full, range_error);
      EXPECT_TRUE(full_decided && bits_of(first) == bits_of(full) && !range_error)
          << (negative ? "-" : "") << w << "e" << q << " direction " << unsigned(d) << ": first step "
          << std::hex << bits_of(first) << ", narrow_significand " << (full_decided ? bits_of(full) : 0)
          << (range_error ? " with ERANGE" : "");
    }
  return decided;
}

template <class T>
void random_numbers(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  const uint64_t n = test::scaled(200000 * NUMTEXT_SWEEP_SCALE);
  int decided = 0;
  for (uint64_t i = 0; i < n; ++i) {
    uint64_t w = r.digits_of_random_length();
    if (w >= ten19) w /= 10;
    if (r.chance(50)) w = r.bits_of_random_length() % ten19;
    decided += agree<T>(w, int64_t(r.range(0, pow10_128_max - pow10_128_min)) + pow10_128_min);
  }
  EXPECT_GT(decided, 0);
}

TEST(FirstStep, RandomDigitsDouble) { random_numbers<double>(1); }
TEST(FirstStep, RandomDigitsFloat) { random_numbers<float>(2); }

// Near the boundaries the test must refuse: an exact midpoint between two values of
// the type ((2m + 1) x 2^k, and (2m + 1) x 5^k x 10^-k), a representable value
// (m x 2^k, a boundary of the directed roundings), each with its neighbours w - 1 and
// w + 1, for significands m of the type's full width and beside it.
template <class T>
void boundaries(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  constexpr int p = ncv::exact::target<T>::precision;
  test::rng r(salt);
  const uint64_t n = test::scaled(2000 * NUMTEXT_SWEEP_SCALE);
  for (uint64_t i = 0; i < n; ++i) {
    const int width = p - 2 + int(r.range(0, 3));  // p - 2 to p + 1 bits
    const uint64_t m = (uint64_t(1) << (width - 1)) | (r.bits() >> (65 - width));
    for (int k = 0; k < 64 - width; ++k) {
      const uint64_t representable = m << k, midpoint = (2 * m + 1) << k;
      for (uint64_t w : {representable, midpoint})
        if (w < ten19)
          for (uint64_t v : {w - 1, w, w + 1}) agree<T>(v, 0);
    }
    uint64_t five = 1;
    for (int k = 1; k <= 27 && (2 * m + 1) <= (ten19 - 1) / (five * 5); ++k) {
      five *= 5;
      const uint64_t w = (2 * m + 1) * five;
      for (uint64_t v : {w - 1, w, w + 1}) agree<T>(v, -k);
    }
  }
}

TEST(FirstStep, BoundariesDouble) { boundaries<double>(3); }
TEST(FirstStep, BoundariesFloat) { boundaries<float>(4); }

// The ends of the normal range: the largest finite values and the smallest normal
// ones, with the digits of their neighbourhood ("1.7976931348623157e308",
// "3.4028235e38", "2.2250738585072014e-308", "1.17549435e-38"), every digit count up
// to 19 and their last digits moved up and down, where a carry may reach infinity or a
// value fall below the normal range.
template <class T>
void range_ends(std::initializer_list<const char*> leads, int64_t exponent) {
  for (const char* lead : leads)
    for (size_t digits = 1; digits <= 19 && lead[digits - 1] != '\0'; ++digits) {
      uint64_t w = 0;
      for (size_t i = 0; i < digits; ++i) w = w * 10 + uint64_t(lead[i] - '0');
      const int64_t q = exponent - int64_t(digits - 1);
      for (uint64_t step = 0; step <= 60; ++step) {
        agree<T>(w + step, q);
        if (w > step) agree<T>(w - step, q);
      }
    }
}

TEST(FirstStep, RangeEndsDouble) {
  range_ends<double>({"1797693134862315708145274237317043567981", "1797693134862315807937289714053034150799"}, 308);
  range_ends<double>({"2225073858507201136057409796709131975934", "2225073858507200889024586876085859887650"}, -308);
}

TEST(FirstStep, RangeEndsFloat) {
  range_ends<float>({"3402823466385288598117041834845169254400", "3402823567797336616375393954581993472000"}, 38);
  range_ends<float>({"1175494350822287507968736537222245677819", "1175494280757364291727882991035766513322"}, -38);
}

}  // namespace
