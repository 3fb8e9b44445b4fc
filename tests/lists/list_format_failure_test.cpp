// SPDX-License-Identifier: MIT
// The "%.*g" list where the C locale cannot be had: beyond the native precisions the
// texts once came from libc's print under the C locale, so a locale whose point is not
// "." and a newlocale that fails stopped the list. The exact road needs neither, so the
// list is whole (this program's nl_langinfo and newlocale stand in for libc's).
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

TEST(ListFormatFailure, NoCLocaleIsNeededAtAnyPrecision) {
  const double v[] = {1.5, 0.1, 2.0};
  char buf[256];
  failing_c_locale f;
  EXPECT_EQ(__NCV_double_to_string(buf, sizeof buf, 20, 0.1), 22);
  EXPECT_STREQ(buf, "0.10000000000000000555");
  for (size_t cap : {size_t(0), size_t(1), size_t(5), sizeof buf}) {
    memset(buf, 'X', sizeof buf);
    errno = 0;
    EXPECT_EQ(__NCV_double_list_to_string(cap ? buf : nullptr, cap, 20, v, 3, ","), 28u) << "cap " << cap;
    EXPECT_EQ(errno, 0);
    if (cap > 0) {
      EXPECT_EQ(strncmp(buf, "1.5,0.10000000000000000555,2", cap - 1), 0) << "cap " << cap;
      EXPECT_EQ(buf[cap < 29 ? cap - 1 : 28], '\0') << "cap " << cap;
    }
    for (size_t i = cap; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 'X') << "byte " << i << " past cap " << cap;
  }
  EXPECT_EQ(__NCV_double_list_to_string(buf, sizeof buf, 17, v, 3, ","), 25u);
  EXPECT_STREQ(buf, "1.5,0.10000000000000001,2");
  EXPECT_EQ(__NCV_double_list_to_string(buf, sizeof buf, 20, nullptr, 0, ","), 0u);
}

}  // namespace
