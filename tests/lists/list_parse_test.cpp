// SPDX-License-Identifier: MIT
// The list parsers against a loop over their single-value names (list_model.h): random
// texts of values of every form with every separator, white-space runs and hostile
// bytes between the values, cut at every length, read with every count around the
// values' number, in the four rounding directions; the texts end at a guard page, and
// the values array too. Then the documented edge cases.
#include <errno.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <type_traits>
#include <vector>

#include "lists/list_model.h"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

// The long twin takes fifty times the random texts.
#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using test::lists::model_read;
using test::lists::parsed;

// A value text of every form the single-value names read (and some they read only in
// part, or not at all).
std::string float_text(test::rng& r) {
  char b[64];
  switch (r.range(0, 12)) {
    case 0: snprintf(b, sizeof b, "%.17g", __builtin_bit_cast(double, r.bits())); return b;
    case 1: snprintf(b, sizeof b, "%.17g", double(r.bits() >> 11) * 0x1p-53); return b;
    case 2: snprintf(b, sizeof b, "%.15g", (double(r.bits() >> 11) * 0x1p-53 - 0.5) * 360); return b;
    case 3: snprintf(b, sizeof b, "%.2f", double(r.range(0, 9999999)) / 100); return b;
    case 4: snprintf(b, sizeof b, "%.9g", double(__builtin_bit_cast(float, uint32_t(r.bits())))); return b;
    case 5: return std::to_string(r.bits_of_random_length());
    case 6: {
      static const char* const words[] = {"inf", "-Infinity", "nan", "NaN(0x1f)", "nan(", "infin", "-nan()",
                                          "1e400", "-1e-400", "4.9e-324", "0x1.8p3", "0x", "0x.p1", "-0",
                                          ".5", "5.", "1e", "1e+", "1.5.5", "+.e", "-", "+", ".", "e5",
                                          "2.4703282292062327e-324", "1.7976931348623158e308", "0X1P-1074"};
      return words[r.range(0, sizeof words / sizeof *words - 1)];
    }
    case 7: {  // a long digit string, beyond the short road
      std::string s = r.chance(50) ? "0." : "";
      for (uint64_t i = 0, n = r.range(20, 60); i < n; ++i) s += char('0' + r.range(0, 9));
      if (r.chance(50)) s += "e" + std::to_string(int(r.range(0, 80)) - 40);
      return s;
    }
    default: {
      snprintf(b, sizeof b, "%s%llu%s%llue%d", r.chance(30) ? "-" : r.chance(10) ? "+" : "",
               (unsigned long long)r.range(0, 99999), r.chance(60) ? "." : "", (unsigned long long)r.range(0, 999),
               int(r.range(0, 40)) - 20);
      return b;
    }
  }
}

std::string integer_text(test::rng& r) {
  std::string s = r.chance(30) ? "-" : r.chance(10) ? "+" : "";
  if (r.chance(10)) {
    for (uint64_t i = 0, n = r.range(1, 30); i < n; ++i) s += char('0' + r.range(0, 9));
    return s;
  }
  if (r.chance(10)) s += "000";
  return s + std::to_string(r.chance(50) ? r.digits_of_random_length() : r.range(0, 9999));
}

// What may stand between two values: white-space runs around an optional separator,
// or now and then a hostile byte.
std::string gap_text(test::rng& r, int separator) {
  static const char spaces[] = " \t\n\v\f\r";
  static const char hostile[] = {',', ';', '+', '-', '.', 'e', 'x', 'n', 'i', '(', ')', '0', '5', '\0',
                                 char(0x80), char(0xff), char(0xa0), '_', '|'};
  std::string s;
  auto run = [&] {
    for (uint64_t i = 0, n = r.range(0, 2) == 0 ? r.range(0, 4) : 0; i < n; ++i) s += spaces[r.range(0, 5)];
  };
  run();
  if (separator != 0 && r.chance(80)) s += char(separator);
  run();
  if (r.chance(4)) s.insert(r.range(0, s.size()), 1, hostile[r.range(0, sizeof hostile - 1)]);
  if (r.chance(2) && separator != 0) s += char(separator);  // a second separator: the reading stops
  if (s.empty() && r.chance(50)) s = " ";
  return s;
}

const int separators[] = {0, ',', ';', ' ', '\t', '\n', '|', '5', '0', '-', '+', '.', 'e', 'n', 'x',
                          0x80, 0xff, 0x100 + ',', -1};

template <class T>
std::string random_text(test::rng& r, int separator) {
  std::string s;
  if (r.chance(30)) s += std::string(r.range(1, 3), ' ');
  for (uint64_t i = 0, n = r.range(1, 8); i < n; ++i) {
    if (i != 0) s += gap_text(r, separator);
    s += std::is_integral_v<T> ? integer_text(r) : float_text(r);
  }
  if (r.chance(30)) s += gap_text(r, separator);
  return s;
}

template <class T>
std::string show_values(const T* v, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    char b[48];
    if constexpr (std::is_integral_v<T>)
      snprintf(b, sizeof b, " %llu", (unsigned long long)v[i]);
    else
      snprintf(b, sizeof b, " %a", double(v[i]));
    s += b;
  }
  return s;
}

template <class T>
void check_read_once(const char* text, size_t n, size_t length, int separator, size_t count, const parsed<T>& want);

// One list read of the text's first n bytes (text ending at a guard page unless
// `terminated`, then followed by its zero byte as the last readable byte and read with
// the length SIZE_MAX), against the model.
template <class T>
void check_read(const std::string& whole, size_t n, int separator, size_t count, bool terminated) {
  static test::guarded_region text_region;
  const std::string part = whole.substr(0, n);
  const char* text = terminated ? text_region.place_terminated(part) : text_region.place(part);
  // the model reads the same bytes in a copy: the zero byte after a terminated text is
  // the one byte more it may see
  const std::string copy = part + '\0';
  const parsed<T> want = model_read<T>(copy.data(), terminated ? n + 1 : n, separator, count);

  // a terminated text's length runs past its zero byte: into the guard page, or
  // beyond the end of the address space
  for (size_t length : {n, n + 1 + (size_t(1) << 20), SIZE_MAX}) {
    if ((length == n) == terminated) continue;
    check_read_once<T>(text, n, length, separator, count, want);
  }
}

template <class T>
void check_read_once(const char* text, size_t n, size_t length, int separator, size_t count, const parsed<T>& want) {
  static test::guarded_region values_region;
  const size_t slots = count < 64 ? count : 64;
  T* values = reinterpret_cast<T*>(values_region.tail(slots * sizeof(T)));
  memset(values, 0x5a, slots * sizeof(T));
  char* end = nullptr;
  errno = 12345;
  const size_t got = test::lists::read_list(text, length, separator, values, count, &end);
  const int got_errno = errno;

  SCOPED_TRACE(testing::Message() << "text \"" << std::string(text, n) << "\" length " << length << " separator " << separator
                                  << " count " << count);
  ASSERT_EQ(got, want.values.size()) << "values:" << show_values(values, got < slots ? got : slots)
                                     << " want:" << show_values(want.values.data(), want.values.size());
  EXPECT_TRUE(got == 0 || memcmp(values, want.values.data(), got * sizeof(T)) == 0)
      << "values:" << show_values(values, got) << " want:" << show_values(want.values.data(), got);
  for (size_t i = got * sizeof(T); i < slots * sizeof(T); ++i)
    ASSERT_EQ(reinterpret_cast<unsigned char*>(values)[i], 0x5a) << "a value stored past the count read";
  EXPECT_EQ(size_t(end - text), want.end);
  EXPECT_EQ(got_errno, want.erange ? ERANGE : 12345);
}

template <class T>
void random_texts(uint64_t salt, uint64_t texts) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  for (int separator : separators) {
    for (uint64_t k = 0; k < texts; ++k) {
      const std::string s = random_text<T>(r, separator);
      const int mode = test::directions[r.range(0, 3)];
      test::rounding_guard g(mode);
      SCOPED_TRACE(test::direction_name(mode));
      const size_t count = r.range(0, 10);
      for (size_t n = 0; n <= s.size(); ++n) {
        check_read<T>(s, n, separator, count, false);
        if (testing::Test::HasFatalFailure()) return;
      }
      for (size_t c : {size_t(0), size_t(1), size_t(3), size_t(9), SIZE_MAX}) check_read<T>(s, s.size(), separator, c, false);
      check_read<T>(s, s.size(), separator, 16, true);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(ListParse, DoublesAgainstTheSingleValueName) { random_texts<double>(1, test::scaled(60 * NUMTEXT_SWEEP_SCALE)); }
TEST(ListParse, FloatsAgainstTheSingleValueName) { random_texts<float>(2, test::scaled(60 * NUMTEXT_SWEEP_SCALE)); }
TEST(ListParse, SignedAgainstTheSingleValueName) { random_texts<int64_t>(3, test::scaled(60 * NUMTEXT_SWEEP_SCALE)); }
TEST(ListParse, UnsignedAgainstTheSingleValueName) { random_texts<uint64_t>(4, test::scaled(60 * NUMTEXT_SWEEP_SCALE)); }

// Every rounding direction on the same texts: directed roundings and ERANGE at the ends.
TEST(ListParse, EveryDirectionOnTheSameText) {
  const std::string s = "0.1, 1e-320 ,1.7976931348623159e308,\t2.4703282292062328e-324, -0.3 ,3.4028235e38";
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    SCOPED_TRACE(test::direction_name(mode));
    for (size_t n = 0; n <= s.size(); ++n) {
      check_read<double>(s, n, ',', 8, false);
      check_read<float>(s, n, ',', 8, false);
    }
  }
}

// Processor state a caller may leave behind: MXCSR's flush-to-zero and denormals-are-
// zero, and the x87 unit at 24-bit precision; the lists read as the single-value names
// do under it.
TEST(ListParse, CallerProcessorState) {
  const std::string s = "4.9e-324, 2.2250738585072011e-308 ,1e-310,\n0x1p-1074 , 1.4e-45, 0.1, 1e-40";
  const unsigned saved = __builtin_ia32_stmxcsr();
  __builtin_ia32_ldmxcsr(saved | 0x8040);
  for (size_t n = 0; n <= s.size(); ++n) {
    check_read<double>(s, n, ',', 8, false);
    check_read<float>(s, n, ',', 8, false);
  }
  __builtin_ia32_ldmxcsr(saved);
  unsigned short cw, single;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  single = (unsigned short)(cw & ~0x300);
  __asm__ volatile("fldcw %0" : : "m"(single));
  for (size_t n = 0; n <= s.size(); ++n) check_read<double>(s, n, ',', 8, false);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}

// The digit loops' word reads near a page end, the text's zero byte the last readable
// byte: every length of a digit run up to there, with the length SIZE_MAX.
TEST(ListParse, ZeroByteAtThePageEnd) {
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    for (size_t digits = 1; digits <= 40; ++digits) {
      std::string s = "7,";
      for (size_t i = 0; i < digits; ++i) s += char('1' + i % 9);
      check_read<double>(s, s.size(), ',', 4, true);
      check_read<float>(s, s.size(), ',', 4, true);
      check_read<int64_t>(s, s.size(), ',', 4, true);
      check_read<double>("0." + s.substr(2), s.size(), ',', 4, true);
      check_read<double>("1e" + s.substr(2), s.size(), ',', 4, true);
    }
  }
}

// Digit runs that cross from one page into the next, both readable: no word read
// crosses the boundary, the bytes around it are read one by one; every run placed at
// every offset from the boundary, in the four directions.
TEST(ListParse, DigitRunsAcrossAPageBoundary) {
  const size_t page = 4096;
  std::vector<char> storage(3 * page);
  char* const boundary = reinterpret_cast<char*>((uintptr_t(storage.data()) + 2 * page - 1) & ~uintptr_t(page - 1));
  const std::string s =
      "0.50421974318593271\n123456789012345678.5\n-0.000012345678901234567e-3\n31415926535.897932\n"
      "1234567890123456789012345e-10\n0.1\n";
  for (int mode : test::directions) {
    test::rounding_guard g(mode);
    SCOPED_TRACE(test::direction_name(mode));
    for (size_t offset = 1; offset <= 48; ++offset) {
      char* const text = boundary - offset;
      memcpy(text, s.data(), s.size());
      text[s.size()] = '\0';  // what an earlier placement left after it is not read
      const parsed<double> want = model_read<double>(text, s.size(), 0, 16);
      const parsed<float> want_f = model_read<float>(text, s.size(), 0, 16);
      for (size_t length : {s.size(), SIZE_MAX}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << length);
        double v[16];
        float f[16];
        char* end;
        ASSERT_EQ(__NCV_strntod_list(text, length, 0, v, 16, &end), want.values.size());
        EXPECT_EQ(memcmp(v, want.values.data(), want.values.size() * sizeof(double)), 0);
        EXPECT_EQ(size_t(end - text), want.end);
        ASSERT_EQ(__NCV_strntof_list(text, length, 0, f, 16, &end), want_f.values.size());
        EXPECT_EQ(memcmp(f, want_f.values.data(), want_f.values.size() * sizeof(float)), 0);
        EXPECT_EQ(size_t(end - text), want_f.end);
      }
    }
  }
}

// The integer lists' reading away from the text's end (no test against the length
// for the bytes a run's first steps read) and near it: runs of every length from 1 to
// 24 digits after every sign, at the start, between short values and before the end,
// cut at every length and read up to their zero byte with the length SIZE_MAX, so
// that each run meets the limit at every offset, range errors and leading zeros
// included.
TEST(ListParse, IntegerRunsOfEveryLengthAtEveryCut) {
  for (size_t digits = 1; digits <= 24; ++digits) {
    for (const char* sign : {"", "-", "+"}) {
      std::string run = sign;
      for (size_t i = 0; i < digits; ++i) run += char('0' + (i * 7 + digits) % 10);
      std::string zeros = sign + std::string(digits, '0') + "12";
      const std::string s = run + "\n5,-3\n" + run + "\n" + zeros + " 9 " + run;
      for (size_t n = 0; n <= s.size(); ++n) {
        check_read<int64_t>(s, n, ',', 8, false);
        check_read<uint64_t>(s, n, ',', 8, false);
      }
      check_read<int64_t>(s, s.size(), ',', 8, true);
      check_read<uint64_t>(s, s.size(), 0, 8, true);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Three pages, the third PROT_NONE: texts that run from the first page into the second
// (both readable) at every offset, and texts whose last byte is the last readable one.
class two_pages {
 public:
  two_pages() {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) abort();
    base_ = static_cast<char*>(p);
    if (mprotect(base_ + 2 * page_, page_, PROT_NONE) != 0) abort();
  }
  ~two_pages() { munmap(base_, 3 * page_); }
  two_pages(const two_pages&) = delete;
  two_pages& operator=(const two_pages&) = delete;
  // The text starting `before` bytes ahead of the boundary between the readable pages,
  // every other byte a digit, so that a byte read at or beyond the length that took
  // part would change the result.
  const char* across(const std::string& text, size_t before) const {
    memset(base_, '9', 2 * page_);
    char* p = base_ + page_ - before;
    memcpy(p, text.data(), text.size());
    return p;
  }
  // The text and its zero byte, the zero byte the last readable byte.
  const char* at_guard(const std::string& text) const {
    memset(base_, '9', 2 * page_);
    char* p = base_ + 2 * page_ - text.size() - 1;
    memcpy(p, text.c_str(), text.size() + 1);
    return p;
  }

 private:
  char* base_;
  size_t page_;
};

// Digit runs of every count from 1 to 25 after every sign, runs of nines around the
// 64-bit range, the range edges and their neighbours, leading zeros before them.
std::vector<std::string> digit_runs() {
  std::vector<std::string> runs;
  for (const char* sign : {"", "-", "+"}) {
    for (size_t digits = 1; digits <= 25; ++digits) {
      std::string run = sign;
      for (size_t i = 0; i < digits; ++i) run += char('1' + (i + digits) % 9);
      runs.push_back(run);
      if (digits >= 17 && digits <= 21) runs.push_back(sign + std::string(digits, '9'));
    }
    for (const char* edge : {"9223372036854775806", "9223372036854775807", "9223372036854775808",
                             "9223372036854775809", "18446744073709551614", "18446744073709551615",
                             "18446744073709551616", "18446744073709551625", "99999999999999999999",
                             "100000000000000000000", "0000000000000000000000009223372036854775808",
                             "00000000018446744073709551615", "0000000000000000000000000000001", "0"})
      runs.push_back(sign + std::string(edge));
  }
  return runs;
}

// The texts of one run: the run alone, and between other values, after and before
// gaps, so that it starts at many distances from the text's start and end.
std::vector<std::string> texts_of_run(const std::string& run) {
  return {run, "-5," + run + "\n" + run, run + "x12345678901234567890", "1,22,333\n" + run + " ,4444"};
}

template <class T>
void check_runs_across_pages(const two_pages& pages, const std::string& text) {
  const std::string copy = text + '\0';
  const parsed<T> counted = model_read<T>(copy.data(), text.size(), ',', 8);
  const parsed<T> terminated = model_read<T>(copy.data(), text.size() + 1, ',', 8);
  for (size_t before = 0; before <= text.size() + 1; ++before) {
    SCOPED_TRACE(testing::Message() << before << " bytes before the page boundary");
    const char* t = pages.across(text, before);
    check_read_once<T>(t, text.size(), text.size(), ',', 8, counted);
    // a zero byte within the length, digits after it in both pages
    const_cast<char*>(t)[text.size()] = '\0';
    check_read_once<T>(t, text.size(), SIZE_MAX, ',', 8, terminated);
    check_read_once<T>(t, text.size(), text.size() + 2 + 4096, ',', 8, terminated);
    if (testing::Test::HasFatalFailure()) return;
  }
  // the zero byte the last readable byte, before the guard page
  const char* t = pages.at_guard(text);
  check_read_once<T>(t, text.size(), SIZE_MAX, ',', 8, terminated);
  check_read_once<T>(t, text.size(), text.size() + 1 + 4096, ',', 8, terminated);
  check_read_once<T>(t, text.size(), text.size() + 1, ',', 8, terminated);
}

// The integer lists' digit runs against the single-value names at every offset from
// a boundary between two readable pages and with their text's last byte, or the zero
// byte within the length, the last readable one; every cut of the texts ending at a
// guard page too.
TEST(ListParse, IntegerRunsAcrossPageEnds) {
  const two_pages pages;
  for (const std::string& run : digit_runs()) {
    for (const std::string& text : texts_of_run(run)) {
      SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
      check_runs_across_pages<int64_t>(pages, text);
      check_runs_across_pages<uint64_t>(pages, text);
      if (testing::Test::HasFatalFailure()) return;
    }
    const std::string text = texts_of_run(run).back();
    for (size_t n = 0; n <= text.size(); ++n) {
      check_read<int64_t>(text, n, ',', 8, false);
      check_read<uint64_t>(text, n, ',', 8, false);
    }
    if (testing::Test::HasFatalFailure()) return;
  }
}

struct edge {
  const char* text;
  int separator;
  size_t count;  // values read
  size_t end;
  double first;
};

// The documented results of separators that could start a number, and of stops.
TEST(ListParse, DocumentedEdges) {
  const edge cases[] = {
      {"1 2 3", 0, 3, 5, 1},         {"1,2,3", ',', 3, 5, 1},      {"1,,2", ',', 1, 1, 1},
      {"1 , 2", ',', 2, 5, 1},       {"1\t2", '\t', 2, 3, 1},     {"1\t\t 2", '\t', 2, 5, 1},
      {"1-2", '-', 2, 3, 1},         {"1 -2", '-', 2, 4, 1},      {"1--2", '-', 2, 4, 1},
      {"1+2", '+', 2, 3, 1},         {"152", '5', 1, 3, 152},     {"1 5 2", '5', 2, 5, 1},
      {"1.2", '.', 1, 3, 1.2},       {"1 .5", '.', 2, 4, 1},      {"  7", 0, 1, 3, 7},
      {"", ',', 0, 0, 0},            {" ,1", ',', 0, 0, 0},       {"1,", ',', 1, 1, 1},
      {"1 x", 0, 1, 1, 1},           {"1,2", 0x100 + ',', 2, 3, 1}, {"1\xff" "2", -1, 2, 3, 1},
      {"1e5e5", 'e', 2, 5, 1e5},     {"0x10,0x20", ',', 2, 9, 16}, {"inf nan", 0, 2, 7, __builtin_inf()},
  };
  for (const edge& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" separator " << c.separator);
    double v[8] = {};
    char* end;
    size_t n = __NCV_strntod_list(c.text, strlen(c.text), c.separator, v, 8, &end);
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(size_t(end - c.text), c.end);
    if (n != 0) {
      EXPECT_EQ(v[0], c.first);
    }
    check_read<double>(c.text, strlen(c.text), c.separator, 8, false);
    check_read<int64_t>(c.text, strlen(c.text), c.separator, 8, false);
  }
}

TEST(ListParse, CountZeroReadsNothing) {
  char* end = reinterpret_cast<char*>(1);
  EXPECT_EQ(__NCV_strntod_list(nullptr, 0, ',', nullptr, 0, &end), 0u);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(__NCV_strntof_list(nullptr, SIZE_MAX, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(__NCV_strn_to_ll_list(nullptr, 5, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(__NCV_strn_to_ull_list(nullptr, 5, 0, nullptr, 0, &end), 0u);
  // length 0 reads nothing either: the text may be any pointer
  double v;
  const char* nowhere = reinterpret_cast<const char*>(16);
  EXPECT_EQ(__NCV_strntod_list(nowhere, 0, ',', &v, 1, &end), 0u);
  EXPECT_EQ(end, nowhere);
}

// A text of megabytes: a million values, and a number after a megabyte of white space.
TEST(ListParse, MegabyteTexts) {
  const size_t n = test::scaled(1 << 20);
  std::string s;
  for (size_t i = 0; i < n; ++i) s += std::to_string(i % 1000) + (i % 7 == 0 ? "\n" : ",");
  std::vector<int64_t> v(n + 1);
  char* end;
  ASSERT_EQ(__NCV_strn_to_ll_list(s.data(), s.size(), ',', v.data(), v.size(), &end), n);
  for (size_t i = 0; i < n; i += 997) ASSERT_EQ(v[i], int64_t(i % 1000));
  EXPECT_EQ(size_t(end - s.data()), s.size() - 1);
  std::vector<double> d(n + 1);
  ASSERT_EQ(__NCV_strntod_list(s.data(), s.size(), ',', d.data(), d.size(), &end), n);
  EXPECT_EQ(d[n - 1], double((n - 1) % 1000));

  std::string blank(1 << 20, ' ');
  blank += "42";
  EXPECT_EQ(__NCV_strntod_list(blank.data(), blank.size(), 0, d.data(), 2, &end), 1u);
  EXPECT_EQ(d[0], 42.0);
  EXPECT_EQ(size_t(end - blank.data()), blank.size());
}

}  // namespace
