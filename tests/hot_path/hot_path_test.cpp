// SPDX-License-Identifier: MIT
// The native paths of every family call nothing that interpose.h counts: every exported
// name of the decimal and radix integer conversions, the float and double formatters at
// their native precisions and magnitudes, and the float parsers (NaN payloads aside),
// over a sample of inputs, under every capacity class and both end-pointer forms. And
// the calls that are meant to reach libc are seen, so the counting is shown to work.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "interpose.h"
#include "support/names.h"
#include "support/random.h"

namespace {

// Keeps the results alive.
volatile long double kept;
template <class A, class B>
void sink(A a, B b) {
  kept = (long double)a + (long double)b;
}

bool have_sse4() { return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt"); }

// Every integer formatter through one signature: the value's bits, cut to its width.
struct int_formatter {
  const char* name;
  int32_t (*call)(char*, size_t, uint64_t);
  bool sse4;  // runs only on a processor with the SSE4.2 features
};

#define HOT_FORMATTER_NAMES(base, T, disc)                                                                 \
  {#base, [](char* b, size_t c, uint64_t v) { return base(b, c, T(v)); }, false},                          \
      {#base ".A", [](char* b, size_t c, uint64_t v) { return base##_A(b, c, T(v)); }, false},             \
      {#base ".P", [](char* b, size_t c, uint64_t v) { return base##_P(b, c, T(v)); }, true},              \
      {#base "_generic", [](char* b, size_t c, uint64_t v) { return base##_generic(b, c, T(v)); }, false}, \
      {#base "_sse4", [](char* b, size_t c, uint64_t v) { return base##_sse4(b, c, T(v)); }, true},
#define HOT_RADIX_FORMATTER(name, T) {#name, [](char* b, size_t c, uint64_t v) { return name(b, c, T(v)); }, false},

const int_formatter int_formatters[] = {
    NUMTEXT_TEST_FORMATTERS(HOT_FORMATTER_NAMES)
    HOT_RADIX_FORMATTER(__NCV_i_to_oct_str, int32_t) HOT_RADIX_FORMATTER(__NCV_u_to_oct_str, uint32_t)
    HOT_RADIX_FORMATTER(__NCV_ll_to_oct_str, int64_t) HOT_RADIX_FORMATTER(__NCV_ull_to_oct_str, uint64_t)
    HOT_RADIX_FORMATTER(__NCV_i_to_hex_str, int32_t) HOT_RADIX_FORMATTER(__NCV_u_to_hex_str, uint32_t)
    HOT_RADIX_FORMATTER(__NCV_ll_to_hex_str, int64_t) HOT_RADIX_FORMATTER(__NCV_ull_to_hex_str, uint64_t)
    HOT_RADIX_FORMATTER(__NCV_int_to_oct_string, int32_t) HOT_RADIX_FORMATTER(__NCV_uint_to_oct_string, uint32_t)
    HOT_RADIX_FORMATTER(__NCV_int64_to_oct_string, int64_t)
    HOT_RADIX_FORMATTER(__NCV_uint64_to_oct_string, uint64_t)
    HOT_RADIX_FORMATTER(__NCV_int_to_hex_string, int32_t) HOT_RADIX_FORMATTER(__NCV_uint_to_hex_string, uint32_t)
    HOT_RADIX_FORMATTER(__NCV_int64_to_hex_string, int64_t)
    HOT_RADIX_FORMATTER(__NCV_uint64_to_hex_string, uint64_t)};

// Every integer parser through one signature: counted text, the end pointer optional.
struct int_parser {
  const char* name;
  uint64_t (*call)(const char*, size_t, char**);
  bool sse4;
};

#define HOT_PARSE_counted(f) [](const char* t, size_t n, char** e) { return uint64_t(f(t, n, e)); }
#define HOT_PARSE_terminated(f) [](const char* t, size_t, char** e) { return uint64_t(f(t, e)); }
#define HOT_PARSER_NAMES(base, T, form)                              \
  {#base, HOT_PARSE_##form(base), false},                            \
      {#base ".A", HOT_PARSE_##form(base##_A), false},               \
      {#base ".P", HOT_PARSE_##form(base##_P), true},                \
      {#base "_generic", HOT_PARSE_##form(base##_generic), false},   \
      {#base "_sse4", HOT_PARSE_##form(base##_sse4), true},
#define HOT_RADIX_PARSER(name, form) {#name, HOT_PARSE_##form(name), false},

const int_parser int_parsers[] = {
    NUMTEXT_TEST_DECIMAL_PARSERS(HOT_PARSER_NAMES)
    HOT_RADIX_PARSER(__NCV_oct_str_to_i, counted) HOT_RADIX_PARSER(__NCV_oct_str_to_u, counted)
    HOT_RADIX_PARSER(__NCV_oct_str_to_ll, counted) HOT_RADIX_PARSER(__NCV_oct_str_to_ull, counted)
    HOT_RADIX_PARSER(__NCV_hex_str_to_i, counted) HOT_RADIX_PARSER(__NCV_hex_str_to_u, counted)
    HOT_RADIX_PARSER(__NCV_hex_str_to_ll, counted) HOT_RADIX_PARSER(__NCV_hex_str_to_ull, counted)
    HOT_RADIX_PARSER(__NCV_oct_string_to_int, terminated) HOT_RADIX_PARSER(__NCV_oct_string_to_uint, terminated)
    HOT_RADIX_PARSER(__NCV_oct_string_to_int64, terminated)
    HOT_RADIX_PARSER(__NCV_oct_string_to_uint64, terminated)
    HOT_RADIX_PARSER(__NCV_hex_string_to_int, terminated) HOT_RADIX_PARSER(__NCV_hex_string_to_uint, terminated)
    HOT_RADIX_PARSER(__NCV_hex_string_to_int64, terminated)
    HOT_RADIX_PARSER(__NCV_hex_string_to_uint64, terminated)};

// Values of every decimal length, their negatives (as bit patterns) and the extremes.
std::vector<uint64_t> int_values() {
  test::rng rng(71);
  std::vector<uint64_t> v = {0, 1, 9, 10, 99, 100, 999999, 1000000, UINT32_MAX, uint64_t(INT32_MIN),
                             uint64_t(INT64_MAX), uint64_t(INT64_MIN), UINT64_MAX};
  for (int i = 0; i < 200; ++i) {
    uint64_t x = rng.digits_of_random_length();
    v.push_back(x);
    v.push_back(0 - x);
  }
  return v;
}

// Texts the integer parsers meet: every radix's digits, signs, blanks, junk after the
// number, nothing at all, and values beyond every width (the range errors).
std::vector<std::string> int_texts() {
  std::vector<std::string> t = {"",
                                "   ",
                                "+",
                                "-0",
                                "007",
                                "  +123",
                                "\t\n -45x",
                                "12abc",
                                "ff",
                                "7fffffff",
                                "FFFFFFFFFFFFFFFF",
                                "0x1f",
                                "777",
                                "1777777777777777777777",
                                "2147483648",
                                "-2147483649",
                                "4294967296",
                                "9223372036854775808",
                                "18446744073709551615",
                                "18446744073709551616",
                                "000000000000000000000018446744073709551615",
                                "99999999999999999999999999"};
  test::rng rng(72);
  for (int i = 0; i < 100; ++i) t.push_back(std::to_string(rng.digits_of_random_length()));
  return t;
}

TEST(HotPath, IntegerFormattersCallNothing) {
  NUMTEXT_SEED_TRACE();
  for (const int_formatter& f : int_formatters) {
    if (f.sse4 && !have_sse4()) continue;
    for (uint64_t v : int_values())
      for (size_t cap : {size_t(0), size_t(1), size_t(3), size_t(64)}) {
        char buf[64];
        hot::counts c = hot::count([&] { f.call(buf, cap, v); });
        ASSERT_EQ(c.total(), 0) << f.name << " of " << v << " with capacity " << cap;
      }
  }
}

TEST(HotPath, IntegerParsersCallNothing) {
  NUMTEXT_SEED_TRACE();
  for (const int_parser& p : int_parsers) {
    if (p.sse4 && !have_sse4()) continue;
    for (const std::string& t : int_texts())
      for (size_t len : {t.size(), t.size() / 2}) {
        char* end = nullptr;
        hot::counts c = hot::count([&] {
          p.call(t.c_str(), len, nullptr);
          p.call(t.c_str(), len, &end);
        });
        ASSERT_EQ(c.total(), 0) << p.name << " of \"" << t << "\" (length " << len << ")";
      }
  }
}

// The float and double formatters at every native precision of each style.
struct float_formatter {
  const char* name;
  int32_t (*call)(char*, size_t, int32_t, double);
  int32_t native_max;  // the largest native precision
  bool fixed;          // native only for magnitudes below 10^(18 - precision)
};

#define HOT_FLOAT(name, native, fixed) \
  {#name, [](char* b, size_t c, int32_t p, double v) { return name(b, c, p, float(v)); }, native, fixed}
#define HOT_DOUBLE(name, native, fixed) {#name, name, native, fixed}

const float_formatter float_formatters[] = {
    HOT_DOUBLE(__NCV_d_to_str, 18, false),        HOT_DOUBLE(__NCV_double_to_string, 18, false),
    HOT_DOUBLE(__NCV_d_to_str_e, 17, false),      HOT_DOUBLE(__NCV_double_to_string_e, 17, false),
    HOT_DOUBLE(__NCV_d_to_str_f, 6, true),        HOT_DOUBLE(__NCV_double_to_string_f, 6, true),
    HOT_FLOAT(__NCV_f_to_str, 9, false),          HOT_FLOAT(__NCV_float_to_string, 9, false),
    HOT_FLOAT(__NCV_f_to_str_e, 8, false),        HOT_FLOAT(__NCV_float_to_string_e, 8, false),
    HOT_FLOAT(__NCV_f_to_str_f, 6, true),         HOT_FLOAT(__NCV_float_to_string_f, 6, true),
};

std::vector<double> float_values() {
  test::rng rng(73);
  std::vector<double> v = {0.0, -0.0, 1.0, -1.5, 0.1, 1e-5, 123456, 9.9999996, 0x1p-1074, 0x1p-149, 3.4e38,
                           1.7976931348623157e308, INFINITY, -INFINITY, NAN, -NAN};
  for (int i = 0; i < 200; ++i) {
    uint64_t bits = rng.bits();
    double d;
    memcpy(&d, &bits, sizeof d);
    v.push_back(d);
    v.push_back(ldexp(double(rng.bits() >> 11), int(rng.range(0, 90)) - 73));  // about 1e-6 to 1e12
  }
  return v;
}

TEST(HotPath, FloatFormattersCallNothingAtNativePrecisions) {
  NUMTEXT_SEED_TRACE();
  for (const float_formatter& f : float_formatters)
    for (double v : float_values()) {
      for (int32_t p = -1; p <= f.native_max; ++p) {
        // the fixed style is native for finite values below 10^(18-P) only (a
        // negative precision acts as 6)
        if (f.fixed && !(fabs(v) < 0.99 * pow(10.0, 18 - (p < 0 ? 6 : p)))) continue;
        for (size_t cap : {size_t(0), size_t(3), size_t(512)}) {
          char buf[512];
          hot::counts c = hot::count([&] { f.call(buf, cap, p, v); });
          ASSERT_EQ(c.total(), 0) << f.name << " precision " << p << " of " << v << " capacity " << cap;
        }
      }
    }
}

// The float parsers on whole texts and on digit runs.
std::vector<std::string> float_texts() {
  std::vector<std::string> t = {"",       "  -1.5e3", "1e",       "1ex",     ".5",       "-.5e1",   "5.",
                                "0",      "-0.0",     "1e400",    "1e-400",  "1e9999999", "3.6e-4951",
                                "1e4933", "inf",      "-Infinity", "nan",    "NAN",      "x",       "+-1",
                                "123456789012345678901234567890e-10", "0.000000000000000000000000000001",
                                "1.17549435e-38", "16777217", "4.9e-324", "1.7976931348623157e308"};
  test::rng rng(74);
  for (int i = 0; i < 100; ++i) {
    uint64_t bits = rng.bits();
    double d;
    memcpy(&d, &bits, sizeof d);
    char b[64];
    snprintf(b, sizeof b, i % 2 ? "%.17g" : "%.6e", d);
    t.push_back(b);
  }
  return t;
}

TEST(HotPath, FloatParsersCallNothing) {
  NUMTEXT_SEED_TRACE();
  for (const std::string& t : float_texts()) {
    const char* s = t.c_str();
    char* end = nullptr;
    int count = int(t.size());
    hot::counts c = hot::count([&] {
      sink(__NCV_string_to_float(s, nullptr), __NCV_string_to_float(s, &end));
      sink(__NCV_string_to_double(s, nullptr), __NCV_string_to_double(s, &end));
      sink(__NCV_string_to_long_double(s, nullptr), __NCV_string_to_long_double(s, &end));
      sink(__NCV_str_to_f(s, count, -7, nullptr), __NCV_str_to_f(s, count, 30, &end));
      sink(__NCV_str_to_d(s, count, -7, nullptr), __NCV_str_to_d(s, count, 300, &end));
      sink(__NCV_str_to_ld(s, count, -7, nullptr), __NCV_str_to_ld(s, count, 4000, &end));
    });
    ASSERT_EQ(c.total(), 0) << "\"" << t << "\"";
  }
}

// The calls that do reach libc are counted: so the zeros above are no blind spot.
TEST(HotPath, DelegatedCallsAreCounted) {
  char buf[128];
  hot::counts t = hot::count([&] { __NCV_double_to_string(buf, sizeof buf, 40, 0.1); });
  EXPECT_EQ(t.prints, 1);
  EXPECT_EQ(t.allocations, 0);
  hot::counts c = hot::count([&] { __NCV_d_to_str(buf, sizeof buf, 40, 0.1); });
  EXPECT_GE(c.prints, 1);  // the length, then the text into the staging buffer
  EXPECT_EQ(c.allocations, 1);
  EXPECT_EQ(c.frees, 1);
  EXPECT_EQ(c.copies, 1);
  hot::counts f = hot::count([&] { __NCV_f_to_str_e(buf, sizeof buf, 40, 0.1f); });
  EXPECT_GE(f.prints, 1);
  EXPECT_EQ(f.allocations, 1);
  hot::counts ld = hot::count([&] { __NCV_long_double_to_string(buf, sizeof buf, 40, 0.1L); });
  EXPECT_EQ(ld.prints, 1);
  // a NaN payload is read by strtoull
  hot::counts nan = hot::count([&] { (void)__NCV_string_to_double("nan(0x12)", nullptr); });
  EXPECT_EQ(nan.parses, 1);
  // and every counted name that a shared library looks up is this program's
  for (const char* name : hot::counted_names) EXPECT_EQ(dlsym(RTLD_DEFAULT, name), hot::own_entry(name)) << name;
  hot::counts m = hot::count([&] {
    void* (*volatile copy)(void*, const void*, size_t) = memcpy;
    void* (*volatile fill)(void*, int, size_t) = memset;
    copy(buf, "abc", 3);
    fill(buf, 0, 3);
  });
  EXPECT_EQ(m.memory, 2);
}

}  // namespace
