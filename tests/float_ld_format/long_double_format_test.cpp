// SPDX-License-Identifier: MIT
// The long double formatters against libc's "%.*L" conversions, on listed cases and on
// random extended values, under every rounding direction, both disciplines and every
// capacity of interest.
#include <limits.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "format_check.h"
#include "numtext.h"
#include "support/x87.h"
#include "support/random.h"

namespace {

using fmtcheck::discipline;

struct ld_function {
  fmtcheck::formatter<long double> f;
  discipline d;
  const char* format;
  const char* name;
};

const ld_function ld_functions[] = {
    {__NCV_long_double_to_string, discipline::terminated, "%.*Lg", "__NCV_long_double_to_string"},
    {__NCV_long_double_to_string_e, discipline::terminated, "%.*Le", "__NCV_long_double_to_string_e"},
    {__NCV_long_double_to_string_f, discipline::terminated, "%.*Lf", "__NCV_long_double_to_string_f"},
    {__NCV_ld_to_str, discipline::copy, "%.*Lg", "__NCV_ld_to_str"},
    {__NCV_ld_to_str_e, discipline::copy, "%.*Le", "__NCV_ld_to_str_e"},
    {__NCV_ld_to_str_f, discipline::copy, "%.*Lf", "__NCV_ld_to_str_f"},
};

// Every function, every rounding direction, every capacity, against libc's text.
void check_against_libc(long double v, int32_t precision) {
  for (const auto& r : fmtcheck::roundings) {
    fmtcheck::scoped_rounding mode(r.mode);
    for (const auto& fn : ld_functions) {
      std::string text = fmtcheck::libc_text(fn.format, int(precision), v);
      ASSERT_TRUE(fmtcheck::check_capacities(fn.f, fn.d, precision, v, text, int32_t(text.size())))
          << fn.name << " precision " << precision << " value " << fmtcheck::libc_text("%La", v) << " rounding "
          << r.name;
    }
  }
}

TEST(LongDoubleFormat, ListedCapacities) {
  char buf[8];
  memset(buf, '#', sizeof buf);
  EXPECT_EQ(__NCV_ld_to_str(buf, 4, 12, 1.25L), 4);
  EXPECT_EQ(std::string(buf, 5), "1.25#");
  memset(buf, '#', sizeof buf);
  EXPECT_EQ(__NCV_ld_to_str(buf, 0, 12, 1.25L), 4);
  EXPECT_EQ(std::string(buf, 2), "##");
  EXPECT_EQ(__NCV_ld_to_str(nullptr, 0, 12, 1.25L), 4);
  EXPECT_EQ(__NCV_ld_to_str(buf, 1, 12, 1.25L), 4);
  EXPECT_EQ(std::string(buf, 2), "1#");
  memset(buf, '#', sizeof buf);
  EXPECT_EQ(__NCV_long_double_to_string(buf, 4, 12, 1.25L), 4);
  EXPECT_EQ(std::string(buf, 5), std::string("1.2\0#", 5));
}

TEST(LongDoubleFormat, NegativePrecisionMeansSix) {
  char buf[32];
  EXPECT_EQ(__NCV_long_double_to_string_e(buf, sizeof buf, -1, 1.25L), 12);
  EXPECT_STREQ(buf, "1.250000e+00");
  EXPECT_EQ(__NCV_ld_to_str_e(buf, sizeof buf, -7, 1.25L), 12);
  EXPECT_STREQ(buf, "1.250000e+00");
  EXPECT_EQ(__NCV_ld_to_str_f(buf, sizeof buf, INT_MIN, 1.25L), 8);
  EXPECT_STREQ(buf, "1.250000");
  EXPECT_EQ(__NCV_long_double_to_string(buf, sizeof buf, -1, 1.25L), 4);
  EXPECT_STREQ(buf, "1.25");
}

TEST(LongDoubleFormat, SpecialAndBoundaryValues) {
  const long double values[] = {
      0.0L, -0.0L, 1.0L, -1.5L, 0.1L, 1.25L, 2.5L, 1e-4L, 1e-5L, 123456.0L, 1e100L, -1e-4000L,
      __builtin_infl(), -__builtin_infl(), __builtin_nanl(""), -__builtin_nanl(""),
      test::x87_value(false, 1, 1ull << 63),             // smallest normal
      test::x87_value(false, 0, 1),                      // smallest denormal
      test::x87_value(true, 0, (1ull << 63) - 1),        // largest denormal
      test::x87_value(false, 16383 + 63, ~0ull),         // 2^64 - 1
      test::x87_value(false, 16383, (1ull << 63) | 1),   // 1 + 2^-63
  };
  for (long double v : values)
    for (int32_t p : {-1, 0, 1, 6, 17, 18, 21, 40, 300}) check_against_libc(v, p);
  // libc takes milliseconds for the thousands of digits of these in the fixed style.
  const long double huge[] = {test::x87_value(false, 0x7ffe, ~0ull), -1e4000L};
  for (long double v : huge)
    for (int32_t p : {-1, 0, 21}) check_against_libc(v, p);
}

// Random significands (integer bit set for normals, clear for denormals) with
// exponents near 1 and over the whole range. Pseudo-denormals, unnormals and the
// other encodings the processor no longer produces are left out.
TEST(LongDoubleFormat, RandomExtendedValues) {
  NUMTEXT_SEED_TRACE();
  test::rng g(0x1d);
  const int32_t precisions[] = {-1, 0, 3, 6, 18, 21, 35};
  for (int i = 0; i < 160; ++i) {
    uint64_t sig = g.bits();
    unsigned exp;
    switch (i % 4) {
      case 0: exp = unsigned(g.range(16383 - 70, 16383 + 70)); break;
      case 1: exp = unsigned(g.range(1, 0x7ffe)); break;
      case 2: exp = unsigned(g.range(16383 - 10, 16383 + 10)); break;
      default: exp = g.chance(10) ? 0 : unsigned(g.range(1, 0x7ffe)); break;
    }
    sig = exp == 0 ? sig & ~(1ull << 63) : sig | (1ull << 63);
    if (exp == 0 && sig == 0) sig = 1;
    long double v = test::x87_value(g.chance(50), exp, sig);
    check_against_libc(v, precisions[g.range(0, std::size(precisions) - 1)]);
  }
}

}  // namespace
