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

uint64_t rng::digits_of_random_length() {
  unsigned digits = unsigned(range(1, 20));
  uint64_t lo = 1;
  for (unsigned i = 1; i < digits; ++i) lo *= 10;
  uint64_t hi = digits == 20 ? UINT64_MAX : lo * 10 - 1;
  return range(lo, hi);
}

}  // namespace test
