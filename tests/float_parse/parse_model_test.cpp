// SPDX-License-Identifier: MIT
// Random texts and digit runs against the exact model, bit for bit, with end pointers
// and errno, in all four rounding directions; every text ends right before a
// PROT_NONE page. Beside it, the distance from glibc's correctly rounded strtof,
// strtod and strtold under round-to-nearest, on the random texts and on the
// parse-number sample, measured and printed (the parsers are not always correctly
// rounded, by design).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "float_parse/fp_env.h"
#include "float_parse/random_text.h"
#include "numtext.h"
#include "support/guard.h"

#ifndef NUMTEXT_SWEEP_SCALE
// Multiplies the number of random texts and runs; a value above 1 also makes the sample run in all
// four rounding directions. Each format is described by a struct of static functions, and the
// templates take that struct, generate or load an input, parse it at the guard page under a
// rounding mode and compare with the model. An input that matches may then go to a correctly
// rounded oracle, and the distance found is collected, printed and limited to one unit in the last
// place.
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using model::direction;
using model::ld_bits;

// The struct gives the templates one set of names for parser, model, C library and bit access, so
// a test body is written once. Distances are returned as double in all three structs because the
// model's counts have different integer types.
struct float_format {
  using value = float;
  static constexpr const char* name = "float";
  static constexpr test::decimal_edges edges = test::float_edges;
  static uint32_t bits(float v) { return __builtin_bit_cast(uint32_t, v); }
  static float text(const char* t, char** e) { return __NCV_string_to_float(t, e); }
  static float run(const char* d, int n, int x, char** e) { return __NCV_str_to_f(d, n, x, e); }
  static model::result32 model_text(const std::string& t, direction d) { return model::text_to_float(t, d); }
  static model::result32 model_run(const std::string& s, int x, direction d) { return model::digits_to_float(s, x, d); }
  static float libc(const char* t) { return strtof(t, nullptr); }
  static double ulps(uint32_t a, uint32_t b) { return double(model::ulps32(a, b)); }
};

struct double_format {
  using value = double;
  static constexpr const char* name = "double";
  static constexpr test::decimal_edges edges = test::double_edges;
  static uint64_t bits(double v) { return __builtin_bit_cast(uint64_t, v); }
  static double text(const char* t, char** e) { return __NCV_string_to_double(t, e); }
  static double run(const char* d, int n, int x, char** e) { return __NCV_str_to_d(d, n, x, e); }
  static model::result64 model_text(const std::string& t, direction d) { return model::text_to_double(t, d); }
  static model::result64 model_run(const std::string& s, int x, direction d) {
    return model::digits_to_double(s, x, d);
  }
  static double libc(const char* t) { return strtod(t, nullptr); }
  static double ulps(uint64_t a, uint64_t b) { return double(model::ulps64(a, b)); }
};

// Bits are the ld_bits pair here, as long double has no integer type of matching width to cast to;
// the pair's own == does the comparison.
struct long_double_format {
  using value = long double;
  static constexpr const char* name = "long double";
  static constexpr test::decimal_edges edges = test::long_double_edges;
  static ld_bits bits(long double v) { return test::x87_bits(v); }
  static long double text(const char* t, char** e) { return __NCV_string_to_long_double(t, e); }
  static long double run(const char* d, int n, int x, char** e) { return __NCV_str_to_ld(d, n, x, e); }
  static model::result80 model_text(const std::string& t, direction d) { return model::text_to_long_double(t, d); }
  static model::result80 model_run(const std::string& s, int x, direction d) {
    return model::digits_to_long_double(s, x, d);
  }
  static long double libc(const char* t) { return strtold(t, nullptr); }
  static double ulps(ld_bits a, ld_bits b) { return double(model::ulps80(a, b)); }
};

// How often, and by how much, results differ from a correctly rounded oracle.
struct distance {
  long compared = 0, differing = 0;
  double max_ulps = 0;
  std::string worst;

  void add(double ulps, const std::string& text) {
    ++compared;
    // An exact match counts as compared, so the percentage is taken over all inputs and not just
    // the differing ones.
    if (ulps == 0) return;
    ++differing;
    // The strict comparison keeps the first text that reached the maximum.
    if (ulps > max_ulps) {
      max_ulps = ulps;
      worst = text.size() > 80 ? text.substr(0, 80) + "..." : text;
    }
  }
  // The percentage is guarded against a run in which nothing was compared, and the text is left
  // out when nothing differed.
  void print(const char* format, const char* against) const {
    printf("%-11s vs %-28s %8ld compared, %6ld differ (%.3f%%), max %.0f ulp%s%s\n", format, against, compared,
           differing, compared ? 100.0 * double(differing) / double(compared) : 0.0, max_ulps,
           worst.empty() ? "" : " at ", worst.c_str());
  }
};

std::string shown(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c >= 32 && c < 127) {
      out += c;
    } else {
      char b[8];
      // Without the cast a byte above 127 would be sign-extended where char is signed and printed
      // as eight hex digits, more than the buffer holds. A newline comes out as \x0a.
      snprintf(b, sizeof b, "\\x%02x", (unsigned char)c);
      out += b;
    }
  }
  return out;
}

// The ASSERT macros return from this function, so the first mismatch ends the run for that format
// and neither the summary nor the final limit is reached.
template <class Format>
void random_texts_match_the_model(uint64_t salt, int count) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  test::guarded_region g;
  distance vs_libc;
  for (int i = 0; i < count; ++i) {
    test::random_number n = test::random_text(r, Format::edges);
    // Placed once for all four directions, so each of them, and the C library call below, reads
    // the same bytes.
    const char* t = g.place_terminated(n.text);
    for (direction d : model::all_directions) {
      char* end = nullptr;
      typename Format::value v;
      {
        // The block limits the changed rounding mode to the parser call; the model, the C library
        // and the test macros run after it has closed.
        test::rounding mode(d);
        test::mark_errno();
        v = Format::text(t, &end);
      }
      // Read before the model and strtod run, since either could change errno.
      bool erange = test::erange_set();
      // Texts containing "nan(" are exempt from the marker check, so for them an errno other than
      // ERANGE is accepted. Whether ERANGE was set is still compared with the model below.
      ASSERT_TRUE(erange || test::errno_untouched() || n.text.find("nan(") != std::string::npos) << shown(n.text);
      auto want = Format::model_text(n.text, d);
      ASSERT_TRUE(Format::bits(v) == want.bits) << "'" << shown(n.text) << "' " << model::name(d);
      ASSERT_EQ(end - t, want.end) << "'" << shown(n.text) << "'";
      ASSERT_EQ(erange, want.erange) << "'" << shown(n.text) << "' " << model::name(d);
      // glibc's functions follow the current rounding mode, so they are an oracle for the nearest
      // direction alone. Texts not flagged numeric are left out, as a NaN has no place on the
      // ordered scale that ulps counts along.
      if (d == model::nearest && n.numeric) vs_libc.add(Format::ulps(Format::bits(v), Format::bits(Format::libc(t))), n.text);
    }
  }
  vs_libc.print(Format::name, "glibc, random texts");
  EXPECT_LE(vs_libc.max_ulps, 1.0) << vs_libc.worst;
}

// Each text is parsed once per direction, so 5000 texts make 20000 parser calls for a format at
// scale 1.
constexpr int text_count = 5000 * NUMTEXT_SWEEP_SCALE;
constexpr int run_count = 3000 * NUMTEXT_SWEEP_SCALE;

TEST(RandomTexts, Float) { random_texts_match_the_model<float_format>(71, text_count); }
TEST(RandomTexts, Double) { random_texts_match_the_model<double_format>(72, text_count); }
TEST(RandomTexts, LongDouble) { random_texts_match_the_model<long_double_format>(73, text_count); }

// The same loop for runs with a separate exponent. There is no C library comparison, since strtod
// takes a terminated text, and errno has no exception because a digit run can't spell a NaN.
template <class Format>
void random_runs_match_the_model(uint64_t salt, int count) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  test::guarded_region g;
  for (int i = 0; i < count; ++i) {
    test::random_run run = test::random_digit_run(r, Format::edges);
    const char* p = g.place(run.digits);  // the count-th character is the last readable one
    for (direction d : model::all_directions) {
      char* end = nullptr;
      typename Format::value v;
      {
        test::rounding mode(d);
        test::mark_errno();
        v = Format::run(p, int(run.digits.size()), run.exponent, &end);
      }
      bool erange = test::erange_set();
      ASSERT_TRUE(erange || test::errno_untouched());
      auto want = Format::model_run(run.digits, run.exponent, d);
      ASSERT_TRUE(Format::bits(v) == want.bits) << run.digits << "e" << run.exponent << " " << model::name(d);
      ASSERT_EQ(end - p, want.end) << run.digits;
      ASSERT_EQ(erange, want.erange) << run.digits << "e" << run.exponent << " " << model::name(d);
    }
  }
}

TEST(RandomDigitRuns, Float) { random_runs_match_the_model<float_format>(81, run_count); }
TEST(RandomDigitRuns, Double) { random_runs_match_the_model<double_format>(82, run_count); }
TEST(RandomDigitRuns, LongDouble) { random_runs_match_the_model<long_double_format>(83, run_count); }

// ---- the parse-number sample ----

#ifndef NUMTEXT_TESTDATA_DIR
#define NUMTEXT_TESTDATA_DIR "/work/shared/testdata"
#endif

struct sample_row {
  std::string text;
  // False where the file has "-" in the f32 column; f32 is then 0 as a filler, and the float
  // oracle tells the caller to leave the row out.
  bool has_f32;
  uint32_t f32;
  uint64_t f64;
};

// Loaded on first use and then shared by the three sample tests. If the file can't be opened, the
// reads fail and the list stays empty, which sample_against turns into a skipped test.
const std::vector<sample_row>& sample() {
  static std::vector<sample_row> rows = [] {
    std::vector<sample_row> out;
    std::ifstream in(std::string(NUMTEXT_TESTDATA_DIR) + "/parse-number-sample.tsv");
    std::string line;
    std::getline(in, line);  // header: source line f16bits f32bits f64bits text
    while (std::getline(in, line)) {
      std::vector<std::string> cols;
      std::stringstream ss(line);
      std::string c;
      while (std::getline(ss, c, '\t')) cols.push_back(c);
      // The text is the sixth column, so a shorter line has nothing to parse and is passed over.
      if (cols.size() < 6) continue;
      sample_row row;
      row.text = cols[5];
      row.has_f32 = cols[3] != "-";
      row.f32 = row.has_f32 ? uint32_t(strtoul(cols[3].c_str(), nullptr, 16)) : 0;
      row.f64 = strtoull(cols[4].c_str(), nullptr, 16);
      out.push_back(row);
    }
    return out;
  }();
  return rows;
}

// The sample's texts have no sign and no words and are consumed whole. The few with
// more than seven exponent digits mean another value here (an overflowed exponent), so
// they are compared with the model only.
bool exponent_overflows(const std::string& t) {
  size_t e = t.find_first_of("eE");
  if (e == std::string::npos) return false;
  size_t digits = t.size() - e - 1 - (e + 1 < t.size() && (t[e + 1] == '+' || t[e + 1] == '-'));
  return digits > 7;
}

template <class Format, class Oracle>
void sample_against(const char* against, Oracle oracle, bool model_in_every_direction) {
  const auto& rows = sample();
  if (rows.empty()) GTEST_SKIP() << "no parse-number sample under " NUMTEXT_TESTDATA_DIR;
  test::guarded_region g;
  distance dist;
  long overflowed = 0;
  for (const auto& row : rows) {
    bool comparable = !exponent_overflows(row.text);
    // Counted once per row, before the direction loop, so the printed number doesn't depend on how
    // many directions run.
    overflowed += !comparable;
    const char* t = g.place_terminated(row.text);
    for (direction d : model::all_directions) {
      // Nearest runs at any scale because the oracle comparison depends on it; the other
      // directions are checked against the model alone.
      if (d != model::nearest && !model_in_every_direction) continue;
      char* end = nullptr;
      typename Format::value v;
      {
        test::rounding mode(d);
        v = Format::text(t, &end);
      }
      // The sample texts hold a number and nothing else, so stopping early is a failure even when
      // the bits are right.
      ASSERT_EQ(end - t, long(row.text.size())) << row.text;
      auto want = Format::model_text(row.text, d);
      ASSERT_TRUE(Format::bits(v) == want.bits) << row.text << " " << model::name(d);
      if (d == model::nearest && comparable) {
        auto o = oracle(row, t);
        if (o.first) dist.add(Format::ulps(Format::bits(v), o.second), row.text);
      }
    }
  }
  dist.print(Format::name, against);
  printf("%-11s    (%ld texts with more than seven exponent digits compared with the model only)\n", Format::name,
         overflowed);
  EXPECT_LE(dist.max_ulps, 1.0) << dist.worst;
}

// At the default scale the sample is parsed in one direction instead of four, which keeps an
// ordinary run short.
constexpr bool sample_in_every_direction = NUMTEXT_SWEEP_SCALE > 1;

TEST(ParseNumberSample, Double) {
  sample_against<double_format>(
      "parse-number f64bits",
      [](const sample_row& row, const char*) { return std::make_pair(true, row.f64); }, sample_in_every_direction);
}

// Rows without an f32 value are still parsed and compared with the model; they just add nothing to
// the distance.
TEST(ParseNumberSample, Float) {
  sample_against<float_format>(
      "parse-number f32bits",
      [](const sample_row& row, const char*) { return std::make_pair(row.has_f32, row.f32); },
      sample_in_every_direction);
}

// The sample has no 80-bit column, so the expected value is computed by strtold on the same placed
// text, after the parser's rounding block has closed.
TEST(ParseNumberSample, LongDouble) {
  sample_against<long_double_format>(
      "glibc strtold, sample texts",
      [](const sample_row&, const char* t) { return std::make_pair(true, test::x87_bits(strtold(t, nullptr))); },
      sample_in_every_direction);
}

}  // namespace
