// SPDX-License-Identifier: MIT
// The decimal parsers on tables of edge cases, each case through all five names of
// every parser it applies to: result, errno (set to a marker before each call), end
// pointer, and the same result and errno with a null end argument.
#include <ctype.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <array>
#include <string>

#include "parse_model.h"
#include "parser_list.h"
#include "support/guard.h"

namespace {

// A successful parse must leave errno as it was, so rows without a range error expect this value
// back. A parser that cleared errno to 0 would fail as well.
constexpr int marker = 12345;
// One below SIZE_MAX, because SIZE_MAX itself is a length that the counted rows pass on purpose.
constexpr size_t whole = ~size_t(0) - 1;  // "the text's own size" in the tables below

struct row {
  std::string text;
  uint64_t value;  // widened as parser_list.h does
  bool erange;
  // Offset from the start of the text, with skipped white space and the sign included: "\t\n 7"
  // ends at 4. It is 0 when there is no number.
  size_t end;
  size_t len = whole;  // counted parsers: the length argument
};

// Calls the parser twice, with and without an end argument, and expects the same result and errno.
// The text is passed through c_str(), so a zero byte follows it and one row can serve both input
// forms.
void expect_row(const test::parser& p, const row& c) {
  size_t len = c.len == whole ? c.text.size() : c.len;
  SCOPED_TRACE(p.name + " on " + test::show(c.text.data(), c.text.size()) + " len " + std::to_string(len));
  char* end = nullptr;
  errno = marker;
  uint64_t got = p.call(c.text.c_str(), len, &end);
  EXPECT_EQ(errno, c.erange ? ERANGE : marker);
  EXPECT_EQ(got, c.value);
  // Stops before the subtraction below if the parser never stored an end. Only this function is
  // left, so the caller still goes on to its next row.
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(size_t(end - c.text.c_str()), c.end);
  // The first call may have left ERANGE behind; without the reset the last check could pass on
  // that old value.
  errno = marker;
  EXPECT_EQ(p.call(c.text.c_str(), len, nullptr), c.value);
  EXPECT_EQ(errno, c.erange ? ERANGE : marker);
}

// Runs the rows through every name of the parsers of one width and signedness and,
// when `counted` / `terminated` are set, of that input form.
void run(unsigned width, bool is_signed, bool counted, bool terminated, const std::vector<row>& rows) {
  int names = 0;
  for (const test::parser& p : test::decimal_parsers()) {
    if (p.kind.width != width || p.kind.is_signed != is_signed) continue;
    // Each form is governed by its own flag: a counted parser runs only under `counted`, a
    // zero-terminated one only under `terminated`.
    if (p.kind.counted ? !counted : !terminated) continue;
    ++names;
    for (const row& c : rows) expect_row(p, c);
  }
  // A filter that matched no parser would otherwise pass without having checked a single row.
  EXPECT_GE(names, 3);
}

// The same rows go to both widths and both signednesses, so their values must be right for all
// four types. That limits them to small results that are not negative.
void run_all_types(bool counted, bool terminated, const std::vector<row>& rows) {
  for (unsigned width : {32u, 64u})
    for (bool is_signed : {true, false}) run(width, is_signed, counted, terminated, rows);
}

// Sign-extends to 64 bits, the form in which signed 32-bit results are compared: i32(-5) is
// 0xfffffffffffffffb, not 0xfffffffb.
constexpr uint64_t i32(int32_t v) { return uint64_t(int64_t(v)); }
constexpr uint64_t i64(int64_t v) { return uint64_t(v); }
constexpr int32_t min32 = INT32_MIN, max32 = INT32_MAX;
constexpr int64_t min64 = INT64_MIN, max64 = INT64_MAX;

TEST(DecimalParse, NoNumberGivesZeroAndTheTextItself) {
  // "0x" is the one row here that holds a number: the 0 is taken and the end stays before the x.
  // The last text needs its explicit length to keep the zero byte, and its split literal keeps \0
  // and 5 from merging into one octal escape.
  run_all_types(true, true,
                {{"", 0, false, 0}, {"+", 0, false, 0}, {"-", 0, false, 0}, {"+-5", 0, false, 0},
                 {"-+5", 0, false, 0}, {"--5", 0, false, 0}, {"- 5", 0, false, 0}, {"x1", 0, false, 0},
                 {"0x", 0, false, 1}, {".5", 0, false, 0}, {std::string("\0" "5", 2), 0, false, 0}});
  // only the zero-terminated parsers skip white space
  run_all_types(false, true, {{"   +", 0, false, 0}, {" \t\n\v\f\r", 0, false, 0}, {" - 5", 0, false, 0}});
  // To a counted parser a leading blank is just a non-digit, so the digits after it are never
  // reached.
  run_all_types(true, false, {{" 12", 0, false, 0}, {"\t7", 0, false, 0}});
}

TEST(DecimalParse, WhiteSpaceIsTheLocaleClassAndOnlyForZeroTerminatedTexts) {
  std::vector<row> rows;
  for (char s : std::string(" \t\n\v\f\r")) {
    rows.push_back({std::string(1, s) + "7", 7, false, 2});
    rows.push_back({std::string(1, s) + "-0", 0, false, 3});
  }
  rows.push_back({"\t\n 7", 7, false, 4});
  // Six white space bytes, the sign and two digits put the end at 6 + 1 + 2 = 9.
  rows.push_back({" \t\n\v\f\r+12abc", 12, false, 9});
  // not white space in the C locale
  for (const char* s : {"\b7", "\x0e" "7", "\x1c" "7", "\xa0" "7", "\x85" "7"}) rows.push_back({s, 0, false, 0});
  run_all_types(false, true, rows);
  // The same six bytes that were skipped above must stop a counted parser at once.
  std::vector<row> counted;
  for (char s : std::string(" \t\n\v\f\r")) counted.push_back({std::string(1, s) + "7", 0, false, 0});
  run_all_types(true, false, counted);
}

// The _string parsers follow the space class of the calling thread's locale table:
// here one in which 0xa0 is white space and the blank is not.
TEST(DecimalParse, WhiteSpaceFollowsTheThreadsClassTable) {
  const unsigned short** loc = __ctype_b_loc();
  // The replacement table is a local array, so the thread's pointer has to be put back before this
  // function returns.
  const unsigned short* saved = *loc;
  // The class table is indexed from -128 to 255, which makes 128 + 256 = 384 entries. The thread's
  // pointer addresses entry 0, hence the offset of 128 in the copy, in both edits and in the new
  // pointer.
  std::array<unsigned short, 384> table;
  memcpy(table.data(), saved - 128, sizeof table);
  table[128 + 0xa0] |= (unsigned short)_ISspace;
  table[128 + ' '] &= (unsigned short)~_ISspace;
  *loc = table.data() + 128;
  // The tab keeps its class, so the last text skips two bytes and ends at 4. The row with the
  // blank now finds no number. Only signed parsers are run, as i32(-7) is the widened result for
  // both signed widths but not for unsigned ones.
  std::vector<row> rows = {{"\xa0\xa0" "42", 42, false, 4}, {" 42", 0, false, 0}, {"\t\xa0-7", i32(-7), false, 4}};
  for (const test::parser& p : test::decimal_parsers())
    if (!p.kind.counted && p.kind.is_signed)
      for (const row& c : rows) expect_row(p, c);
  *loc = saved;
}

TEST(DecimalParse, DigitRunsSignsAndLeadingZeros) {
  // Leading zeros must not count towards overflow: thirty of them and a 1 give 1, with the end at
  // 31. In the last row the long run after the x must affect neither value nor errno.
  run_all_types(true, true,
                {{"12abc", 12, false, 2}, {"007", 7, false, 3}, {"0", 0, false, 1}, {"000", 0, false, 3},
                 {"-0", 0, false, 2}, {"+0", 0, false, 2}, {"00x", 0, false, 2}, {"+42", 42, false, 3},
                 {"5 ", 5, false, 1}, {"1.5", 1, false, 1}, {std::string(30, '0') + "1", 1, false, 31},
                 {std::string("12\0" "34", 5), 12, false, 2}, {"9x99999999999999999999", 9, false, 1}});
  run_all_types(false, true, {{" +000", 0, false, 5}, {" -0", 0, false, 3}});
}

TEST(DecimalParse, SignedThirtyTwoBitBoundaries) {
  // The negative side reaches one further than the positive: -2147483648 is in range while
  // 2147483648 is not. Out of range, the result sticks at the nearer limit and the end still lies
  // after the whole digit run, as in "-21474836480" with its end at 12.
  run(32, true, true, true,
      {{"2147483646", i32(2147483646), false, 10},
       {"2147483647", i32(max32), false, 10},
       {"+2147483647", i32(max32), false, 11},
       {"2147483648", i32(max32), true, 10},
       {"+2147483648", i32(max32), true, 11},
       {"-2147483647", i32(-2147483647), false, 11},
       {"-2147483648", i32(min32), false, 11},
       {"-2147483649", i32(min32), true, 11},
       {"-21474836480", i32(min32), true, 12},
       {"99999999999x", i32(max32), true, 11},
       {"-0002147483648", i32(min32), false, 14},
       {"00000000000000000000000000002147483647", i32(max32), false, 38},
       {"21474836470", i32(max32), true, 11},
       {"-5", i32(-5), false, 2}});
}

TEST(DecimalParse, UnsignedThirtyTwoBitBoundaries) {
  // A minus is accepted: the magnitude is checked against the unsigned limit and then negated
  // modulo 2^32. So -5 gives 4294967291 and -4294967295 gives 1, while the magnitude 4294967296 is
  // out of range and gives the maximum, not 0.
  run(32, false, true, true,
      {{"4294967294", 4294967294u, false, 10},
       {"4294967295", 4294967295u, false, 10},
       {"4294967296", 4294967295u, true, 10},
       {"-1", 4294967295u, false, 2},
       {"-5", 4294967291u, false, 2},
       {"-4294967295", 1, false, 11},
       {"-4294967296", 4294967295u, true, 11},
       {"-0", 0, false, 2},
       {"+4294967296", 4294967295u, true, 11},
       {"42949672950", 4294967295u, true, 11},
       {"0000000000000000000004294967295", 4294967295u, false, 31}});
}

TEST(DecimalParse, SignedSixtyFourBitBoundaries) {
  // Twenty nines exceed 2^64 as well as the signed limit, so a sum that silently wrapped in 64
  // bits could not be trusted to show the overflow.
  run(64, true, true, true,
      {{"9223372036854775806", i64(max64 - 1), false, 19},
       {"9223372036854775807", i64(max64), false, 19},
       {"9223372036854775808", i64(max64), true, 19},
       {"-9223372036854775807", i64(-max64), false, 20},
       {"-9223372036854775808", i64(min64), false, 20},
       {"-9223372036854775809", i64(min64), true, 20},
       {"-92233720368547758080", i64(min64), true, 21},
       {"12345678901234567", i64(12345678901234567), false, 17},
       {"99999999999999999999", i64(max64), true, 20},
       {"999999999999999999999", i64(max64), true, 21},
       {"-999999999999999999999", i64(min64), true, 22},
       {"0009223372036854775807x", i64(max64), false, 22}});
}

TEST(DecimalParse, UnsignedSixtyFourBitBoundaries) {
  // 19999999999999999999 has twenty digits, just like the maximum, so the digit count alone cannot
  // decide the range. The zero-padded rows check that only significant digits are counted.
  run(64, false, true, true,
      {{"18446744073709551614", UINT64_MAX - 1, false, 20},
       {"18446744073709551615", UINT64_MAX, false, 20},
       {"18446744073709551616", UINT64_MAX, true, 20},
       {"-1", UINT64_MAX, false, 2},
       {"-18446744073709551615", 1, false, 21},
       {"-18446744073709551616", UINT64_MAX, true, 21},
       {"99999999999999999999", UINT64_MAX, true, 20},
       {"100000000000000000000", UINT64_MAX, true, 21},
       {"19999999999999999999", UINT64_MAX, true, 20},
       {std::string(22, '0') + "18446744073709551615", UINT64_MAX, false, 42},
       {std::string(20, '0') + "18446744073709551616", UINT64_MAX, true, 40},
       {"9223372036854775808", 9223372036854775808u, false, 19}});
}

TEST(DecimalParse, CountedTextsStopAtTheLength) {
  // lengths 2^32 and SIZE_MAX are valid: the zero byte after the text ends the run
  std::vector<row> all = {{"5", 0, false, 0, 0},      {"12345", 123, false, 3, 3},
                          {"+", 0, false, 0, 1},      {"+5", 0, false, 0, 1},
                          {"000", 0, false, 2, 2},    {"123", 123, false, 3, size_t(1) << 32},
                          {"123", 123, false, 3, SIZE_MAX}, {"-0", 0, false, 0, 1},
                          {"0000000000", 0, false, 7, 7}, {"1234567890123456", 12345678, false, 8, 8}};
  run_all_types(true, false, all);
  // With length 9 the tenth digit of 2147483648 must stay out of the value: 214748364 is in range,
  // the full text is not.
  run(32, true, true, false,
      {{"999999999999x99", i32(max32), true, 12}, {"99999999999999", i32(max32), true, 12, 12},
       {"2147483648", 214748364, false, 9, 9}, {"-5", i32(-5), false, 2}});
  run(32, false, true, false, {{"-5", 4294967291u, false, 2}, {"42949672960", 4294967295u, true, 10, 10}});
  // Twenty digits of the first text are exactly the maximum and in range; its 21st digit would
  // overflow.
  run(64, false, true, false,
      {{"184467440737095516150", UINT64_MAX, false, 20, 20}, {"184467440737095516160", UINT64_MAX, true, 21, 21},
       {"18446744073709551616", 1844674407370955161u, false, 19, 19}});
}

// A text of length 0 is not read at all: its pointer is the first byte of a PROT_NONE
// page.
TEST(DecimalParse, LengthZeroReadsNothing) {
  test::guarded_region region;
  const char* text = region.place("", 0);
  for (const test::parser& p : test::decimal_parsers()) {
    if (!p.kind.counted) continue;
    char* end = nullptr;
    errno = marker;
    EXPECT_EQ(p.call(text, 0, &end), 0u) << p.name;
    EXPECT_EQ(end, text) << p.name;
    EXPECT_EQ(errno, marker) << p.name;
  }
}

// Digit counts on both sides of the vector windows (4, 5, 8, 9, 15, 16, 17, 20 and
// more significant digits), with and without a zero run and a following non-digit.
TEST(DecimalParse, EveryDigitCountAgreesWithTheModel) {
  // Forty digits, as many as the largest n below, so substr(0, n) always yields n of them.
  const std::string digits = "9876543210123456789098765432101234567890";
  for (const test::parser& p : test::decimal_parsers()) {
    for (size_t n = 1; n <= 40; ++n) {
      for (std::string t : {digits.substr(0, n), "1" + std::string(n - 1, '0'), std::string(n, '9'),
                            "-" + digits.substr(0, n), "000" + digits.substr(0, n) + "x",
                            digits.substr(0, n) + std::string("\0" "12", 3)}) {
        // The expectation comes from the model, so these texts need no table of results.
        std::string f = test::compare_with_model(p, t.c_str(), t.size(), t.size());
        EXPECT_TRUE(f.empty()) << f;
      }
    }
  }
}

}  // namespace
