// SPDX-License-Identifier: MIT
// The full road of the integer formatters (digits counted, pairs written from the back
// straight into the buffer, taken when the capacity holds the whole text) against the
// careful road, the digit-area procedure that the full road replaced for those
// capacities. Every formatter template takes part: decimal, octal and hexadecimal, both
// widths and signednesses, both disciplines, and the SSE4.2 decimal entries against
// their own careful road (the vector procedure, filler included).
//
// The default run: every capacity 0..L+2 around each digit-count boundary of the radix,
// random values at random capacities, and the digit count over every bit length. The
// `long` build of this file (full_road_long_test): every 32-bit value at the tightest
// capacity the full road takes, against a guard page.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "decimal/decimal_format_sse4.h"
#include "decimal/integer_format.h"
#include "radix/radix_traits.h"
#include "support/guard.h"
#include "support/names.h"
#include "support/random.h"

namespace {

using ncv::discipline;

struct road {
  std::string name;
  bool is64, is_signed, copy;
  unsigned radix;
  // value passed as its bit pattern
  int32_t (*full)(char*, size_t, uint64_t);
  int32_t (*careful)(char*, size_t, uint64_t);
};

template <class T, unsigned Radix, discipline D>
road portable_road() {
  return {std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(8 * sizeof(T)) + " radix " +
              std::to_string(Radix) + (D == discipline::copy ? " copy" : " terminated"),
          sizeof(T) == 8,
          std::is_signed_v<T>,
          D == discipline::copy,
          Radix,
          [](char* b, size_t n, uint64_t v) { return ncv::format_integer<T, Radix, D>(b, n, T(v)); },
          [](char* b, size_t n, uint64_t v) { return ncv::format_integer_careful<T, Radix, D>(b, n, T(v)); }};
}

template <unsigned Radix, discipline D>
void add_widths(std::vector<road>& list) {
  list.push_back(portable_road<int32_t, Radix, D>());
  list.push_back(portable_road<uint32_t, Radix, D>());
  list.push_back(portable_road<int64_t, Radix, D>());
  list.push_back(portable_road<uint64_t, Radix, D>());
}

bool cpu_has_sse4() { return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt"); }

// The careful road of SSE4.2 formatter number I (in the order of the name list).
template <int I>
int32_t sse4_careful(char* b, size_t n, uint64_t v) {
  return ncv::sse4::careful_format_for_test(I, b, n, v);
}

const std::vector<road>& all_roads() {
  static const std::vector<road> list = [] {
    std::vector<road> l;
    add_widths<10, discipline::copy>(l);
    add_widths<10, discipline::terminated>(l);
    add_widths<8, discipline::copy>(l);
    add_widths<8, discipline::terminated>(l);
    add_widths<16, discipline::copy>(l);
    add_widths<16, discipline::terminated>(l);
    if (cpu_has_sse4()) {
      int32_t (*const careful[8])(char*, size_t, uint64_t) = {sse4_careful<0>, sse4_careful<1>, sse4_careful<2>,
                                                                sse4_careful<3>, sse4_careful<4>, sse4_careful<5>,
                                                                sse4_careful<6>, sse4_careful<7>};
      int i = 0;
#define SSE4_ROAD(base, T, d)                                                                                \
  l.push_back({#base "_sse4", sizeof(T) == 8, std::is_signed_v<T>, discipline::d == discipline::copy, 10, \
               [](char* b, size_t n, uint64_t v) { return base##_sse4(b, n, T(v)); }, careful[i++]});
      NUMTEXT_TEST_FORMATTERS(SSE4_ROAD)
#undef SSE4_ROAD
    }
    return l;
  }();
  return list;
}

uint64_t width_bits(const road& r, uint64_t v) { return r.is64 ? v : uint64_t(uint32_t(v)); }

// Both roads at one capacity: same result, same bytes inside the capacity, and the full
// road's buffer ends at a guard page, so a write past the capacity faults.
void compare(const road& r, const test::guarded_region& region, uint64_t v, size_t cap) {
  char* full = region.tail(cap);
  memset(full, 0x5a, cap);
  char careful[64];  // capacities here stay below 64
  memset(careful, 0x5a, sizeof careful);
  int32_t a = r.full(full, cap, v);
  int32_t b = r.careful(careful, cap, v);
  ASSERT_EQ(a, b) << r.name << " value bits " << v << " cap " << cap;
  if (memcmp(full, careful, cap) != 0)
    FAIL() << r.name << " value bits " << v << " cap " << cap << ": \"" << std::string(full, cap) << "\" vs \""
           << std::string(careful, cap) << "\"";
}

// m around every power of the radix that the width holds, and the extremes; the
// negatives of all of them for a signed road.
std::vector<uint64_t> boundary_values(const road& r) {
  uint64_t max = r.is64 ? (r.is_signed ? uint64_t(INT64_MAX) : UINT64_MAX) : (r.is_signed ? INT32_MAX : UINT32_MAX);
  std::vector<uint64_t> v = {0, 1, max};
  for (uint64_t p = 1;; p *= r.radix) {
    for (uint64_t x : {p - 1, p, p + 1})
      if (x <= max) v.push_back(x);
    if (p > max / r.radix) break;
  }
  if (r.is_signed) {
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(uint64_t(-int64_t(v[i])));
    v.push_back(uint64_t(INT64_MIN) >> (r.is64 ? 0 : 32));
  }
  for (uint64_t& x : v) x = width_bits(r, x);
  return v;
}

TEST(FullRoad, EveryCapacityAroundEveryDigitCountBoundary) {
  test::guarded_region region;
  for (const road& r : all_roads())
    for (uint64_t v : boundary_values(r)) {
      char probe[32];
      size_t len = size_t(r.careful(probe, sizeof probe, v));
      for (size_t cap = 0; cap <= len + 2; ++cap) compare(r, region, v, cap);
    }
}

TEST(FullRoad, RandomValuesAtRandomCapacities) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(13);
  test::guarded_region region;
  for (uint64_t i = 0, n = test::scaled(100000); i < n; ++i) {
    uint64_t v = i % 2 ? rng.bits() : rng.bits_of_random_length();
    for (const road& r : all_roads()) {
      uint64_t x = width_bits(r, v);
      char probe[32];
      size_t len = size_t(r.careful(probe, sizeof probe, x));
      // mostly the full road's capacities, the tightest of them included
      size_t cap = rng.chance(75) ? len + size_t(rng.range(0, 20)) : size_t(rng.range(0, len));
      compare(r, region, x, cap);
    }
  }
}

// Every value below 10^6 (a tenth of them under memcheck), where the full road takes its
// shortcut for one and two digits and its unrolled steps start: at the tightest full-
// road capacity and at a roomy one, against a guard page.
TEST(FullRoad, EveryValueBelowAMillion) {
  test::guarded_region region;
  for (const road& r : all_roads())
    for (uint64_t m = 0, n = test::scaled(1000000); m < n; ++m)
      for (uint64_t v : {m, r.is_signed ? width_bits(r, uint64_t(-int64_t(m))) : m}) {
        char probe[32];
        size_t len = size_t(r.careful(probe, sizeof probe, v));
        compare(r, region, v, len + 1);
        if (m % 97 == 0) compare(r, region, v, len + 9);
      }
}

// The digit count (bit length, one threshold) over every bit length and around every
// power of the radix.
TEST(FullRoad, DigitCountOfEveryBitLength) {
  auto naive = [](uint64_t m, unsigned radix) {
    int32_t d = 1;
    while (m >= radix) m /= radix, ++d;
    return d;
  };
  std::vector<uint64_t> values = {0, UINT64_MAX};
  for (unsigned b = 1; b < 64; ++b) values.insert(values.end(), {uint64_t(1) << b, (uint64_t(1) << b) - 1});
  for (uint64_t p = 10; p <= UINT64_MAX / 10; p *= 10) values.insert(values.end(), {p - 1, p, p + 1});
  values.insert(values.end(), {10000000000000000000ull - 1, 10000000000000000000ull});
  for (uint64_t m : values) {
    ASSERT_EQ(ncv::digit_count<10>(m), naive(m, 10)) << m;
    ASSERT_EQ(ncv::digit_count<8>(m), naive(m, 8)) << m;
    ASSERT_EQ(ncv::digit_count<16>(m), naive(m, 16)) << m;
    if (m <= UINT32_MAX) {
      ASSERT_EQ(ncv::digit_count<10>(uint32_t(m)), naive(m, 10)) << m;
      ASSERT_EQ(ncv::digit_count<8>(uint32_t(m)), naive(m, 8)) << m;
      ASSERT_EQ(ncv::digit_count<16>(uint32_t(m)), naive(m, 16)) << m;
    }
  }
}

// Every 32-bit value through every 32-bit road at the tightest capacity of the full
// road (copy: L, terminated: L + 1), against a guard page; the value range is split
// among threads.
TEST(FullRoad, Every32BitValue) {
#ifndef NUMTEXT_FULL_ROAD_SWEEP
  GTEST_SKIP() << "the long sweep: full_road_long_test (ctest -L long)";
#endif
  std::vector<const road*> roads;
  for (const road& r : all_roads())
    if (!r.is64) roads.push_back(&r);
  constexpr unsigned threads = 6;
  std::vector<std::string> failures(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      test::guarded_region region;
      uint64_t lo = (uint64_t(1) << 32) * t / threads, hi = (uint64_t(1) << 32) * (t + 1) / threads;
      for (uint64_t v = lo; v < hi && failures[t].empty(); ++v)
        for (const road* r : roads) {
          char careful[16];
          memset(careful, 0x5a, sizeof careful);
          int32_t len = r->careful(careful, sizeof careful, v);
          size_t cap = size_t(len) + (r->copy ? 0 : 1);
          char* full = region.tail(cap);
          memset(full, 0x5a, cap);
          if (r->full(full, cap, v) != len || memcmp(full, careful, cap) != 0) {
            failures[t] = r->name + " value bits " + std::to_string(v);
            break;
          }
        }
    });
  for (auto& th : pool) th.join();
  for (const std::string& f : failures) EXPECT_TRUE(f.empty()) << f;
}

// The lists' word writers (eight_digits and sixteen_digits are checked for every
// value by float_format_layout_test): four_digit_text for every value below 10^4, and
// put_decimal_words for every digit count, each against the value's text; the bytes
// after the digits up to p + 20 are free, none after.
TEST(WordWriters, EveryFourDigitText) {
  for (uint32_t m = 0; m < 10000; ++m) {
    ncv::short_text t = ncv::four_digit_text(m);
    char got[8];
    ncv::store8(got, t.chars);
    ASSERT_EQ(std::string(got, size_t(t.digits)), std::to_string(m)) << m;
  }
}

TEST(WordWriters, DecimalWordsOfEveryDigitCount) {
  test::rng rng(22);
  std::vector<uint64_t> values = {0, UINT64_MAX, 10000000000000000000ull, 9999999999999999999ull};
  for (uint64_t p = 1; p <= UINT64_MAX / 10; p *= 10) values.insert(values.end(), {p - 1, p, p + 1, p * 5 + 3});
  for (int i = 0; i < 100000; ++i) values.push_back(rng.digits_of_random_length());
  for (uint64_t m : values) {
    char got[32];
    memset(got, 'X', sizeof got);
    const int32_t digits = ncv::digit_count<10>(m);
    ncv::put_decimal_words(got, m, digits);
    const std::string want = std::to_string(m);
    ASSERT_EQ(std::string(got, size_t(digits)), want) << m;
    for (size_t i = 21; i < sizeof got; ++i) ASSERT_EQ(got[i], 'X') << m << ": byte " << i;
  }
}

}  // namespace
