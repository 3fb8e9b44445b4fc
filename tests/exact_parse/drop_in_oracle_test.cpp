// SPDX-License-Identifier: MIT
// The drop-in parsers against glibc in every rounding direction: value bits, end
// pointer and errno, zero-terminated and counted, over texts of every shape.
#include <gtest/gtest.h>

#include "exact_parse/oracle.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

// Compares one text in one direction through both forms. The counted form gets the
// text followed by a digit that lies beyond its length, so that reading byte `length`
// would change the result.
// Texts on which glibc's hexadecimal reading is not correctly rounded and the parsers
// give the correctly rounded result instead (see exact_hex_outcome).
int glibc_hex_faults = 0;

template <class T>
bool same_as_glibc(const std::string& text, int dir) {
  test::rounding_guard d(dir);
  test::outcome want = test::glibc<T>(text.c_str());
  test::outcome got = test::drop_in<T>(text.c_str());
  std::string padded = text + "7";
  test::outcome counted = test::drop_in_counted<T>(padded.data(), text.size());
  if (got == want && counted == want) return true;
  test::outcome exact;
  if (test::exact_hex_outcome<T>(text, exact) && !(exact == want) && got == exact && counted == exact) {
    ++glibc_hex_faults;
    return true;
  }
  const size_t n = test::value_bytes<T>;
  ADD_FAILURE() << "\"" << test::printable(text) << "\" " << test::direction_name(dir) << ": glibc "
                << test::describe(want, n) << ", zero-terminated " << test::describe(got, n) << ", counted "
                << test::describe(counted, n);
  return false;
}

template <class T>
void texts_match(std::string (*shape)(test::rng&, const test::format&), uint64_t salt, uint64_t count) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  int failures = 0;
  for (uint64_t i = 0; i < test::scaled(count) && failures < 10; ++i) {
    std::string text = shape(r, test::format_of<T>());
    for (int dir : test::directions) failures += !same_as_glibc<T>(text, dir);
  }
  if (glibc_hex_faults) printf("correctly rounded where glibc is not (hexadecimal subnormals): %d\n", glibc_hex_faults);
}

std::string words(test::rng& r, const test::format&) { return test::word_text(r); }
std::string junk(test::rng& r, const test::format&) { return test::junk_text(r); }

constexpr uint64_t many = 20000 * NUMTEXT_SWEEP_SCALE, fewer = 4000 * NUMTEXT_SWEEP_SCALE;

#define SHAPE_TESTS(Shape, function, count, salt)                                        \
  TEST(DropInAgainstGlibc, Shape##Float) { texts_match<float>(function, salt, count); }   \
  TEST(DropInAgainstGlibc, Shape##Double) { texts_match<double>(function, salt + 1, count); } \
  TEST(DropInAgainstGlibc, Shape##LongDouble) { texts_match<long double>(function, salt + 2, count / 2); }

SHAPE_TESTS(RoundTrip, test::round_trip_text, many, 10)
SHAPE_TESTS(Short, test::short_text, many, 20)
SHAPE_TESTS(Halfway, test::halfway_text, many, 30)
SHAPE_TESTS(Edges, test::edge_text, many, 40)
SHAPE_TESTS(LongDigitStrings, test::long_text, fewer, 50)
SHAPE_TESTS(Hexadecimal, test::hex_text, many, 60)
SHAPE_TESTS(Words, words, fewer, 70)
SHAPE_TESTS(Junk, junk, many, 80)

// Texts whose reading has one right answer that is easy to get wrong: every end of a
// number that stops early, the words, payloads, signs of zero, and the ranges' ends.
const char* const tricky[] = {
    "", " ", "+", "-", ".", "-.", "+.", ".e1", "e1", "-e1", "x", "0x", "-0x", "+0X", "0x.", "0x.p1", "0xp1",
    "0x0", "0x0.", "0x.0", "0x0p", "0x0p+", "0x00z", "00x1", "0x1p", "0x1p+", "0x1p-", "0x1P3", "0x1.8p1",
    "0x.8", "0x1.", "1e", "1e+", "1E-", "1e+5x", "1.e1", "1.", "1..5", ".5", "-.5e-1", "0", "-0", "-0.0e99",
    "00", "000.000", "0e-99999999999", "-0e99999999999999999999", "0x0p99999999999999999", "1e99999999999999999999",
    "1e-99999999999999999999", "-1e400", "1e-400", "0x1p-99999999999999999999", "0x1p99999999999999999999",
    "inf", "-inf", "INF", "iNfInItY", "infinit", "infinityy", "in", "nan", "-nan", "NaN", "nan(", "nan()",
    "nan(1", "nan(0x7fffff)", "-nan(0x7ffff)", "nan(077)", "nan(0x)", "nan(0x1g)", "nan(-5)", "nan(+5)",
    "nan( 5)", "nan(_)", "nan(abc)", "nan(99999999999999999999999)", "nan(18446744073709551615)",
    "nan(0xffffffffffffffff)", " \t\n\v\f\r1", "\2401", "1\xa0", "- 1", "--1", "+-1", "1,5", "1e0005",
    "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "2.2250738585072011e-308",
    "2.2250738585072014e-308", "1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
    "1.7976931348623159e308", "3.4028235e38", "3.40282357e38", "3.4028236e38", "1.4e-45", "7.0e-46",
    "7.006492321624085e-46", "1.17549435e-38", "1.1754942e-38", "0x1.fffffffffffffp1023",
    "0x1.fffffffffffff8p1023", "0x1.fffffep127", "0x1.ffffffp127", "0x1p-1074", "0x1p-1075", "0x1.8p-1075",
    "0x1p-149", "0x1p-150", "0x1.000001p-150", "0x.00000000000000000000000000000000014750010000000", "0x1.fffffffffffffffep16383", "0x1.ffffffffffffffff8p16383",
    "0x1p-16445", "0x1p-16446", "0x1.00000000000000008p0", "0x1.00000000000000018p0",
    "0x1.000000000000000080000001p0", "0x123456789abcdef0123p-3", "1.18973149535723176502e4932",
    "1.18973149535723176508e4932", "3.64519953188247460253e-4951", "1.82259976594123730126e-4951",
    "0x.00000000000000000000001p-900", "1e-4951", "1e4933", "9007199254740993", "9007199254740992.5",
    "9007199254740993.0000000000000000000000000001", "16777217", "16777217.000001", "1.5", "-1.5", "2.5",
};

template <class T>
void tricky_texts_match() {
  for (const char* text : tricky)
    for (int dir : test::directions) same_as_glibc<T>(text, dir);
}

// Hexadecimal texts against the exact model of their rounding, independent of glibc.
template <class T>
void hex_texts_match_the_model(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  int failures = 0;
  for (uint64_t i = 0; i < test::scaled(many) && failures < 10; ++i) {
    std::string text = test::hex_text(r, test::format_of<T>());
    for (int dir : test::directions) {
      test::rounding_guard d(dir);
      test::outcome want, got = test::drop_in<T>(text.c_str());
      if (!test::exact_hex_outcome<T>(text, want) || got == want) continue;
      ++failures;
      ADD_FAILURE() << "\"" << text << "\" " << test::direction_name(dir) << ": exact "
                    << test::describe(want, test::value_bytes<T>) << ", zero-terminated "
                    << test::describe(got, test::value_bytes<T>);
    }
  }
}

TEST(DropInAgainstTheModel, HexadecimalFloat) { hex_texts_match_the_model<float>(90); }
TEST(DropInAgainstTheModel, HexadecimalDouble) { hex_texts_match_the_model<double>(91); }
TEST(DropInAgainstTheModel, HexadecimalLongDouble) { hex_texts_match_the_model<long double>(92); }

// The values where glibc loses the bit after the precision below the smallest normal
// value, as hexadecimal and as exact decimal texts: the parsers give the exact model's
// outcome.
template <class T>
void glibc_subnormal_faults() {
  const test::format& f = test::format_of<T>();
  const int p = f.precision;
  const unsigned __int128 one = 1;
  // m x 2^e with the leading bit at 2^(min_exponent - 1) or lower and the bit after the
  // precision set: (1 + 2^-p) and (1 + 3 x 2^-p), and a pattern that ends in it
  struct { unsigned __int128 m; long e; } cases[] = {
      {one << p | 1, f.min_exponent - 1 - p},     {one << p | 3, f.min_exponent - 1 - p},
      {one << p | 1, f.min_exponent - 2 - p},     {one << p | 1, f.min_exponent - 24 - p},
      {(one << (p + 1)) - 3, f.min_exponent - 2 - p}, {one << p | 5, f.min_exponent - 1 - p},
  };
  for (const auto& c : cases) {
    char hex[96];
    snprintf(hex, sizeof hex, "0x%llx%016llxp%ld", (unsigned long long)(c.m >> 64), (unsigned long long)c.m, c.e);
    const std::string texts[] = {hex, test::exact_decimal(c.m, int(c.e)), "-" + std::string(hex)};
    for (const std::string& text : texts)
      for (int dir : test::directions) {
        test::rounding_guard d(dir);
        bool negative = text[0] == '-';
        test::outcome want = test::exact_outcome<T>(negative, c.m, c.e);
        want.end = long(text.size());
        test::outcome got = test::drop_in<T>(text.c_str());
        EXPECT_TRUE(got == want) << test::printable(text) << " " << test::direction_name(dir) << ": exact "
                                 << test::describe(want, test::value_bytes<T>) << ", zero-terminated "
                                 << test::describe(got, test::value_bytes<T>) << ", glibc "
                                 << test::describe(test::glibc<T>(text.c_str()), test::value_bytes<T>);
      }
  }
}

TEST(DropInTrickyTexts, GlibcSubnormalFaultsFloat) { glibc_subnormal_faults<float>(); }
TEST(DropInTrickyTexts, GlibcSubnormalFaultsDouble) { glibc_subnormal_faults<double>(); }
TEST(DropInTrickyTexts, GlibcSubnormalFaultsLongDouble) { glibc_subnormal_faults<long double>(); }

// glibc's faults: the correctly rounded results, not glibc's.
TEST(DropInTrickyTexts, GlibcHexadecimalSubnormalFaults) {
  test::rounding_guard d(FE_TONEAREST);
  char* end;
  EXPECT_EQ(__NCV_strtof("0x1.000001p-150", &end), 0x1p-149f);  // glibc: 0
  EXPECT_EQ(__NCV_strtof("0x2.000002p-151", &end), 0x1p-149f);  // glibc: 0
  EXPECT_EQ(__NCV_strtof("0x1.0000000000001p-1075", &end), 0.0f);
  EXPECT_EQ(__NCV_strtold("0x1.0000000000000001p-16446", &end), 0x1p-16445L);  // glibc: 0
  EXPECT_EQ(strtof("0x1.000001p-150", &end), 0.0f) << "glibc's reading has changed: update the comment";
  // the lost bit makes glibc take an inexact subnormal result for exact: no ERANGE
  errno = 0;
  EXPECT_EQ(__NCV_strtof("0x1475001p-160", &end), 0x28eap-149f);
  EXPECT_EQ(errno, ERANGE);
}

// Every written exponent of one to four digits (leading zeros included; the reader takes
// the first three apart from the rest), with each sign and after a digit, a point and
// a letter that is not one, against glibc; then exponents around the saturation, which
// glibc reads as unbounded. To nearest: the reader's exponent does not depend on the
// direction, which the random texts cover.
template <class T>
void every_short_exponent() {
  int failures = 0;
  std::string digits;
  for (int count = 1; count <= 4; ++count) {
    int end = 1;
    for (int i = 0; i < count; ++i) end *= 10;
    for (int v = 0; v < end && failures < 10; ++v) {
      digits = std::to_string(v);
      digits.insert(0, size_t(count) - digits.size(), '0');
      for (const char* sign : {"", "+", "-"})
        for (const char* head : {"7e", "7.E", ".5e"})
          failures += !same_as_glibc<T>(head + std::string(sign) + digits + "x", FE_TONEAREST);
    }
  }
  const char* saturation[] = {"1e1152921504606846975", "1e-1152921504606846976", "1e1152921504606846977",
                              "1e-99999999999999999999999", "0.0e99999999999999999999", "1e00000000000000000000000308",
                              "1e-000000000000000000000000324"};
  for (const char* text : saturation)
    for (int dir : test::directions) failures += !same_as_glibc<T>(text, dir);
}

TEST(DropInTrickyTexts, EveryShortExponentFloat) { every_short_exponent<float>(); }
TEST(DropInTrickyTexts, EveryShortExponentDouble) { every_short_exponent<double>(); }
TEST(DropInTrickyTexts, EveryShortExponentLongDouble) { every_short_exponent<long double>(); }

TEST(DropInTrickyTexts, Float) { tricky_texts_match<float>(); }
TEST(DropInTrickyTexts, Double) { tricky_texts_match<double>(); }
TEST(DropInTrickyTexts, LongDouble) { tricky_texts_match<long double>(); }

// A null end pointer is allowed; errno is not cleared by a call that sets nothing.
TEST(DropInCalls, NullEndAndErrnoLeftAlone) {
  errno = 77;
  EXPECT_EQ(__NCV_strtod("2.5", nullptr), 2.5);
  EXPECT_EQ(__NCV_strntof("2.5", 3, nullptr), 2.5f);
  EXPECT_EQ(__NCV_strtold("nan", nullptr) != 0, true);
  EXPECT_EQ(errno, 77);
  EXPECT_EQ(__NCV_strtod("1e999", nullptr), __builtin_inf());
  EXPECT_EQ(errno, ERANGE);
}

// A length beyond the address space reads up to the zero byte.
TEST(DropInCalls, UnboundedLength) {
  char* end;
  const char* text = "125e-2xyz";
  EXPECT_EQ(__NCV_strntod(text, SIZE_MAX, &end), 1.25);
  EXPECT_EQ(end, text + 6);
  EXPECT_EQ(__NCV_strntold(text, SIZE_MAX - 1, &end), 1.25L);
  EXPECT_EQ(end, text + 6);
}

}  // namespace
