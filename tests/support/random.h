/* SPDX-License-Identifier: MIT */
// Seeded random numbers for the random tests; the seed is printed on failure.
#ifndef NUMTEXT_TEST_RANDOM_H
#define NUMTEXT_TEST_RANDOM_H

#include <stdint.h>

#include <random>

namespace test {

// The seed of this run: NUMTEXT_TEST_SEED from the environment, else a fixed default,
// so that a failure reproduces.
uint64_t seed();

// A sample size n scaled by NUMTEXT_TEST_SCALE from the environment (a positive
// factor, 1 when unset), at least 1: instrumented runs such as the memcheck label take
// a smaller sample of the heavy random tests with NUMTEXT_TEST_SCALE=0.1.
uint64_t scaled(uint64_t n);

class rng {
 public:
  explicit rng(uint64_t salt = 0) : gen_(seed() ^ (salt * 0x9e3779b97f4a7c15ull)) {}
  uint64_t bits() { return gen_(); }
  // Uniform in [lo, hi].
  uint64_t range(uint64_t lo, uint64_t hi) { return lo + (hi - lo == UINT64_MAX ? bits() : bits() % (hi - lo + 1)); }
  bool chance(unsigned percent) { return range(0, 99) < percent; }
  // A value with a random number of significant bits, so that every length is common.
  uint64_t bits_of_random_length() {
    unsigned n = unsigned(range(0, 64));
    return n == 0 ? 0 : bits() >> (64 - n);
  }
  // A value with a random number of decimal digits (1 to 20).
  uint64_t digits_of_random_length();

 private:
  std::mt19937_64 gen_;
};

}  // namespace test

#define NUMTEXT_SEED_TRACE() SCOPED_TRACE(::testing::Message() << "NUMTEXT_TEST_SEED=" << ::test::seed())

#endif
