// SPDX-License-Identifier: MIT
// Stated cases of the double formatters, literally, and the peer vectors of the shared
// test data as a fixed corpus (each also against glibc in all four directions).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "printf_oracle.h"

namespace {

// The enumerators index oracle::styles, whose entries 0, 1 and 2 are the general, exponential and
// fixed styles; reordering them would pair expected texts with the wrong functions.
enum style_id { G, E, F };
// The first four values index both modes and oracle::directions. The last, every, is 4 and no
// valid index: it only tells expect_text to run the case in all four directions.
enum direction_id { nearest, upward, downward, toward_zero, every };

struct text_case {
  style_id style;
  int32_t precision;
  double value;
  direction_id direction;
  const char* text;
};

// Must stay in the order of direction_id and of oracle::directions, because one loop index picks
// the mode here and the description there.
const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

// Both functions of the style give `text` (and its length) with a roomy buffer.
void expect_text(const text_case& c) {
  const oracle::style& s = oracle::styles[c.style];
  for (int d = 0; d < 4; ++d) {
    if (c.direction != every && c.direction != d) continue;
    // Declared inside the loop, before the calls, so both functions of the style run under this
    // direction.
    oracle::rounding mode(modes[d]);
    for (bool copy : {false, true}) {
      char buf[64];
      // The filler is not zero, so a missing terminator shows up as extra bytes in the compared
      // string instead of passing unnoticed.
      memset(buf, 0x5a, sizeof buf);
      int32_t r = (copy ? s.copy : s.terminated)(buf, sizeof buf, c.precision, c.value);
      // strnlen bounds the read to the buffer even when no zero byte was written. Both disciplines
      // write one here, since there is room for it.
      EXPECT_EQ(std::string(buf, strnlen(buf, sizeof buf)), c.text)
          << oracle::describe(s, oracle::directions[d], c.precision, c.value) << (copy ? ", copy" : ", terminated");
      // The result counts the text without its zero byte.
      EXPECT_EQ(r, int32_t(strlen(c.text)));
    }
  }
}

const double min_subnormal = 0x1p-1074;
const double max_double = 0x1.fffffffffffffp+1023;

TEST(DoubleFormatCases, General) {
  // Precision counts significant digits and trailing zeros are dropped: 9.9999996 at 7 digits
  // rounds to 10.00000 and prints "10". Exponent -4 still prints plainly (0.0001), while -5
  // switches to 1e-05.
  const text_case cases[] = {
      {G, 6, 1234567.0, nearest, "1.23457e+06"},
      {G, 6, -0.0, every, "-0"},
      {G, 0, -0.0, nearest, "-0"},
      {G, 18, -0.0, nearest, "-0"},
      {G, -1, -0.0, nearest, "-0"},
      {G, 6, -NAN, nearest, "-nan"},
      {G, 6, NAN, nearest, "nan"},
      {G, 6, -INFINITY, nearest, "-inf"},
      {G, 6, 1e-4, nearest, "0.0001"},
      {G, 6, 1e-5, nearest, "1e-05"},
      {G, 6, 123456, nearest, "123456"},
      {G, 6, 1234567, nearest, "1.23457e+06"},
      {G, 6, 1e-300, nearest, "1e-300"},
      {G, 6, 1.5e300, nearest, "1.5e+300"},
      {G, 7, 9.9999996, nearest, "10"},
      {G, 17, 1e23, nearest, "9.9999999999999992e+22"},
      {G, 16, 1e23, nearest, "9.999999999999999e+22"},
      {G, 1, 2.5, nearest, "2"},
      {G, 2, 0.125, nearest, "0.12"},
      {G, 2, 0.125, upward, "0.13"},
      {G, 2, -0.125, upward, "-0.12"},
      {G, 2, 0.125, downward, "0.12"},
      {G, 2, -0.125, downward, "-0.13"},
      {G, 6, 0.5, every, "0.5"},
      {G, 2, 0.1, upward, "0.11"},
      {G, 2, 0.1, toward_zero, "0.1"},
      {G, 18, 0.1, nearest, "0.100000000000000006"},
      {G, 18, 1e100, nearest, "1.00000000000000002e+100"},
      {G, 19, 0.1, nearest, "0.1000000000000000056"},
      {G, 0, 2.5, nearest, "2"},    // 0 acts as 1
      {G, 0, 123.0, nearest, "1e+02"},
      {G, -1, 1234567.0, nearest, "1.23457e+06"},  // negative acts as 6
      {G, -7, 0.1, nearest, "0.1"},
      {G, 3, min_subnormal, nearest, "4.94e-324"},
  };
  for (const auto& c : cases) expect_text(c);
}

TEST(DoubleFormatCases, Exponential) {
  // Precision counts digits after the point, so one more is significant. 9.96 at precision 1
  // rounds up to 10, and the carry must move into the exponent: "1.0e+01". 0.125 is exactly
  // 1.25e-01, a tie that goes to the even digit under nearest.
  const text_case cases[] = {
      {E, 3, 0.0, nearest, "0.000e+00"},
      {E, 0, -0.0, nearest, "-0e+00"},
      {E, -1, 0.0, nearest, "0.000000e+00"},
      {E, 17, 0.0, nearest, "0.00000000000000000e+00"},
      {E, 6, -0.0, every, "-0.000000e+00"},
      {E, 0, 2.5, nearest, "2e+00"},
      {E, 0, 1.0, nearest, "1e+00"},
      {E, 1, 9.96, nearest, "1.0e+01"},
      {E, 1, 9.94, nearest, "9.9e+00"},
      {E, 2, 1e100, nearest, "1.00e+100"},
      {E, 17, min_subnormal, nearest, "4.94065645841246544e-324"},
      {E, 16, max_double, nearest, "1.7976931348623157e+308"},
      {E, 17, 0.1, nearest, "1.00000000000000006e-01"},
      {E, 18, 0.1, nearest, "1.000000000000000056e-01"},
      {E, 1, 0.125, upward, "1.3e-01"},
      {E, 1, 0.125, downward, "1.2e-01"},
      {E, 1, 0.125, toward_zero, "1.2e-01"},
      {E, 1, -0.125, downward, "-1.3e-01"},
      {E, 1, 0.5, every, "5.0e-01"},
      {E, 6, -NAN, nearest, "-nan"},
      {E, 6, INFINITY, nearest, "inf"},
  };
  for (const auto& c : cases) expect_text(c);
}

TEST(DoubleFormatCases, Fixed) {
  // 0.125 is an exact tie and rounds to the even 0.12, but the double nearest 0.005 lies slightly
  // above it and gives 0.01. In a directed mode any nonzero remainder counts, so 1e-10 upward
  // gives 0.01. A negative value that rounds to zero keeps its sign.
  const text_case cases[] = {
      {F, 2, -0.0, every, "-0.00"},
      {F, -1, 0.0, nearest, "0.000000"},
      {F, 0, 0.0, nearest, "0"},
      {F, 0, 0.5, nearest, "0"},
      {F, 0, 1.5, nearest, "2"},
      {F, 0, 2.5, nearest, "2"},
      {F, 2, 0.125, nearest, "0.12"},
      {F, 2, 0.004, nearest, "0.00"},
      {F, 2, 0.005, nearest, "0.01"},
      {F, 2, 1e-10, nearest, "0.00"},
      {F, 6, min_subnormal, nearest, "0.000000"},
      {F, 6, 9.9999999, nearest, "10.000000"},
      {F, 1, 0.96, nearest, "1.0"},
      {F, 6, 999999999999.9999, nearest, "999999999999.999878"},
      {F, 6, 1e12, nearest, "1000000000000.000000"},
      {F, 0, 1e17, nearest, "100000000000000000"},
      {F, 7, 0.5, nearest, "0.5000000"},
      {F, 6, NAN, nearest, "nan"},
      {F, 6, -INFINITY, nearest, "-inf"},
      {F, 2, 0.125, upward, "0.13"},
      {F, 2, -0.125, downward, "-0.13"},
      {F, 2, 0.004, upward, "0.01"},
      {F, 2, 1e-10, upward, "0.01"},
      {F, 2, -1e-10, downward, "-0.01"},
      {F, 2, 1e-10, toward_zero, "0.00"},
      {F, 2, -1e-10, toward_zero, "-0.00"},
      {F, 1, 0.5, every, "0.5"},
      {F, 0, 0.3, upward, "1"},
      {F, 0, -0.3, downward, "-1"},
      {F, 3, min_subnormal, upward, "0.001"},
  };
  for (const auto& c : cases) expect_text(c);
}

// ---- the peer vectors ----

std::vector<std::vector<std::string>> read_tsv(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(std::string(NUMTEXT_FLOAT_FORMAT_TESTDATA) + "/" + name);
  std::string line;
  // An unreadable file yields no rows, just like an empty one; the callers' checks of the row
  // count turn that into a failure.
  if (!std::getline(in, line)) return rows;  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) cols.push_back(col);
    // getline reports no empty field after a final tab: "a", tab, "b", tab gives two columns, and
    // this adds the third so that column indices stay valid.
    if (line.back() == '\t') cols.push_back("");
    rows.push_back(cols);
  }
  return rows;
}

// The bit pattern is read as hexadecimal, so no decimal parsing can round the input value.
double value_of(const std::string& hex) { return oracle::from_bits(strtoull(hex.c_str(), nullptr, 16)); }

// Both functions give `text` under round-to-nearest, and glibc's text in every direction.
void expect_vector(const oracle::style& s, int32_t precision, double v, const std::string& text, int& failures) {
  std::string got;
  // The count is shared by all rows of a test: once it reaches 20, later calls do nothing, which
  // keeps a broad breakage readable.
  for (int d = 0; d < 4 && failures < 20; ++d) {
    oracle::rounding mode(modes[d]);
    // Taken after the mode is set, since the reference text depends on the current rounding
    // direction.
    std::string want = d == 0 ? text : oracle::reference(s, precision, v);
    for (bool copy : {false, true}) {
      // Exactly the text and its zero byte, so the comparison below covers every byte of the
      // buffer, terminator included.
      std::string buf(want.size() + 1, '\x5a');
      int32_t r = (copy ? s.copy : s.terminated)(buf.data(), buf.size(), precision, v);
      if (r != int32_t(want.size()) || buf != want + '\0') {
        ADD_FAILURE() << oracle::describe(s, oracle::directions[d], precision, v) << ": expected " << want
                      << ", got " << buf.c_str();
        ++failures;
      }
    }
  }
}

class PeerVectors : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream probe(std::string(NUMTEXT_FLOAT_FORMAT_TESTDATA) + "/ryu-printf.tsv");
    // Only this one file decides the skip. If it is present but the other is not, the other test
    // fails on its row count.
    if (!probe) GTEST_SKIP() << "no peer vectors at " << NUMTEXT_FLOAT_FORMAT_TESTDATA;
  }
};

TEST_F(PeerVectors, RyuPrintf) {
  auto rows = read_tsv("ryu-printf.tsv");
  // The exact count keeps a truncated corpus from passing with fewer checks.
  ASSERT_EQ(rows.size(), 5624u);
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 5u);
    const oracle::style& s = oracle::styles[row[2] == "e" ? E : F];
    expect_vector(s, int32_t(std::stoi(row[3])), value_of(row[0]), row[4], failures);
  }
}

// The printf text of a digit string: value 0.digits * 10^point, negative if asked.
std::string precision_text(bool negative, std::string digits, int point, int count, bool general) {
  // Restores trailing zeros the vectors leave out: "15" at count 3 becomes "150". The digits must
  // not exceed count, as resize would cut them without rounding.
  digits.resize(size_t(count), '0');
  // The exponent of the first digit: 0.15 * 10^1 is 1.5, so point 1 gives 0.
  int x = point - 1;
  std::string sign = negative ? "-" : "";
  auto exponential = [&](std::string d) {
    char e[16];
    snprintf(e, sizeof e, "e%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
    return sign + d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + e;
  };
  if (!general) return exponential(digits);
  std::string trimmed = digits;
  while (trimmed.size() > 1 && trimmed.back() == '0') trimmed.pop_back();
  // The %g rule: "123" with point 6 and count 3 has x = 5, not below 3, and prints as 1.23e+05.
  if (x < -4 || x >= count) return exponential(trimmed);
  if (x >= 0) {
    std::string frac = trimmed.size() > size_t(x + 1) ? trimmed.substr(size_t(x + 1)) : "";
    // The integer part comes from the padded digits, because trimming may have removed its zeros:
    // "1" with point 3 and count 3 must give "100".
    return sign + digits.substr(0, size_t(x + 1)) + (frac.empty() ? "" : "." + frac);
  }
  return sign + "0." + std::string(size_t(-x - 1), '0') + trimmed;
}

std::string fixed_text(bool negative, const std::string& digits, int point, int count) {
  std::string sign = negative ? "-" : "";
  std::string whole, frac;
  // No digits means the value rounded to zero at this precision; point is then ignored.
  if (digits.empty()) {
    whole = "0";
  } else if (point > 0) {
    std::string d = digits;
    if (d.size() < size_t(point)) d.resize(size_t(point), '0');
    whole = d.substr(0, size_t(point));
    frac = d.substr(size_t(point));
  } else {
    whole = "0";
    // A point of -2 puts two zeros before the digits: "5" becomes 0.005.
    frac = std::string(size_t(-point), '0') + digits;
  }
  frac.resize(size_t(count), '0');
  return sign + whole + (count > 0 ? "." + frac : "");
}

TEST_F(PeerVectors, DoubleConversionCases) {
  // The text builders are checked on known results first, so an error in them is not mistaken for
  // one in the formatters.
  EXPECT_EQ(precision_text(false, "15", 1, 3, false), "1.50e+00");
  EXPECT_EQ(precision_text(true, "1", -5, 2, true), "-1e-06");
  EXPECT_EQ(precision_text(false, "123", 6, 3, true), "1.23e+05");
  EXPECT_EQ(precision_text(false, "125", 2, 3, true), "12.5");
  EXPECT_EQ(fixed_text(false, "429496727200000", 10, 5), "4294967272.00000");
  EXPECT_EQ(fixed_text(false, "", -3, 3), "0.000");
  EXPECT_EQ(fixed_text(false, "5", -2, 3), "0.005");
  auto rows = read_tsv("double-conversion-dtoa-cases.tsv");
  ASSERT_EQ(rows.size(), 161u);
  int failures = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 7u);
    double v = value_of(row[0]);
    bool negative = signbit(v);
    int count = std::stoi(row[3]);
    // The point column may be empty, and stoi would throw on it.
    int point = row[5].empty() ? -count : std::stoi(row[5]);
    if (row[6] == "away") {
      // rounds a tie away from zero; printf gives the even neighbour: glibc is the oracle
      oracle::rounding mode(FE_TONEAREST);
      expect_vector(oracle::styles[F], count, v, oracle::reference(oracle::styles[F], count, v), failures);
    } else if (row[2] == "fixed") {
      expect_vector(oracle::styles[F], count, v, fixed_text(negative, row[4], point, count), failures);
    } else {
      // Here count is the number of significant digits: %e takes one less as its precision, %g
      // takes it whole.
      expect_vector(oracle::styles[E], count - 1, v, precision_text(negative, row[4], point, count, false),
                    failures);
      expect_vector(oracle::styles[G], count, v, precision_text(negative, row[4], point, count, true), failures);
    }
  }
}

}  // namespace
