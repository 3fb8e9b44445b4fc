// SPDX-License-Identifier: MIT
// The "%.*g" list where a value's text cannot be made: under a locale whose decimal
// point is not "." a precision above 18 is printed under the C locale, and here that
// locale cannot be had (this program's nl_langinfo and newlocale stand in for libc's).
#include <dlfcn.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdint.h>

#include "numtext.h"

namespace {
bool c_locale_fails = false;
}

extern "C" char* nl_langinfo(nl_item item) {
  if (c_locale_fails && item == RADIXCHAR) return const_cast<char*>(",");
  static auto real = reinterpret_cast<char* (*)(nl_item)>(dlsym(RTLD_NEXT, "nl_langinfo"));
  return real(item);
}

extern "C" locale_t newlocale(int mask, const char* name, locale_t base) {
  if (c_locale_fails) {
    errno = ENOMEM;
    return locale_t(nullptr);
  }
  static auto real = reinterpret_cast<locale_t (*)(int, const char*, locale_t)>(dlsym(RTLD_NEXT, "newlocale"));
  return real(mask, name, base);
}

namespace {

struct failing_c_locale {
  failing_c_locale() { c_locale_fails = true; }
  ~failing_c_locale() { c_locale_fails = false; }
};

TEST(ListFormatFailure, ATextThatCannotBeMadeStopsTheList) {
  const double v[] = {1.5, 0.1, 2.0};
  char buf[256];
  {
    failing_c_locale f;
    ASSERT_LT(__NCV_double_to_string(buf, sizeof buf, 20, 0.1), 0) << "the single-value name fails here";
    for (size_t cap : {size_t(0), size_t(1), size_t(5), sizeof buf}) {
      memset(buf, 'X', sizeof buf);
      errno = 0;
      EXPECT_EQ(__NCV_double_list_to_string(cap ? buf : nullptr, cap, 20, v, 3, ","), SIZE_MAX) << "cap " << cap;
      EXPECT_EQ(errno, ENOMEM);
      EXPECT_EQ(buf[0], cap ? '\0' : 'X');
      for (size_t i = cap; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 'X') << "byte " << i << " past cap " << cap;
    }
    // native precisions never need the C locale
    EXPECT_EQ(__NCV_double_list_to_string(buf, sizeof buf, 17, v, 3, ","), 25u);
    EXPECT_STREQ(buf, "1.5,0.10000000000000001,2");
    EXPECT_EQ(__NCV_double_list_to_string(buf, sizeof buf, 20, nullptr, 0, ","), 0u);
  }
  EXPECT_EQ(__NCV_double_list_to_string(buf, sizeof buf, 20, v, 3, ","), 28u);
  EXPECT_STREQ(buf, "1.5,0.10000000000000000555,2");
}

}  // namespace
