// SPDX-License-Identifier: MIT
#include "support/random.h"

#include <stdlib.h>

namespace test {

uint64_t seed() {
  static const uint64_t s = [] {
    const char* e = getenv("NUMTEXT_TEST_SEED");
    return e ? strtoull(e, nullptr, 0) : 20261222ull;
  }();
  return s;
}

uint64_t scaled(uint64_t n) {
  static const double factor = [] {
    const char* e = getenv("NUMTEXT_TEST_SCALE");
    double f = e ? strtod(e, nullptr) : 1.0;
    return f > 0 ? f : 1.0;
  }();
  double s = double(n) * factor;
  return s < 1 ? 1 : uint64_t(s);
}

uint64_t rng::digits_of_random_length() {
  unsigned digits = unsigned(range(1, 20));
  uint64_t lo = 1;
  for (unsigned i = 1; i < digits; ++i) lo *= 10;
  uint64_t hi = digits == 20 ? UINT64_MAX : lo * 10 - 1;
  return range(lo, hi);
}

}  // namespace test
