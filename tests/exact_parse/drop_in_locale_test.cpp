// SPDX-License-Identifier: MIT
// The decimal point of the caller's locale: in de_DE.UTF-8 (",") and ps_AF.UTF-8 (a
// two-byte point) the parsers give glibc's answer, set globally or for the thread
// alone, in both forms and at every cut of a counted text. The words in Turkish
// locales, whose case folding is not ASCII's, as glibc reads them. The locales come
// from LOCPATH (ctest builds them with localedef); without them the tests are skipped.
#include <ctype.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <math.h>
#include <string.h>

#include "exact_parse/oracle.h"
#include "support/guard.h"

// glibc's setlocale keeps its copy of LOCPATH for the life of the process; LeakSanitizer
// (in the sanitizer builds) would report it.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace {

template <class T>
bool same_as_glibc(const std::string& text) {
  const size_t n = test::value_bytes<T>;
  bool ok = true;
  for (int dir : test::directions) {
    test::rounding_guard d(dir);
    test::outcome want = test::glibc<T>(text.c_str()), got = test::drop_in<T>(text.c_str());
    std::string padded = text + "5";
    test::outcome counted = test::drop_in_counted<T>(padded.data(), text.size());
    if (got == want && counted == want) continue;
    ok = false;
    ADD_FAILURE() << "\"" << test::printable(text) << "\" " << test::direction_name(dir) << " in "
                  << setlocale(LC_NUMERIC, nullptr) << ": glibc " << test::describe(want, n) << ", zero-terminated "
                  << test::describe(got, n) << ", counted " << test::describe(counted, n);
  }
  return ok;
}

// Texts with both points, and the random shapes with their '.' spelled as the locale's.
std::vector<std::string> texts(const std::string& point) {
  std::vector<std::string> t = {"1.5", "1,5", "-,5e3", ",5", ",", "1,", "1,e5", "0x1,8p1", "0x1.8", "0x,8",
                                "0x,", "  -1,25e-3x", "nan", "inf", "1e5", "1" + point + "5", point + "25",
                                "0x1" + point + "8p1", "1" + point, point, "-" + point + "e1",
                                "1" + point.substr(0, 1) + "5"};
  test::rng r(9);
  for (int i = 0; i < 1500; ++i) {
    std::string s = test::any_text(r, test::double_format);
    for (size_t at; (at = s.find('.')) != std::string::npos;) s.replace(at, 1, point);
    t.push_back(s);
  }
  return t;
}

template <class T>
void locale_texts(const std::string& point) {
  int failures = 0;
  for (const std::string& s : texts(point))
    if (failures < 10) failures += !same_as_glibc<T>(s);
}

class LocalePoint : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!setlocale(LC_ALL, GetParam())) GTEST_SKIP() << GetParam() << " is not available (LOCPATH)";
    point_ = localeconv()->decimal_point;
  }
  void TearDown() override { setlocale(LC_ALL, "C"); }
  std::string point_;
};

TEST_P(LocalePoint, Float) { locale_texts<float>(point_); }
TEST_P(LocalePoint, Double) { locale_texts<double>(point_); }
TEST_P(LocalePoint, LongDouble) { locale_texts<long double>(point_); }

// A counted text cut inside or right after the point, against a guard page.
TEST_P(LocalePoint, CutsAtTheGuard) {
  test::guarded_region g;
  for (const std::string& text : {"12" + point_ + "5e1", "0x1" + point_ + "8", point_ + "5"}) {
    for (size_t length = 0; length <= text.size(); ++length) {
      std::string cut = text.substr(0, length);
      test::outcome want = test::glibc<double>(cut.c_str());
      test::outcome got = test::drop_in_counted<double>(g.place(text.data(), length), length);
      EXPECT_TRUE(got == want) << "\"" << test::printable(text) << "\" cut to " << length << ": glibc "
                               << test::describe(want, 8) << ", counted " << test::describe(got, 8);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocalePoint, ::testing::Values("de_DE.UTF-8", "ps_AF.UTF-8"));

// A thread's own locale (uselocale) decides, not the global one. (A copy of the global
// locale: newlocale would keep a copy of LOCPATH that memcheck reports as lost.)
TEST(ThreadLocale, UselocaleDecides) {
  if (!setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not available (LOCPATH)";
  locale_t de = duplocale(LC_GLOBAL_LOCALE);
  setlocale(LC_ALL, "C");
  ASSERT_TRUE(de);
  locale_t before = uselocale(de);
  char* end;
  EXPECT_EQ(__NCV_strtod("1,5", &end), 1.5);
  EXPECT_EQ(__NCV_strntod("2.5", 3, &end), 2.0);
  uselocale(before);
  EXPECT_EQ(__NCV_strtod("1,5", &end), 1.0);
  EXPECT_EQ(__NCV_strtod("2.5", &end), 2.5);
  freelocale(de);
}

}  // namespace

namespace {

// Turkish: capital I lowers to dotless i (and, in ISO-8859-9, the byte of the dotted
// capital I lowers to i), but glibc matches the words "inf", "infinity", "nan" and
// "nan(" by ASCII case folding whatever the locale. Every case of every letter of the
// words, the Turkish letters in their places, each word cut after every letter, with
// signs, white space, payloads and a tail.
std::vector<std::string> turkish_word_texts(const std::string& dotted_capital, const std::string& dotless) {
  std::vector<std::string> words;
  for (const char* word : {"infinity", "nan"}) {
    const size_t n = strlen(word);
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
      std::string w = word;
      for (size_t i = 0; i < n; ++i)
        if (mask >> i & 1) w[i] = char(w[i] - 'a' + 'A');
      words.push_back(w);
    }
  }
  for (const char* w : {"inf", "infinity", "Inf", "INFINITY"}) {
    for (size_t i = 0; w[i]; ++i) {
      if ((w[i] | 0x20) != 'i') continue;
      std::string a = w, b = w;
      a.replace(i, 1, dotted_capital);
      b.replace(i, 1, dotless);
      words.push_back(a);
      words.push_back(b);
    }
  }
  std::vector<std::string> t;
  const char* const leads[] = {"", "-", "+", " \t-"};
  const char* const tails[] = {"", "x", "(0x1f)", "(IJK_9)", "(I)", "inity", "("};
  for (const std::string& w : words) {
    for (size_t cut = 1; cut <= w.size(); ++cut) t.push_back(w.substr(0, cut));
    for (const char* l : leads)
      for (const char* tail : tails) t.push_back(l + w + tail);
  }
  return t;
}

class TurkishWords : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!setlocale(LC_ALL, GetParam())) GTEST_SKIP() << GetParam() << " is not available (LOCPATH)";
    ASSERT_NE(tolower('I'), 'i') << "not a Turkish locale";
    const bool utf8 = strstr(GetParam(), "UTF-8") != nullptr;
    texts_ = turkish_word_texts(utf8 ? "\xc4\xb0" : "\xdd", utf8 ? "\xc4\xb1" : "\xfd");
  }
  void TearDown() override { setlocale(LC_ALL, "C"); }
  template <class T>
  void all_texts() {
    int failures = 0;
    for (const std::string& s : texts_)
      if (failures < 10) failures += !same_as_glibc<T>(s);
  }
  std::vector<std::string> texts_;
};

TEST_P(TurkishWords, Float) { all_texts<float>(); }
TEST_P(TurkishWords, Double) { all_texts<double>(); }
TEST_P(TurkishWords, LongDouble) { all_texts<long double>(); }

// The reproducers, by name.
TEST_P(TurkishWords, Reproducers) {
  char* end;
  EXPECT_EQ(__NCV_strtod("INF", &end), HUGE_VAL);
  EXPECT_STREQ(end, "");
  EXPECT_EQ(__NCV_strtof("-Inf", &end), -HUGE_VALF);
  EXPECT_STREQ(end, "");
  EXPECT_EQ(__NCV_strntold("Infinity", 8, &end), HUGE_VALL);
  EXPECT_STREQ(end, "");
  EXPECT_EQ(__NCV_strntod("infINITY", 8, &end), HUGE_VAL);
  EXPECT_STREQ(end, "");
  EXPECT_EQ(__NCV_strntof("infin\xdd" "ty", 8, &end), HUGE_VALF);
  EXPECT_STREQ(end, "in\xdd" "ty");
  EXPECT_EQ(__NCV_strtold("\xdd" "nf", &end), 0.0L);
}

INSTANTIATE_TEST_SUITE_P(Locales, TurkishWords, ::testing::Values("tr_TR.UTF-8", "tr_TR.ISO-8859-9"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           return std::string(strchr(i.param, '.') + 1) == "UTF-8" ? "UTF8" : "ISO8859_9";
                         });

}  // namespace
