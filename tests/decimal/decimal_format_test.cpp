// SPDX-License-Identifier: MIT
// The eight decimal formatters under all five names: exact bytes and results of both
// disciplines at every capacity, the vector path's filler, agreement of the paths on
// random values, and no write outside the buffer.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "orvlc.h"
#include "support/guard.h"
#include "support/names.h"
#include "support/random.h"

namespace {

enum class disc { copy, terminated };
enum class path { dispatched, portable_target, sse4_target, generic, sse4 };

struct formatter {
  std::string name;
  bool is64;
  bool is_signed;
  disc discipline;
  path route;
  int32_t (*call)(char*, size_t, uint64_t);  // value passed as its bit pattern
};

#define ENTRY(base, T, d, suffix, route, fn)                                                     \
  formatter{std::string(#base) + suffix, sizeof(T) == 8, T(-1) < T(0), disc::d, path::route,     \
            [](char* b, size_t n, uint64_t v) { return fn(b, n, T(v)); }},
#define FIVE_NAMES(base, T, d)                          \
  ENTRY(base, T, d, "", dispatched, base)               \
  ENTRY(base, T, d, ".A", portable_target, base##_A)    \
  ENTRY(base, T, d, ".P", sse4_target, base##_P)        \
  ENTRY(base, T, d, "_generic", generic, base##_generic) \
  ENTRY(base, T, d, "_sse4", sse4, base##_sse4)

const std::vector<formatter>& all_formatters() {
  static const std::vector<formatter> list = {NUMTEXT_TEST_FORMATTERS(FIVE_NAMES)};
  return list;
}

bool cpu_has_sse4() { return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt"); }

// Whether a call through this name runs the vector procedure.
bool runs_vector(const formatter& f) {
  if (f.route == path::sse4 || f.route == path::sse4_target) return true;
  if (f.route != path::dispatched) return false;
  return (~uint32_t(__orvel_cpu_feature_indicator_x) & 0x17ecu) == 0;
}

bool callable(const formatter& f) { return !runs_vector(f) || cpu_has_sse4(); }

std::string text_of(const formatter& f, uint64_t v) {
  char b[32];
  if (f.is64)
    snprintf(b, sizeof b, f.is_signed ? "%lld" : "%llu", (long long)v);
  else if (f.is_signed)
    snprintf(b, sizeof b, "%d", int32_t(uint32_t(v)));
  else
    snprintf(b, sizeof b, "%u", uint32_t(v));
  return b;
}

// The buffer a call must leave, from a buffer filled with `fill`: the discipline's run,
// then the filler that the 64-bit copy-discipline vector procedure writes behind the
// terminator of a 7- to 14-digit magnitude (zero characters up to block position 15, and
// a zero byte at position 15 for 7 digits), positions counted after the sign.
std::string expected_buffer(const formatter& f, uint64_t v, size_t cap, char fill) {
  std::string t = text_of(f, v);
  std::string out(cap, fill);
  if (f.discipline == disc::copy) {
    for (size_t i = 0; i < cap && i <= t.size(); ++i) out[i] = i < t.size() ? t[i] : '\0';
  } else if (cap > 0) {
    size_t k = std::min(cap - 1, t.size());
    for (size_t i = 0; i < k; ++i) out[i] = t[i];
    out[k] = '\0';
  }
  if (f.discipline == disc::copy && f.is64 && runs_vector(f)) {
    size_t sign = t[0] == '-' ? 1 : 0;
    size_t digits = t.size() - sign;
    size_t n = cap > sign ? cap - sign : 0;
    if (digits >= 7 && digits <= 16 && n > digits + 1) {
      for (size_t i = digits + 1; i < std::min<size_t>(n, 16); ++i) out[sign + i] = '0';
      if (digits == 7 && n >= 16) out[sign + 15] = '\0';
    }
  }
  return out;
}

// Representative values of a width: every power-of-ten boundary, odd and even digit
// counts, the extremes, and the negatives of all of them for signed types.
std::vector<uint64_t> boundary_values(const formatter& f) {
  std::vector<uint64_t> v = {0, 7, 10, 99, 100, 123, 1234, 12345, 999999, 1000000, 1234567};
  uint64_t max = f.is64 ? (f.is_signed ? INT64_MAX : UINT64_MAX) : (f.is_signed ? INT32_MAX : UINT32_MAX);
  for (uint64_t p = 1;; p *= 10) {
    for (uint64_t x : std::initializer_list<uint64_t>{p - 1, p, p + 1})
      if (x <= max) v.push_back(x);
    if (p > max / 10) break;
  }
  for (uint64_t x : std::initializer_list<uint64_t>{4294967295u, uint64_t(1844) * 10000000000000000ull, 10000000000000000000ull,
                     999999999999999999ull, 10000000000000000ull, 9999999999999999ull, 1234567890ull})
    if (x <= max) v.push_back(x);
  v.push_back(max);
  if (f.is_signed) {
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(f.is64 ? uint64_t(-int64_t(v[i])) : uint64_t(uint32_t(-int32_t(v[i]))));
    v.push_back(f.is64 ? uint64_t(INT64_MIN) : uint64_t(uint32_t(INT32_MIN)));
  }
  return v;
}

void check_every_capacity(const formatter& f, uint64_t v) {
  std::string t = text_of(f, v);
  for (size_t cap = 0; cap <= t.size() + 2; ++cap) {
    std::string buf(cap + 24, char(0xa5));
    int32_t r = f.call(cap == 0 ? nullptr : buf.data(), cap, v);
    std::string want = expected_buffer(f, v, cap, char(0xa5)) + std::string(24, char(0xa5));
    ASSERT_EQ(r, int32_t(t.size())) << f.name << " value " << t << " cap " << cap;
    ASSERT_EQ(buf, want) << f.name << " value " << t << " cap " << cap;
  }
}

TEST(DecimalFormat, EveryNameEveryCapacityOnBoundaries) {
  for (const formatter& f : all_formatters()) {
    if (!callable(f)) continue;
    for (uint64_t v : boundary_values(f)) check_every_capacity(f, v);
  }
}

// The worked cases, literally. '~' marks a byte the call leaves as it was; the vector
// column, where given, is what the 64-bit copy-discipline vector procedure leaves.
struct literal_case {
  const char* name;
  uint64_t value;
  std::string bytes;
  int32_t result;
  std::string vector_bytes;
};

TEST(DecimalFormat, WorkedCases) {
  using namespace std::string_literals;
  const literal_case cases[] = {
      {"__NCV_i_to_str", uint64_t(-5), "-", 2, ""},
      {"__NCV_i_to_str", uint64_t(-5), "-5", 2, ""},
      {"__NCV_i_to_str", uint64_t(-5), "-5\0"s, 2, ""},
      {"__NCV_int_to_string", uint64_t(-5), "\0"s, 2, ""},
      {"__NCV_int_to_string", uint64_t(-5), "-\0"s, 2, ""},
      {"__NCV_int_to_string", uint64_t(-5), "-5\0"s, 2, ""},
      {"__NCV_int_to_string", uint64_t(-12345), "-12\0"s, 6, ""},
      {"__NCV_ull_to_str", 12345, "123", 5, ""},
      {"__NCV_uint64_to_string", 12345, "12\0"s, 5, ""},
      {"__NCV_u_to_str", 4294967295u, "4", 10, ""},
      {"__NCV_uint_to_string", 4294967295u, "4\0"s, 10, ""},
      {"__NCV_uint64_to_string", UINT64_MAX, "1\0"s, 20, ""},
      {"__NCV_uint64_to_string", UINT64_MAX, "18\0"s, 20, ""},
      {"__NCV_uint64_to_string", UINT64_MAX, "184\0"s, 20, ""},
      {"__NCV_ull_to_str", 1234567890, "1234567890\0~~~~~~~~~"s, 10, "1234567890\0" "00000~~~~"s},
      {"__NCV_ull_to_str", 1234567, "1234567\0~~~~~~~~"s, 7, "1234567\0" "0000000\0"s},
      {"__NCV_ull_to_str", 1234567890, "1234567890\0"s, 10, ""},
      {"__NCV_ll_to_str", uint64_t(-1234567), "-1234567\0~~~~~~~~"s, 8, "-1234567\0" "0000000\0"s},
  };
  for (const literal_case& c : cases) {
    size_t cap = c.bytes.size();
    for (const formatter& f : all_formatters()) {
      std::string base(c.name);
      bool same = f.name == base || f.name == base + ".A" || f.name == base + ".P" ||
                  f.name == base + "_generic" || f.name == base + "_sse4";
      if (!same || !callable(f)) continue;
      std::string buf(cap, '~');
      ASSERT_EQ(f.call(buf.data(), cap, c.value), c.result) << f.name;
      bool filler = runs_vector(f) && f.is64 && f.discipline == disc::copy && !c.vector_bytes.empty();
      EXPECT_EQ(buf, filler ? c.vector_bytes : c.bytes) << f.name << " cap " << cap;
    }
  }
}

TEST(DecimalFormat, CapacityZeroWithNullBuffer) {
  for (const formatter& f : all_formatters()) {
    if (!callable(f)) continue;
    EXPECT_EQ(f.call(nullptr, 0, f.is64 ? uint64_t(INT64_MIN) : uint64_t(uint32_t(INT32_MIN))),
              f.is_signed ? (f.is64 ? 20 : 11) : (f.is64 ? 19 : 10))
        << f.name;
  }
}

// Random bit patterns and random digit counts: every name gives what the model says,
// at a random capacity.
TEST(DecimalFormat, RandomValuesAgreeWithModel) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(1);
  for (uint64_t i = 0, n = test::scaled(200000); i < n; ++i) {
    uint64_t v = i % 3 == 0 ? rng.bits() : i % 3 == 1 ? rng.digits_of_random_length() : rng.bits_of_random_length();
    if (rng.chance(30)) v = uint64_t(-int64_t(v));
    size_t cap = size_t(rng.range(0, 24));
    for (const formatter& f : all_formatters()) {
      if (!callable(f)) continue;
      uint64_t x = f.is64 ? v : uint64_t(uint32_t(v));
      char buf[32];
      memset(buf, 0x5c, sizeof buf);
      int32_t r = f.call(buf, cap, x);
      std::string want = expected_buffer(f, x, cap, char(0x5c));
      ASSERT_EQ(r, int32_t(text_of(f, x).size())) << f.name << " " << text_of(f, x);
      ASSERT_EQ(std::string(buf, cap), want) << f.name << " " << text_of(f, x) << " cap " << cap;
      ASSERT_EQ(std::string(buf + cap, sizeof buf - cap), std::string(sizeof buf - cap, char(0x5c))) << f.name;
    }
  }
}

// Writing into a buffer that ends right before a PROT_NONE page: any byte written at or
// beyond the capacity faults.
TEST(DecimalFormat, NoWriteOutsideTheBuffer) {
  test::guarded_region region;
  for (const formatter& f : all_formatters()) {
    if (!callable(f)) continue;
    for (uint64_t v : boundary_values(f)) {
      std::string t = text_of(f, v);
      for (size_t cap = 0; cap <= t.size() + 2; ++cap) {
        char* buf = region.tail(cap);
        memset(buf, 0x33, cap);
        ASSERT_EQ(f.call(buf, cap, v), int32_t(t.size()));
        ASSERT_EQ(std::string(buf, cap), expected_buffer(f, v, cap, 0x33)) << f.name << " " << t << " cap " << cap;
      }
    }
  }
}

}  // namespace
