// SPDX-License-Identifier: MIT
// The formatters need no locale: under a comma locale with newlocale refused, every
// road but one prints "." as ever. The one road through libc, a non-canonical x87
// pattern, needs the C locale; when it cannot be had nothing is printed with the wrong
// point: the terminated formatters return -1 and write only the zero byte, the copy
// formatters return 0 and write nothing, and the caller's locale stays. This test interposes newlocale to refuse while `refusing` is set; it skips
// where no comma locale is installed.
#include <dlfcn.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <string>

#include "numtext.h"

namespace {
std::atomic<bool> refusing{false};
}

extern "C" locale_t newlocale(int mask, const char* name, locale_t base) {
  using real_t = locale_t (*)(int, const char*, locale_t);
  static real_t real = reinterpret_cast<real_t>(dlsym(RTLD_NEXT, "newlocale"));
  if (refusing.load()) {
    errno = ENOMEM;
    return locale_t(nullptr);
  }
  return real(mask, name, base);
}

namespace {

TEST(LocaleFailure, NothingPrintedWithTheWrongPoint) {
  locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(nullptr));
  if (comma == locale_t(nullptr)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  locale_t before = uselocale(comma);
  refusing = true;
  char buf[64];
  memset(buf, 'x', sizeof buf);
  errno = 0;
  long double pseudo_denormal = 0;
  const uint64_t significand = uint64_t(1) << 63 | 1;
  memcpy(&pseudo_denormal, &significand, sizeof significand);  // exponent field 0, integer bit set
  EXPECT_EQ(__NCV_long_double_to_string(buf, sizeof buf, 30, pseudo_denormal), -1);
  EXPECT_EQ(errno, ENOMEM);
  EXPECT_EQ(std::string(buf, 2), std::string("\0x", 2));
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(__NCV_ld_to_str_f(buf, sizeof buf, 2, pseudo_denormal), 0);
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'x'));
  EXPECT_EQ(__NCV_long_double_to_string_e(buf, 0, 2, pseudo_denormal), -1);
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, 'x')) << "capacity 0: nothing written";
  // Every other road needs no locale.
  EXPECT_EQ(__NCV_d_to_str(buf, sizeof buf, 6, 1.5), 3);
  EXPECT_EQ(std::string(buf, 4), std::string("1.5\0", 4));
  EXPECT_EQ(__NCV_double_to_string(buf, sizeof buf, 30, 1.5), 3);
  EXPECT_STREQ(buf, "1.5");
  EXPECT_EQ(__NCV_long_double_to_string_f(buf, sizeof buf, 2, -1.5L), 5);
  EXPECT_STREQ(buf, "-1.50");
  EXPECT_EQ(__NCV_ld_to_str_e(buf, sizeof buf, 2, 1.5L), 8);
  EXPECT_EQ(std::string(buf, 9), std::string("1.50e+00\0", 9));
  refusing = false;
  EXPECT_EQ(uselocale(locale_t(nullptr)), comma);
  EXPECT_STREQ(nl_langinfo(RADIXCHAR), ",");
  uselocale(before);
  freelocale(comma);
}

}  // namespace
