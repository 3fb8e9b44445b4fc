// SPDX-License-Identifier: MIT
// The float lists in locales whose decimal point is not ".": de_DE.UTF-8 (",") and
// ps_AF.UTF-8 (a two-byte point), where the list looks the point up once per call and
// each value must still be what __NCV_strntod and __NCV_strntof give, at every cut,
// with every separator (the point's own byte among them). The locales come from
// LOCPATH (ctest builds them with localedef); without them the tests are skipped.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <string>
#include <vector>

#include "lists/list_model.h"
#include "support/guard.h"
#include "support/random.h"

// glibc's setlocale keeps its copy of LOCPATH for the life of the process; LeakSanitizer
// (in the sanitizer builds) would report it.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace {

template <class T>
void check(const std::string& s, size_t n, int separator) {
  static test::guarded_region region;
  const char* text = region.place(s.data(), n);
  const test::lists::parsed<T> want = test::lists::model_read<T>(text, n, separator, 16);
  T values[16];
  char* end;
  errno = 0;
  const size_t got = test::lists::read_list(text, n, separator, values, 16, &end);
  SCOPED_TRACE(testing::Message() << "\"" << s.substr(0, n) << "\" separator " << separator << " in "
                                  << setlocale(LC_NUMERIC, nullptr));
  ASSERT_EQ(got, want.values.size());
  EXPECT_TRUE(got == 0 || memcmp(values, want.values.data(), got * sizeof(T)) == 0);
  EXPECT_EQ(size_t(end - text), want.end);
  EXPECT_EQ(errno == ERANGE, want.erange);
}

class ListLocale : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!setlocale(LC_ALL, GetParam())) GTEST_SKIP() << GetParam() << " is not available (LOCPATH)";
  }
  void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_P(ListLocale, EveryCutAgainstTheSingleValueNames) {
  NUMTEXT_SEED_TRACE();
  const std::string point = nl_langinfo(RADIXCHAR);
  test::rng r(21);
  const int separators[] = {0, ';', ',', '.', ' ', (unsigned char)point[0]};
  for (int separator : separators) {
    for (uint64_t k = 0; k < test::scaled(40); ++k) {
      std::string s;
      for (uint64_t i = 0, n = r.range(1, 6); i < n; ++i) {
        if (i != 0) {
          s += r.chance(50) ? " " : "";
          if (separator != 0) s += char(separator);
          s += r.chance(30) ? "\t" : "";
        }
        if (r.chance(30)) s += "-";
        s += std::to_string(r.range(0, 99999));
        if (r.chance(70)) s += r.chance(80) ? point : ".";
        if (r.chance(70)) s += std::to_string(r.range(0, 999999));
        if (r.chance(20)) s += "e" + std::to_string(int(r.range(0, 60)) - 30);
      }
      for (size_t n = 0; n <= s.size(); ++n) {
        check<double>(s, n, separator);
        check<float>(s, n, separator);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, ListLocale, ::testing::Values("de_DE.UTF-8", "ps_AF.UTF-8"));

}  // namespace
