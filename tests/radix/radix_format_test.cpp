// SPDX-License-Identifier: MIT
// The sixteen octal and hexadecimal formatters: texts against snprintf's "%llo" and
// "%llx" of the magnitude after a "-", every capacity from 0 to L + 2 under both
// disciplines, bytes after the written run unchanged, and buffers that end right
// before a PROT_NONE page.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

#include "numtext.h"
#include "support/guard.h"
#include "support/random.h"

namespace {

struct formatter {
  const char* name;
  unsigned radix;
  unsigned width;
  bool is_signed;
  bool copy;  // else terminated
  int32_t (*call)(char* buf, size_t cap, uint64_t bits);
};

template <class T, int32_t (*F)(char*, size_t, T)>
int32_t call_with_bits(char* buf, size_t cap, uint64_t bits) {
  return F(buf, cap, T(bits));
}

#define FORMATTER(name, T, radix, copy) \
  formatter { #name, radix, 8 * sizeof(T), std::is_signed_v<T>, copy, &call_with_bits<T, name> }

const std::vector<formatter> formatters = {
    FORMATTER(__NCV_i_to_oct_str, int32_t, 8, true),          FORMATTER(__NCV_u_to_oct_str, uint32_t, 8, true),
    FORMATTER(__NCV_ll_to_oct_str, int64_t, 8, true),         FORMATTER(__NCV_ull_to_oct_str, uint64_t, 8, true),
    FORMATTER(__NCV_i_to_hex_str, int32_t, 16, true),         FORMATTER(__NCV_u_to_hex_str, uint32_t, 16, true),
    FORMATTER(__NCV_ll_to_hex_str, int64_t, 16, true),        FORMATTER(__NCV_ull_to_hex_str, uint64_t, 16, true),
    FORMATTER(__NCV_int_to_oct_string, int32_t, 8, false),    FORMATTER(__NCV_uint_to_oct_string, uint32_t, 8, false),
    FORMATTER(__NCV_int64_to_oct_string, int64_t, 8, false),  FORMATTER(__NCV_uint64_to_oct_string, uint64_t, 8, false),
    FORMATTER(__NCV_int_to_hex_string, int32_t, 16, false),   FORMATTER(__NCV_uint_to_hex_string, uint32_t, 16, false),
    FORMATTER(__NCV_int64_to_hex_string, int64_t, 16, false), FORMATTER(__NCV_uint64_to_hex_string, uint64_t, 16, false),
};

const formatter& named(const char* name) {
  for (const formatter& f : formatters)
    if (strcmp(f.name, name) == 0) return f;
  abort();
}

// The full text of `bits` read as the formatter's type: "-" and the magnitude.
std::string expected_text(const formatter& f, uint64_t bits) {
  if (f.width == 32) bits = f.is_signed ? uint64_t(int64_t(int32_t(uint32_t(bits)))) : uint32_t(bits);
  bool negative = f.is_signed && int64_t(bits) < 0;
  uint64_t magnitude = negative ? 0 - bits : bits;
  char b[32];
  snprintf(b, sizeof b, f.radix == 8 ? "%s%llo" : "%s%llx", negative ? "-" : "", (unsigned long long)magnitude);
  return b;
}

// The bytes the discipline writes for text t and capacity n.
std::string expected_bytes(const formatter& f, const std::string& t, size_t n) {
  std::string t0 = t + '\0';
  if (f.copy) return t0.substr(0, n < t0.size() ? n : t0.size());
  if (n == 0) return "";
  return t.substr(0, n - 1 < t.size() ? n - 1 : t.size()) + '\0';
}

// Every capacity from 0 to L + 2, in a buffer of sentinel bytes and in one that ends
// at a PROT_NONE page; returns false after the first difference.
bool check_every_capacity(const formatter& f, uint64_t bits, test::guarded_region& region) {
  const std::string t = expected_text(f, bits);
  SCOPED_TRACE(std::string(f.name) + " " + t);
  for (size_t n = 0; n <= t.size() + 2; ++n) {
    char buf[64];
    memset(buf, 0x5a, sizeof buf);
    int32_t r = f.call(n == 0 ? nullptr : buf, n, bits);
    std::string want = expected_bytes(f, t, n);
    EXPECT_EQ(r, int32_t(t.size()));
    EXPECT_EQ(std::string(buf, want.size()), want) << "capacity " << n;
    for (size_t i = want.size(); i < sizeof buf; ++i)
      if (buf[i] != 0x5a) {
        ADD_FAILURE() << "capacity " << n << ": byte " << i << " after the run changed";
        return false;
      }
    char* guarded = region.tail(n);
    EXPECT_EQ(f.call(guarded, n, bits), int32_t(t.size()));
    EXPECT_EQ(std::string(guarded, want.size()), want) << "capacity " << n << " before the guard page";
    if (::testing::Test::HasFailure()) return false;
  }
  return true;
}

TEST(RadixFormat, ListedValues) {
  struct row {
    const char* name;
    uint64_t bits;
    const char* text;
  };
  const row rows[] = {
      {"__NCV_u_to_oct_str", 0, "0"},
      {"__NCV_u_to_hex_str", 0, "0"},
      {"__NCV_u_to_oct_str", 7, "7"},
      {"__NCV_u_to_oct_str", 8, "10"},
      {"__NCV_u_to_oct_str", 63, "77"},
      {"__NCV_u_to_oct_str", 64, "100"},
      {"__NCV_uint_to_hex_string", 15, "f"},
      {"__NCV_uint_to_hex_string", 16, "10"},
      {"__NCV_uint_to_hex_string", 255, "ff"},
      {"__NCV_uint_to_hex_string", 256, "100"},
      {"__NCV_u_to_oct_str", 4294967295u, "37777777777"},
      {"__NCV_u_to_hex_str", 4294967295u, "ffffffff"},
      {"__NCV_ull_to_oct_str", UINT64_MAX, "1777777777777777777777"},
      {"__NCV_uint64_to_hex_string", UINT64_MAX, "ffffffffffffffff"},
      {"__NCV_i_to_oct_str", uint64_t(-1), "-1"},
      {"__NCV_int64_to_hex_string", uint64_t(-1), "-1"},
      {"__NCV_int_to_oct_string", uint32_t(INT32_MIN), "-20000000000"},
      {"__NCV_i_to_hex_str", uint32_t(INT32_MIN), "-80000000"},
      {"__NCV_ll_to_oct_str", uint64_t(INT64_MIN), "-1000000000000000000000"},
      {"__NCV_int64_to_hex_string", uint64_t(INT64_MIN), "-8000000000000000"},
      {"__NCV_ll_to_hex_str", uint64_t(INT64_MAX), "7fffffffffffffff"},
      {"__NCV_int_to_hex_string", 0xabcdef, "abcdef"},
  };
  for (const row& c : rows) {
    const formatter& f = named(c.name);
    char buf[32];
    EXPECT_EQ(f.call(buf, sizeof buf, c.bits), int32_t(strlen(c.text))) << c.name << " " << c.text;
    EXPECT_STREQ(buf, c.text) << c.name;
  }
}

TEST(RadixFormat, DisciplineTables) {
  struct row {
    const char* name;
    int64_t value;
    size_t cap;
    std::string bytes;
    int32_t result;
  };
  const row rows[] = {
      {"__NCV_i_to_hex_str", -255, 1, "-", 3},
      {"__NCV_i_to_hex_str", -255, 3, "-ff", 3},
      {"__NCV_i_to_hex_str", -255, 4, std::string("-ff\0", 4), 3},
      {"__NCV_int_to_hex_string", -255, 1, std::string("\0", 1), 3},
      {"__NCV_int_to_hex_string", -255, 2, std::string("-\0", 2), 3},
      {"__NCV_int_to_hex_string", -255, 3, std::string("-f\0", 3), 3},
      {"__NCV_ull_to_oct_str", -1, 22, "1777777777777777777777", 22},
      {"__NCV_ull_to_oct_str", -1, 23, std::string("1777777777777777777777\0", 23), 22},
      {"__NCV_uint64_to_oct_string", -1, 22, std::string("177777777777777777777\0", 22), 22},
      {"__NCV_i_to_oct_str", INT32_MIN, 0, "", 12},
  };
  for (const row& c : rows) {
    char buf[32];
    memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(named(c.name).call(buf, c.cap, uint64_t(c.value)), c.result) << c.name;
    EXPECT_EQ(std::string(buf, c.bytes.size()), c.bytes) << c.name << " cap " << c.cap;
    EXPECT_EQ(buf[c.bytes.size()], 'Z') << c.name << " cap " << c.cap;
  }
}

TEST(RadixFormat, EveryCapacityForEdgeAndRandomValues) {
  NUMTEXT_SEED_TRACE();
  test::guarded_region region;
  test::rng r(41);
  std::vector<uint64_t> values = {0, 1, 7, 8, 15, 16, 63, 64, 255, 256, 4095, 4096};
  for (unsigned shift : {31u, 32u, 63u}) {
    uint64_t p = uint64_t(1) << shift;
    for (uint64_t v : {p - 1, p, p + 1, 0 - p, 0 - p - 1, 0 - p + 1}) values.push_back(v);
  }
  values.push_back(UINT64_MAX);
  for (int i = 0; i < 300; ++i) {
    uint64_t v = r.bits_of_random_length();
    values.push_back(r.chance(50) ? v : 0 - v);
  }
  for (const formatter& f : formatters)
    for (uint64_t v : values)
      if (!check_every_capacity(f, v, region)) return;
}

}  // namespace
