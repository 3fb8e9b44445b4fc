// SPDX-License-Identifier: MIT
// The sixteen octal and hexadecimal parsers: tables of edge cases, the independent
// model on a random corpus, texts against PROT_NONE pages, and a round trip through
// the formatters of the same radix.
#include <errno.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "decimal_parse/parse_model.h"
#include "decimal_parse/parser_list.h"
#include "numtext.h"
#include "support/random.h"

#ifndef NUMTEXT_PARSE_CORPUS
#define NUMTEXT_PARSE_CORPUS 60000
#endif

namespace {

constexpr int marker = 12345;
constexpr size_t whole = ~size_t(0) - 1;

struct row {
  std::string text;
  uint64_t value;
  bool erange;
  size_t end;
  size_t len = whole;
};

// Runs the rows through the parsers of one radix, width and signedness (both input
// forms unless `only_counted` / `only_terminated`).
void run(unsigned radix, unsigned width, bool is_signed, const std::vector<row>& rows, int form = 0) {
  int names = 0;
  for (const test::parser& p : test::radix_parsers()) {
    if (p.kind.radix != radix || p.kind.width != width || p.kind.is_signed != is_signed) continue;
    if ((form == 1 && !p.kind.counted) || (form == 2 && p.kind.counted)) continue;
    ++names;
    for (const row& c : rows) {
      size_t len = c.len == whole ? c.text.size() : c.len;
      SCOPED_TRACE(p.name + " on " + test::show(c.text.data(), c.text.size()) + " len " + std::to_string(len));
      char* end = nullptr;
      errno = marker;
      EXPECT_EQ(p.call(c.text.c_str(), len, &end), c.value);
      EXPECT_EQ(errno, c.erange ? ERANGE : marker);
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(size_t(end - c.text.c_str()), c.end);
      errno = marker;
      EXPECT_EQ(p.call(c.text.c_str(), len, nullptr), c.value);
      EXPECT_EQ(errno, c.erange ? ERANGE : marker);
    }
  }
  EXPECT_GE(names, 1);
}

void run_all(unsigned radix, const std::vector<row>& rows, int form = 0) {
  for (unsigned width : {32u, 64u})
    for (bool is_signed : {true, false}) run(radix, width, is_signed, rows, form);
}

constexpr uint64_t i32(int32_t v) { return uint64_t(int64_t(v)); }
constexpr uint64_t i64(int64_t v) { return uint64_t(v); }
constexpr int counted = 1, terminated = 2;

TEST(RadixParse, NoPrefixAndDigitSets) {
  run_all(16, {{"0x1f", 0, false, 1}, {"0X1F", 0, false, 1}, {"1g", 1, false, 1}, {"", 0, false, 0},
               {"+", 0, false, 0}, {"+-1", 0, false, 0}, {"g", 0, false, 0}, {"-0", 0, false, 2},
               {"Ff", 255, false, 2}, {"aBcD", 0xabcd, false, 4}, {std::string("12\0" "34", 5), 18, false, 2}});
  run_all(8, {{"018", 1, false, 2}, {"8", 0, false, 0}, {"17", 15, false, 2}, {"0x17", 0, false, 1},
              {"9", 0, false, 0}, {std::string(25, '0') + "17", 15, false, 27},
              {std::string("12\0" "34", 5), 10, false, 2}});
  run(8, 32, true, {{"-17", i32(-15), false, 3}});
  run(8, 32, false, {{"-17", 4294967281u, false, 3}});
  run(8, 64, true, {{"-17", i64(-15), false, 3}});
  run(8, 64, false, {{"-17", UINT64_MAX - 14, false, 3}});
  run_all(8, {{" 17", 15, false, 3}, {"\t\n\v\f\r 7", 7, false, 7}, {" + 7", 0, false, 0}}, terminated);
  run_all(8, {{" 17", 0, false, 0}, {"1234567", 83, false, 3, 3}, {"17", 0, false, 0, 0},
              {"17", 15, false, 2, SIZE_MAX}, {"-", 0, false, 0, 1}}, counted);
  run(16, 64, false, {{"abcdefABCDEF", 0xabcdefabcdefu, false, 12}});
  run(16, 32, false, {{"abcdefABCDEF", 0xffffffffu, true, 12}});
  run(16, 32, true, {{"abcdefABCDEF", i32(INT32_MAX), true, 12}, {"-abcdefABCDEF", i32(INT32_MIN), true, 13}});
}

TEST(RadixParse, SignedThirtyTwoBitBoundaries) {
  run(8, 32, true,
      {{"17777777776", i32(INT32_MAX - 1), false, 11}, {"17777777777", i32(INT32_MAX), false, 11},
       {"20000000000", i32(INT32_MAX), true, 11}, {"-17777777777", i32(-INT32_MAX), false, 12},
       {"-20000000000", i32(INT32_MIN), true, 12}, {"-20000000001", i32(INT32_MIN), true, 12},
       {"+20000000000", i32(INT32_MAX), true, 12}, {"00017777777777", i32(INT32_MAX), false, 14}});
  run(16, 32, true,
      {{"7ffffffe", i32(INT32_MAX - 1), false, 8}, {"7fffffff", i32(INT32_MAX), false, 8},
       {"80000000", i32(INT32_MAX), true, 8}, {"-7fffffff", i32(-INT32_MAX), false, 9},
       {"-80000000", i32(INT32_MIN), true, 9}, {"-80000001", i32(INT32_MIN), true, 9},
       {"7FFFFFFF0", i32(INT32_MAX), true, 9}});
}

TEST(RadixParse, UnsignedThirtyTwoBitBoundaries) {
  run(8, 32, false,
      {{"37777777776", 4294967294u, false, 11}, {"37777777777", 4294967295u, false, 11},
       {"40000000000", 4294967295u, true, 11}, {"-1", 4294967295u, false, 2},
       {"-37777777777", 1, false, 12}, {"-40000000000", 4294967295u, true, 12}});
  run(16, 32, false,
      {{"fffffffe", 4294967294u, false, 8}, {"ffffffff", 4294967295u, false, 8},
       {"100000000", 4294967295u, true, 9}, {"-1", 4294967295u, false, 2}, {"-ffffffff", 1, false, 9},
       {"-100000000", 4294967295u, true, 10}, {"-80000000", 0x80000000u, false, 9}});
}

TEST(RadixParse, SignedSixtyFourBitBoundaries) {
  run(8, 64, true,
      {{"777777777777777777776", i64(INT64_MAX - 1), false, 21}, {"777777777777777777777", i64(INT64_MAX), false, 21},
       {"1000000000000000000000", i64(INT64_MAX), true, 22}, {"-777777777777777777777", i64(-INT64_MAX), false, 22},
       {"-1000000000000000000000", i64(INT64_MIN), true, 23}});
  run(16, 64, true,
      {{"7ffffffffffffffe", i64(INT64_MAX - 1), false, 16}, {"7fffffffffffffff", i64(INT64_MAX), false, 16},
       {"8000000000000000", i64(INT64_MAX), true, 16}, {"-7fffffffffffffff", i64(-INT64_MAX), false, 17},
       {"-8000000000000000", i64(INT64_MIN), true, 17}, {"-8000000000000001", i64(INT64_MIN), true, 17}});
}

TEST(RadixParse, UnsignedSixtyFourBitBoundaries) {
  run(8, 64, false,
      {{"1777777777777777777776", UINT64_MAX - 1, false, 22}, {"1777777777777777777777", UINT64_MAX, false, 22},
       {"2000000000000000000000", UINT64_MAX, true, 22}, {"-1777777777777777777777", 1, false, 23},
       {"-2000000000000000000000", UINT64_MAX, true, 23}});
  run(16, 64, false,
      {{"fffffffffffffffe", UINT64_MAX - 1, false, 16}, {"ffffffffffffffff", UINT64_MAX, false, 16},
       {"10000000000000000", UINT64_MAX, true, 17}, {"-8000000000000000", 9223372036854775808u, false, 17},
       {"-10000000000000000", UINT64_MAX, true, 18}, {std::string(30, '0') + "FFFFFFFFFFFFFFFF", UINT64_MAX, false, 46}});
}

TEST(RadixParseModel, RandomCorpusAgreesOnEveryParser) {
  NUMTEXT_SEED_TRACE();
  test::run_corpus(test::radix_parsers(), {8, 16, 8, 16, 10}, 43, NUMTEXT_PARSE_CORPUS);
}

TEST(RadixParseGuard, NoReadPastTheLengthOrTheTerminator) {
  for (const test::parser& p : test::radix_parsers())
    for (const std::string& f : test::guarded_sweep(p)) ADD_FAILURE() << f;
}

// What a formatter writes, the parser of the same radix and type reads back whole.
template <class T, int32_t (*Format)(char*, size_t, T), T (*Parse)(const char*, size_t, char**)>
void round_trip(test::rng& r) {
  const T extremes[] = {0, 1, T(-1), std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
  for (int i = 0; i < 2000; ++i) {
    uint64_t bits = r.bits_of_random_length();
    T v = i < 5 ? extremes[i] : T(r.chance(50) ? bits : 0 - bits);
    char buf[32];
    int32_t n = Format(buf, sizeof buf, v);
    char* end = nullptr;
    errno = marker;
    T back = Parse(buf, size_t(n), &end);
    bool most_negative = std::is_signed_v<T> && v == std::numeric_limits<T>::min();
    ASSERT_EQ(back, v) << buf;
    ASSERT_EQ(end, buf + n) << buf;
    // the most negative value's magnitude is beyond the parsers' range for either sign
    ASSERT_EQ(errno, most_negative ? ERANGE : marker) << buf;
  }
}

TEST(RadixParse, RoundTripThroughTheFormatters) {
  NUMTEXT_SEED_TRACE();
  test::rng r(47);
  round_trip<int32_t, __NCV_i_to_oct_str, __NCV_oct_str_to_i>(r);
  round_trip<uint32_t, __NCV_u_to_oct_str, __NCV_oct_str_to_u>(r);
  round_trip<int64_t, __NCV_ll_to_oct_str, __NCV_oct_str_to_ll>(r);
  round_trip<uint64_t, __NCV_ull_to_oct_str, __NCV_oct_str_to_ull>(r);
  round_trip<int32_t, __NCV_i_to_hex_str, __NCV_hex_str_to_i>(r);
  round_trip<uint32_t, __NCV_u_to_hex_str, __NCV_hex_str_to_u>(r);
  round_trip<int64_t, __NCV_ll_to_hex_str, __NCV_hex_str_to_ll>(r);
  round_trip<uint64_t, __NCV_ull_to_hex_str, __NCV_hex_str_to_ull>(r);
}

}  // namespace
