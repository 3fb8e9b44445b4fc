/* SPDX-License-Identifier: MIT */
// Random texts and digit runs for the parsers: white space, signs, 0 to 45 digits,
// points anywhere, leading and trailing zeros, every exponent form, magnitudes near
// the overflow, underflow and subnormal boundaries of a format, the infinity and NaN
// words in mixed case and NaN payloads.
#ifndef NUMTEXT_TEST_FLOAT_PARSE_RANDOM_TEXT_H
#define NUMTEXT_TEST_FLOAT_PARSE_RANDOM_TEXT_H

#include <string>

#include "support/random.h"

namespace test {

// Decimal exponents of a format's edges: the largest finite value, the smallest
// normal and the smallest subnormal.
struct decimal_edges {
  int max, min_normal, min_subnormal;
};
inline constexpr decimal_edges float_edges{38, -38, -45}, double_edges{308, -308, -324},
    long_double_edges{4932, -4932, -4951};

struct random_number {
  std::string text;
  bool numeric;  // a decimal number with at most seven exponent digits
};

random_number random_text(rng& r, const decimal_edges& edges);

// A digit run with its exponent (may contain a non-digit).
struct random_run {
  std::string digits;
  int exponent;
};

random_run random_digit_run(rng& r, const decimal_edges& edges);

}  // namespace test

#endif
