// SPDX-License-Identifier: MIT
// numtext.hpp's helpers __NCV_chars_to_d and __NCV_chars_to_f: <charconv>'s decimal
// grammar by format, the value glibc's strtod / strtof give to nearest for the number's
// text, in every state of the caller's processor (the four directions, the two units'
// directions set apart, FTZ/DAZ, the x87 precision field), with the outcome returned
// and errno, the value on failure and the caller's control words left alone. Texts end
// at a guard page.
#include <errno.h>
#include <fenv.h>
#include <gtest/gtest.h>
#include <math.h>

#include <sstream>

#include "exact_parse/oracle.h"
#include "support/guard.h"
#include "support/x87.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

constexpr int kScientific = 1, kFixed = 2;

// One call on the text placed at a guard page against glibc to nearest (want).
template <class T>
::testing::AssertionResult same(const std::string& text, int format, const test::chars_outcome& want,
                                const char* state) {
  static const test::guarded_region region;
  // (a text longer than the region's page is read where it is)
  const char* t = text.size() <= region.page_size() ? region.place(text) : text.data();
  bool errno_ok, value_ok;
  const test::chars_outcome got = test::chars_to<T>(t, text.size(), format, errno_ok, value_ok);
  if (got == want && errno_ok && value_ok) return ::testing::AssertionSuccess();
  std::ostringstream m;
  m << (sizeof(T) == 4 ? "float" : "double") << " \"" << test::printable(text) << "\" format " << format << " "
    << state << ": rc " << got.rc << " (want " << want.rc << "), end " << got.end << " (want " << want.end
    << "), bits " << std::hex << got.bits << " (want " << want.bits << ")" << std::dec
    << (errno_ok ? "" : ", errno changed") << (value_ok ? "" : ", value written");
  return ::testing::AssertionFailure() << m.str();
}

template <class T>
test::chars_outcome oracle(const std::string& text, int format) {
  return test::chars_expected<T>(text.data(), text.size(), format);
}

// The texts: the oracle's shapes for strtod (a sign or white space before them makes
// them no number here), numbers with an exponent for each format, and after each a byte
// that may continue it.
template <class T>
std::string random_text(test::rng& g) {
  const test::format& f = test::format_of<T>();
  std::string s;
  switch (g.range(0, 5)) {
    case 0: s = test::round_trip_text(g, f); break;
    case 1: s = test::short_text(g, f); break;
    case 2: s = test::halfway_text(g, f); break;
    case 3: s = test::edge_text(g, f); break;
    case 4: s = g.chance(20) ? test::long_text(g, f) : test::any_text(g, f); break;
    default: {
      static const char* const odd[] = {"-", ".", "-.", ".e1", "1e", "1e+", "1e-", "1.", ".5", "-.5e-3", "1.5.3",
                                        "1..5", "e5", "-e5", "1e5e5", "00000", "0.000", "-0", "-0.0e-7",
                                        "0e999999999", "1E+2", "0x1p3", "+1", " 1", "--1", "5e-324", "4e-324",
                                        "2e-324", "1e-46", "7.1e-46", "3.4028236e38", "1.8e308"};
      s = odd[g.range(0, sizeof odd / sizeof *odd - 1)];
    }
  }
  if (g.chance(30)) s += "e+-.x5E \0"[g.range(0, 8)];
  return s;
}

// The caller's processor states: the four directions by fesetround, each unit's
// direction set apart from the other's, FTZ and DAZ, the x87 precision field at 24 bits.
struct processor_state {
  const char* name;
  int direction;       // fesetround, or -1
  unsigned sse;        // MXCSR rounding field and FTZ/DAZ, when x87 is not set apart
  int x87;             // the x87 rounding field alone, or -1
  int x87_precision;   // bits, or 0
};

const processor_state kStates[] = {
    {"to nearest", FE_TONEAREST, 0, -1, 0},       {"downward", FE_DOWNWARD, 0, -1, 0},
    {"upward", FE_UPWARD, 0, -1, 0},              {"toward zero", FE_TOWARDZERO, 0, -1, 0},
    {"SSE upward alone", -1, 2u << 13, -1, 0},    {"SSE toward zero alone", -1, 3u << 13, -1, 0},
    {"x87 downward alone", -1, 0, 1, 0},          {"x87 upward alone", -1, 0, 2, 0},
    {"FTZ and DAZ, downward", FE_DOWNWARD, 0x8040, -1, 0}, {"x87 at 24 bits", FE_TONEAREST, 0, -1, 24},
};

// Sets a state for its lifetime, and says whether the call left both control words as
// it found them.
class state_guard {
 public:
  explicit state_guard(const processor_state& s) : mxcsr_(__builtin_ia32_stmxcsr()), cw_(test::x87_control_word()) {
    if (s.direction >= 0) fesetround(s.direction);
    unsigned m = __builtin_ia32_stmxcsr();
    if (s.sse != 0) m = s.direction >= 0 ? m | (s.sse & 0x8040u) : (m & ~0x6000u) | s.sse;
    __builtin_ia32_ldmxcsr(m);
    uint16_t cw = test::x87_control_word();
    if (s.x87 >= 0) cw = uint16_t((cw & ~0x0c00u) | unsigned(s.x87) << 10);
    if (s.x87_precision == 24) cw = uint16_t(cw & ~0x300u);
    test::set_x87_control_word(cw);
    set_mxcsr_ = __builtin_ia32_stmxcsr() & ~0x3fu;  // the exception flags aside
    set_cw_ = test::x87_control_word();
  }
  ~state_guard() {
    __builtin_ia32_ldmxcsr(mxcsr_);
    test::set_x87_control_word(cw_);
  }
  bool unchanged() const { return (__builtin_ia32_stmxcsr() & ~0x3fu) == set_mxcsr_ && test::x87_control_word() == set_cw_; }
  state_guard(const state_guard&) = delete;
  state_guard& operator=(const state_guard&) = delete;

 private:
  unsigned mxcsr_, set_mxcsr_;
  uint16_t cw_, set_cw_;
};

template <class T>
void random_texts(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  int failures = 0;
  for (uint64_t i = 0, n = test::scaled(4000 * NUMTEXT_SWEEP_SCALE); i < n && failures < 10; ++i) {
    const std::string text = random_text<T>(g);
    const int format = int(g.range(0, 3));
    const test::chars_outcome want = oracle<T>(text, format);
    for (const processor_state& s : kStates) {
      state_guard state(s);
      ::testing::AssertionResult r = same<T>(text, format, want, s.name);
      const bool kept = state.unchanged();
      if (!r) ++failures, ADD_FAILURE() << r;
      if (!kept) ++failures, ADD_FAILURE() << "\"" << test::printable(text) << "\" " << s.name << ": control words changed";
    }
  }
}

TEST(CharsToBinary, RandomTextsInEveryProcessorState) {
  random_texts<double>(91);
  random_texts<float>(92);
}

// The grammar by format, the range ends, and the texts the exact-operand road and the
// one-word road share (exact products, exact quotients, midpoints).
TEST(CharsToBinary, GrammarAndEdges) {
  struct row {
    const char* text;
    int format;
    int rc;
    long end;
  };
  const row rows[] = {
      {"1e5", 3, 0, 3},        {"1e5", kScientific, 0, 3}, {"1e5", kFixed, 0, 1},   {"1e5", 0, 0, 1},
      {"1", kScientific, EINVAL, 0}, {"1e", 3, 0, 1},    {"1e+", kScientific, EINVAL, 0}, {"1E-2x", 3, 0, 4},
      {"-.5", 3, 0, 3},        {".", 3, EINVAL, 0},       {"-", 3, EINVAL, 0},     {"", 3, EINVAL, 0},
      {"+1", 3, EINVAL, 0},    {" 1", 3, EINVAL, 0},      {"inf", 3, EINVAL, 0},   {"nan", 3, EINVAL, 0},
      {"0x1p3", 3, 0, 1},      {"1.", 3, 0, 2},           {"1.5.3", 3, 0, 3},      {"1,5", 3, 0, 1},
      {"-0", 3, 0, 2},         {"0e999999999999", 3, 0, 14}, {"1e400", 3, ERANGE, 5}, {"-1e-400", 3, ERANGE, 7},
      {"1e-320", 3, 0, 6},     {"2.2250738585072012e-308", 3, 0, 23}, {"1.7976931348623158e308", 3, 0, 22},
      {"1.7976931348623159e308", 3, ERANGE, 22}, {"2.4703282292062327e-324", 3, ERANGE, 23},
      {"2.4703282292062328e-324", 3, 0, 23}, {"9007199254740993", 3, 0, 16}, {"9007199254740992e22", 3, 0, 19},
      {"4503599627370497.5", 3, 0, 18}, {"0.1", 3, 0, 3}, {"123456789012345678901234567890", 3, 0, 30},
      {"1.00000000000000011102230246251565404236316680908203125", 3, 0, 55}};
  for (const row& r : rows) {
    const std::string text = r.text;
    const test::chars_outcome want = oracle<double>(text, r.format);
    EXPECT_EQ(want.rc, r.rc) << r.text << " (the row itself)";
    EXPECT_EQ(want.end, r.end) << r.text << " (the row itself)";
    for (const processor_state& s : kStates) {
      state_guard state(s);
      EXPECT_TRUE(same<double>(text, r.format, want, s.name));
      EXPECT_TRUE(same<float>(text, r.format, oracle<float>(text, r.format), s.name));
    }
  }
}

// Bits of the format beyond scientific and fixed do not change the grammar (std::from_chars
// passes any value numtext.hpp is given).
TEST(CharsToBinary, OtherFormatBitsAreIgnored) {
  for (const char* text : {"1e5", "2.5", "1e"}) {
    for (int format = 0; format < 4; ++format) {
      const test::chars_outcome want = oracle<double>(text, format);
      EXPECT_TRUE(same<double>(text, format | 4, want, "format | hex"));
      EXPECT_TRUE(same<double>(text, format | 0x100, want, "format | 0x100"));
    }
  }
}

}  // namespace
