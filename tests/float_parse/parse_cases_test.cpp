// SPDX-License-Identifier: MIT
// The parsers on tables of edge cases: bit patterns, end pointer offsets and errno
// (set to a marker before each call). Every text ends right before a PROT_NONE page
// (its terminator the last readable byte; a digit run its count-th character), so a
// read beyond it faults. Each case is also checked against the model.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "float_parse/fp_env.h"
#include "numtext.h"
#include "support/guard.h"

namespace {

using model::direction;
using model::ld_bits;

// Runs tables of inputs through the text and digit-run parsers and compares the results as raw
// bits, since == takes -0.0 for 0.0 and finds a NaN unequal to itself. A check_ template walks its
// table and hands each row to run_text or run_digits, which place the input at the guard page,
// mark errno, call the parser and read errno before anything else can change it. For the number
// tables the model must give the expected bits too, so a wrong table entry shows up as well as a
// wrong parser. The bits_of overloads let one template serve all three formats.
uint32_t bits_of(float v) { return __builtin_bit_cast(uint32_t, v); }
uint64_t bits_of(double v) { return __builtin_bit_cast(uint64_t, v); }
// An x87 long double has 80 value bits inside a larger object, so it is compared as sign and
// exponent plus significand, leaving out the padding bytes.
ld_bits bits_of(long double v) { return test::x87_bits(v); }

std::string hex(uint64_t v) {
  // The widest output is "0x", 16 digits and the terminator, 19 bytes in all.
  char b[24];
  snprintf(b, sizeof b, "0x%016llx", (unsigned long long)v);
  return b;
}
// The 16-bit sign and exponent widens to uint64_t and so is printed with 16 digits as well:
// infinity starts with 0x0000000000007fff, then a colon and the significand.
std::string hex(ld_bits v) { return hex(v.sign_exponent) + ":" + hex(v.significand); }

// One call of a text parser at the guard page, with and without an end pointer.
template <class Parse>
auto run_text(const test::guarded_region& g, const std::string& text, Parse parse, long* end_offset, bool* erange) {
  // Both calls below read the same placed copy, so the end offset is a plain pointer difference
  // from t.
  const char* t = g.place_terminated(text);
  char* end = nullptr;
  test::mark_errno();
  auto v = parse(t, &end);
  *erange = test::erange_set();
  // A parser may either set ERANGE or leave the marker as it was; another errno value fails here.
  EXPECT_TRUE(*erange || test::errno_untouched()) << "'" << text << "': errno " << errno;
  *end_offset = long(end - t);
  // The first call may have left ERANGE behind, so the marker is set again; otherwise the second
  // call would seem to report a range error of its own.
  test::mark_errno();
  auto again = parse(t, nullptr);
  EXPECT_EQ(test::erange_set(), *erange) << "'" << text << "' without an end pointer";
  EXPECT_TRUE(bits_of(again) == bits_of(v)) << "'" << text << "' without an end pointer";
  // The value comes from the call that had an end pointer, so it belongs with the offset and range
  // flag handed back to the caller.
  return v;
}

// ---- the grammar, the same for the three formats ----

struct grammar_case {
  const char* text;
  // A double serves all formats because every value in the table is zero, infinite or exactly
  // representable as a float, so converting it does not round.
  double value;  // in round-to-nearest, in every format
  long end;
  bool erange;
};

const grammar_case grammar_cases[] = {
    {"  -1.5e3", -1500.0, 8, false},
    {"1e", 1.0, 2, false},
    {"1e+", 1.0, 3, false},
    {"1e-", 1.0, 3, false},
    {"1ex", 1.0, 2, false},
    {"1E2", 100.0, 3, false},
    {"1e00000001", INFINITY, 10, true},  // an eighth exponent digit is overflow
    {"-1e00000001", -INFINITY, 11, true},
    {"1e-00000001", 0.0, 11, true},
    {"1e9999999", INFINITY, 9, true},
    {"1e-9999999", 0.0, 10, true},
    {"1e-12345678", 0.0, 11, true},
    {"-1e-12345678", -0.0, 12, true},
    {".5", 0.5, 2, false},
    {"-.5e1", -5.0, 5, false},
    {"5.", 5.0, 2, false},
    {"5.e1", 50.0, 4, false},
    {"+5", 5.0, 2, false},
    {"\t\n\v\f\r 7", 7.0, 7, false},
    {"007.2500", 7.25, 8, false},
    {"abc", 0.0, 0, false},
    {"-", 0.0, 0, false},
    {".", 0.0, 0, false},
    {"-.", 0.0, 0, false},
    {".e1", 0.0, 0, false},
    {"+-5", 0.0, 0, false},
    {"- 5", 0.0, 0, false},
    {"  x", 0.0, 0, false},
    {"", 0.0, 0, false},
    {"-0", -0.0, 2, false},
    {"-0e999999999", -0.0, 12, false},
    {"0e99999999", 0.0, 10, false},
    {"-0.000e-5", -0.0, 9, false},
    {"inf", INFINITY, 3, false},
    {"-Infinity", -INFINITY, 9, false},
    {"+INFINITYx", INFINITY, 9, false},
    {"infinit", INFINITY, 3, false},
    {"InFx", INFINITY, 3, false},
    {"in", 0.0, 0, false},
    {"0x1p3", 0.0, 1, false},
    {"1.5.5", 1.5, 3, false},
    {"1e5e5", 100000.0, 3, false},
    {"1e+05 ", 100000.0, 5, false},
    {"1_000", 1.0, 1, false},
};

// In round-to-nearest the value is the literal's; in every direction the result is
// the model's (a negative power of ten comes from a rounded table entry, so 0.5 can
// round up), and the end pointer and errno stay those of the table.
template <class F, class Parse, class Model>
void check_grammar(Parse parse, Model model_of) {
  test::guarded_region g;
  for (const auto& c : grammar_cases) {
    for (direction d : model::all_directions) {
      // The mode object lives for the whole iteration, so both parser calls in run_text round in
      // direction d. The model takes d as an argument instead.
      test::rounding mode(d);
      long end;
      bool erange;
      // F appears in no parameter, so callers have to name it, as in check_grammar<float>; it
      // fixes the format to which the table's double is converted.
      F v = run_text(g, c.text, parse, &end, &erange);
      if (d == model::nearest) {
        EXPECT_TRUE(bits_of(v) == bits_of(F(c.value))) << "'" << c.text << "'";
      }
      EXPECT_TRUE(bits_of(v) == model_of(c.text, d).bits) << "'" << c.text << "' " << model::name(d);
      EXPECT_EQ(end, c.end) << "'" << c.text << "'";
      EXPECT_EQ(erange, c.erange) << "'" << c.text << "' " << model::name(d);
    }
  }
}

TEST(TextGrammar, Float) { check_grammar<float>(__NCV_string_to_float, model::text_to_float); }
TEST(TextGrammar, Double) { check_grammar<double>(__NCV_string_to_double, model::text_to_double); }
TEST(TextGrammar, LongDouble) {
  check_grammar<long double>(__NCV_string_to_long_double, model::text_to_long_double);
}

// NaN words and payloads. payload < 0: the default NaN.
struct nan_case {
  const char* text;
  // Two negative values are in use: -1 for the default NaN and -2 for a payload of 64 set bits,
  // which a positive long long can't hold.
  long long payload;
  long end;
};

// The sign is dropped: "-nan" expects the same bits as "nan". Closed parentheses holding letters,
// digits or underscores are consumed even when they form no number, so "nan(08)", not valid octal,
// is the default NaN with end 7. A missing ")" or another character inside leaves just the word,
// end 3. The payload follows C's prefixes: "nan(077)" is octal, 63. A payload of 0 gives the
// default bits too.
const nan_case nan_cases[] = {
    {"nan", -1, 3},
    {"-nan", -1, 4},
    {"NaN", -1, 3},
    {"nan(0x123)", 0x123, 10},
    {"NAN(0X1f)", 0x1F, 9},
    {"nan(291)", 291, 8},
    {"nan(077)", 077, 8},
    {"nan(0)", 0, 6},
    {"nan()", -1, 5},
    {"nan(abc)", -1, 8},
    {"nan(_)", -1, 6},
    {"nan(0x)", -1, 7},
    {"nan(08)", -1, 7},
    {"nan(12_3)", -1, 9},
    {"nan(123", -1, 3},
    {"nan(1.5)", -1, 3},
    {"nan(-5)", -1, 3},
    {"nan (5)", -1, 3},
    {"nan(0x7fffff)", 0x7FFFFF, 13},
    {"nan(0xffffffffffffffff)", -2, 23},  // all 64 bits
};

template <class Parse, class Expect>
void check_nans(Parse parse, Expect nan_with) {
  test::guarded_region g;
  for (const auto& c : nan_cases) {
    long end;
    bool erange;
    auto v = run_text(g, c.text, parse, &end, &erange);
    EXPECT_TRUE(bits_of(v) == nan_with(c.payload)) << "'" << c.text << "' gave " << hex(bits_of(v));
    EXPECT_EQ(end, c.end) << "'" << c.text << "'";
    EXPECT_FALSE(erange) << "'" << c.text << "'";
  }
}

// -2 becomes all ones and other negative values become 0, which leaves just the base NaN pattern
// once the callers OR it in.
uint64_t payload_bits(long long p) { return p == -2 ? ~uint64_t(0) : p < 0 ? 0 : uint64_t(p); }

// The base word has the quiet bit set and the mask keeps the 22 bits below it. For "nan(0x7fffff)"
// the mask leaves 0x3FFFFF, and the result is 0x7FFFFFFF.
TEST(TextNan, Float) {
  check_nans(__NCV_string_to_float, [](long long p) { return uint32_t(0x7FC00000 | (payload_bits(p) & 0x3FFFFF)); });
}
// The same scheme with 51 payload bits below the quiet bit, so 0x7FFFFF fits whole and gives
// 0x7FF80000007FFFFF.
TEST(TextNan, Double) {
  check_nans(__NCV_string_to_double,
             [](long long p) { return 0x7FF8000000000000 | (payload_bits(p) & 0x7FFFFFFFFFFFF); });
}
// No mask is needed: the payload is ORed into the 64-bit significand, whose top two bits, the
// integer bit and the quiet bit, are already set. The all-ones payload gives a significand of all
// ones.
TEST(TextNan, LongDouble) {
  check_nans(__NCV_string_to_long_double,
             [](long long p) { return ld_bits{0x7FFF, 0xC000000000000000 | payload_bits(p)}; });
}

// ---- values, per format (round-to-nearest) ----

template <class Bits>
struct value_case {
  // A std::string, because some rows are put together from hundreds of zeros. There is no end
  // column: check_values expects each text to be consumed whole, so a text with trailing
  // characters doesn't belong in these tables.
  std::string text;
  Bits bits;
  bool erange;
};

template <class Bits, class Parse, class Model>
void check_values(const std::vector<value_case<Bits>>& cases, Parse parse, Model model_of) {
  test::guarded_region g;
  for (const auto& c : cases) {
    long end;
    bool erange;
    auto v = run_text(g, c.text, parse, &end, &erange);
    // Long texts are cut to their first 30 and last 10 characters, which keeps the exponent
    // visible in a failure message.
    std::string shown = c.text.size() > 60 ? c.text.substr(0, 30) + "..." + c.text.substr(c.text.size() - 10) : c.text;
    EXPECT_TRUE(bits_of(v) == c.bits) << "'" << shown << "' gave " << hex(bits_of(v)) << ", want " << hex(c.bits);
    EXPECT_EQ(end, long(c.text.size())) << "'" << shown << "'";
    EXPECT_EQ(erange, c.erange) << "'" << shown << "'";
    // The model is held to the table, not to the parser's result, so a failure here points at the
    // model or the row.
    auto m = model_of(c.text, model::nearest);
    EXPECT_TRUE(m.bits == c.bits && m.erange == c.erange && m.end == long(c.text.size())) << "model: '" << shown << "'";
  }
}

// Long runs of zeros that move the decimal exponent without adding significant digits: a 1
// followed by 400 zeros and "e-5" is 10^395, still an overflow, and 500 zeros before the 1 with
// "e5" give 10^-496, which underflows.
const std::string zeros_400(400, '0'), zeros_500(500, '0');

// Rows sit on both sides of a limit. Half the smallest subnormal is about
// 2.47032822920623272e-324, so the text ending in 327 falls just below it and gives zero with a
// range error, while 4.9e-324 gives 1 without one: a nonzero subnormal is not a range error.
// "1e-0000001" has seven exponent digits, the most that are still read as a value.
TEST(TextValues, Double) {
  std::vector<value_case<uint64_t>> cases = {
      {"0.1", 0x3FB999999999999A, false},
      {"1e-0000001", 0x3FB999999999999A, false},
      {"1.8e308", 0x7FF0000000000000, true},
      {"-1.8e308", 0xFFF0000000000000, true},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF, false},
      {"1e-400", 0, true},
      {"4.9e-324", 1, false},
      {"2.4703282292062327e-324", 0, true},
      {"2.2250738585072014e-308", 0x0010000000000000, false},
      {"12345678901234567890123", 0x4484EA15B273B38A, false},
      {"1" + zeros_400 + "e-5", 0x7FF0000000000000, true},
      {"0." + zeros_500 + "1e5", 0, true},
      {"1e309", 0x7FF0000000000000, true},
      {"1e-343", 0, true},
  };
  check_values(cases, __NCV_string_to_double, model::text_to_double);
}

// 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 2^24. Half the
// smallest subnormal is about 7.006e-46, so 7e-46 becomes zero with a range error and 7.1e-46
// becomes 1.
TEST(TextValues, Float) {
  std::vector<value_case<uint32_t>> cases = {
      {"3.4028235e38", 0x7F7FFFFF, false},
      {"3.4028236e38", 0x7F800000, true},
      {"1e39", 0x7F800000, true},
      {"-1e39", 0xFF800000, true},
      {"1e38", 0x7E967699, false},
      {"1.17549435e-38", 0x00800000, false},
      {"1.4e-45", 0x00000001, false},
      {"7e-46", 0, true},
      {"7.1e-46", 0x00000001, false},
      {"1e-64", 0, true},
      {"1e-65", 0, true},
      {"16777217", 0x4B800000, false},
      {"123456789012", 0x51E5F4C9, false},
      {"-0", 0x80000000, false},
      {"0.1", 0x3DCCCCCD, false},
  };
  check_values(cases, __NCV_string_to_float, model::text_to_float);
}

TEST(TextValues, LongDouble) {
  // The x87 format stores the integer bit explicitly, so infinity has bit 63 of the significand
  // set, unlike the all-zero fraction of the other two formats.
  constexpr ld_bits inf{0x7FFF, uint64_t(1) << 63};
  std::vector<value_case<ld_bits>> cases = {
      {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCD}, false},
      {"1e100", {0x414B, 0x924D692CA61BE758}, false},
      {"1e4932", {0x7FFE, 0xD72CB2A95C7EF6CD}, false},
      {"1.18973149535723176502e4932", {0x7FFE, 0xFFFFFFFFFFFFFFFF}, false},
      {"1.2e4932", inf, true},
      {"1e4933", inf, true},
      {"1e4934", inf, true},
      {"-1e4934", {0xFFFF, uint64_t(1) << 63}, true},
      {"3.6e-4951", {0, 1}, false},
      {"1e-4951", {0, 0}, true},
      {"1e-4971", {0, 0}, true},
      {"123456789012345678901234567890", {0x405F, 0xC77487FB61B9F077}, false},
      {"0.1234567890123456789012345e-99999999", {0, 0}, true},
      {"-0", {0x8000, 0}, false},
      {"0e99999999", {0, 0}, false},
      {"-inf", {0xFFFF, uint64_t(1) << 63}, false},
  };
  check_values(cases, __NCV_string_to_long_double, model::text_to_long_double);
}

// The head 10^18 is normal; the tail 1 x 10^-4956 underflows to zero on its own. The
// sum is the head, and no range error.
TEST(TextValues, LongDoubleTailUnderflowAloneIsNoRangeError) {
  const char* text = "1.000000000000000000000000000000000001e-4920";
  test::mark_errno();
  long double v = __NCV_string_to_long_double(text, nullptr);
  // Checked before the reference text is parsed, so that it judges the first call alone.
  EXPECT_TRUE(test::errno_untouched());
  EXPECT_TRUE(bits_of(v) == bits_of(__NCV_string_to_long_double("1e-4920", nullptr)));
}

// Decimal significands and exponents that the texts must reach, read through the
// digit-run parser: '0.12345678901234567890123' is 1234567890123456789 x 10^-19.
TEST(TextValues, AgreeWithTheDigitRun) {
  // Each row spells out the digits and exponent a text reduces to. In the last row the leading
  // zeros don't count and 19 digits are kept; the two integer digits dropped after them add 2 to
  // the exponent and "e+3" adds 3, giving 5. The ".5" is dropped without effect.
  struct {
    const char* text;
    const char* digits;
    int exponent;
  } cases[] = {
      {"0.12345678901234567890123", "1234567890123456789", -19},
      {"0.0000000000000000000001234", "1234", -25},
      {"123.456e-2", "123456", -5},
      {"000123456789012345678901.5e+3", "1234567890123456789", 5},
  };
  for (const auto& c : cases) {
    double t = __NCV_string_to_double(c.text, nullptr);
    double r = __NCV_str_to_d(c.digits, int(strlen(c.digits)), c.exponent, nullptr);
    EXPECT_EQ(bits_of(t), bits_of(r)) << c.text;
    float tf = __NCV_string_to_float(c.text, nullptr);
    EXPECT_EQ(bits_of(tf), bits_of(__NCV_str_to_f(c.digits, int(strlen(c.digits)), c.exponent, nullptr))) << c.text;
  }
}

// ---- the digit-run parsers ----

struct run_case {
  std::string digits;  // exactly the characters that may be read
  int exponent;
  // Smaller than the size of digits when a character that is not a digit stops the run: "12x45"
  // ends at 2.
  long end;
};

template <class Bits, class Parse>
Bits run_digits(const test::guarded_region& g, const run_case& c, Parse parse, bool* erange, long* end_offset) {
  // There is no terminator here, so the count is all that tells the parser where to stop.
  const char* p = g.place(c.digits);
  char* end = nullptr;
  test::mark_errno();
  auto v = parse(p, int(c.digits.size()), c.exponent, &end);
  *erange = test::erange_set();
  EXPECT_TRUE(*erange || test::errno_untouched());
  *end_offset = long(end - p);
  return bits_of(v);
}

template <class Bits>
struct run_value_case {
  run_case in;
  Bits bits;
  bool erange;
};

template <class Bits, class Parse, class Model>
void check_runs(const std::vector<run_value_case<Bits>>& cases, Parse parse, Model model_of) {
  test::guarded_region g;
  for (const auto& c : cases) {
    bool erange;
    long end;
    Bits got = run_digits<Bits>(g, c.in, parse, &erange, &end);
    EXPECT_TRUE(got == c.bits) << c.in.digits << "e" << c.in.exponent << " gave " << hex(got);
    EXPECT_EQ(erange, c.erange) << c.in.digits << "e" << c.in.exponent;
    EXPECT_EQ(end, c.in.end) << c.in.digits << "e" << c.in.exponent;
    auto m = model_of(c.in.digits, c.in.exponent, model::nearest);
    EXPECT_TRUE(m.bits == c.bits && m.erange == c.erange && m.end == c.in.end) << "model: " << c.in.digits;
  }
}

TEST(DigitRun, Double) {
  // The parser keeps 19 digits, so a 25-digit run equals its first 19 digits with the exponent
  // raised by 6. This value comes from the parser itself, but check_runs also holds it to the
  // model.
  uint64_t v25 = bits_of(__NCV_str_to_d("1234567890123456789", 19, 6, nullptr));
  std::vector<run_value_case<uint64_t>> cases = {
      {{"17976931348623157", 292, 17}, 0x7FEFFFFFFFFFFFFF, false},
      {{"17976931348623159", 292, 17}, 0x7FF0000000000000, true},
      {{"1", 309, 1}, 0x7FF0000000000000, true},
      {{"1", 310, 1}, 0x7FF0000000000000, true},
      {{"1", -343, 1}, 0, true},
      {{"1", -344, 1}, 0, true},
      {{"24703282292062328", -340, 17}, 1, false},
      {{"2", -324, 1}, 0, true},
      {{"3", -324, 1}, 1, false},
      // the table entry for 10^126 ends in what the final rounding sees as an exact
      // tie, which goes to even upward
      {{"2", 126, 1}, 0x5A27A2ECC414A040, false},
      {{"1234567890123456789012345", 0, 25}, v25, false},
      {{"1234567890123456789999999", 0, 25}, v25, false},  // dropped digits are not rounded
      {{"12x45", 0, 2}, 0x4028000000000000, false},
      {{"00000", 0, 5}, 0, false},
      {{"0x1", 0, 1}, 0, false},
      {{"0001.5", 0, 4}, 0x3FF0000000000000, false},
      {{"5", INT_MAX, 1}, 0x7FF0000000000000, true},
      {{"1234567890123456789012345", INT_MAX, 25}, 0x7FF0000000000000, true},  // the sum passes INT_MAX
      {{"5", INT_MIN, 1}, 0, true},
      {{"00", INT_MIN, 2}, 0, false},
  };
  check_runs(cases, __NCV_str_to_d, model::digits_to_double);
}

// 123456789010 here and 123456789012 in the text table give the same bits, since floats near 1.2 x
// 10^11 are 8192 apart.
TEST(DigitRun, Float) {
  std::vector<run_value_case<uint32_t>> cases = {
      {{"340282346638528859811704183484516925440", 0, 39}, 0x7F7FFFFF, false},
      {{"1", 38, 1}, 0x7E967699, false},
      {{"1", 39, 1}, 0x7F800000, true},
      {{"1", -64, 1}, 0, true},
      {{"1", -65, 1}, 0, true},
      {{"16777217", 0, 8}, 0x4B800000, false},
      {{"12345678901", 1, 11}, 0x51E5F4C9, false},
      {{"12x45", 0, 2}, 0x41400000, false},
      {{"0000000000", 0, 10}, 0, false},
      {{"7", INT_MAX, 1}, 0x7F800000, true},
  };
  check_runs(cases, __NCV_str_to_f, model::digits_to_float);
}

// 36 x 10^-4952 is 3.6e-4951, which rounds to the smallest subnormal. The 49-digit run with
// INT_MAX has an exponent sum beyond int and must still come out as infinity.
TEST(DigitRun, LongDouble) {
  std::vector<run_value_case<ld_bits>> cases = {
      {{"123456789012345678901234567890", 0, 30}, {0x405F, 0xC77487FB61B9F077}, false},
      {{"1", 4932, 1}, {0x7FFE, 0xD72CB2A95C7EF6CD}, false},
      {{"1", 4934, 1}, {0x7FFF, uint64_t(1) << 63}, true},
      {{"1", -4971, 1}, {0, 0}, true},
      {{"36", -4952, 2}, {0, 1}, false},
      {{"00000", 0, 5}, {0, 0}, false},
      {{"12x45", 0, 2}, {0x4002, 0xC000000000000000}, false},
      {{"1234567890123456789012345678901234567890123456789", INT_MAX, 49}, {0x7FFF, uint64_t(1) << 63}, true},
  };
  check_runs(cases, __NCV_str_to_ld, model::digits_to_long_double);
}

// A count of zero or less reads nothing: the pointer given is the guard page itself.
TEST(DigitRun, EmptyCountReadsNothing) {
  test::guarded_region g;
  const char* at_guard = g.tail(0);
  for (int count : {0, -1, INT_MIN}) {
    char* end = nullptr;
    test::mark_errno();
    EXPECT_EQ(bits_of(__NCV_str_to_d(at_guard, count, 5, &end)), 0u);
    EXPECT_EQ(end, at_guard);
    EXPECT_EQ(bits_of(__NCV_str_to_f(at_guard, count, 5, &end)), 0u);
    EXPECT_EQ(end, at_guard);
    // The inner parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_TRUE(bits_of(__NCV_str_to_ld(at_guard, count, 5, &end)) == (ld_bits{0, 0}));
    EXPECT_EQ(end, at_guard);
    EXPECT_TRUE(test::errno_untouched());
  }
  // A count below the text's length cuts the number: one character of "12" is 1.
  EXPECT_EQ(bits_of(__NCV_str_to_d("12", 1, 0, nullptr)), bits_of(1.0));
}

}  // namespace
