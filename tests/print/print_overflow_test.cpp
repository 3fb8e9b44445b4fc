// SPDX-License-Identifier: MIT
// Texts longer than INT_MAX: glibc's -1 with EOVERFLOW and the bytes it writes before it
// stops, from widths and precisions read from the arguments. glibc counts every byte
// of such a text, some seconds a call: a long test.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "numtext.h"

#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif

namespace {

template <class... A>
void same_as_glibc(const char* format, A... args) {
  char want[64], got[64];
  memset(want, 'z', sizeof want);
  memset(got, 'z', sizeof got);
  errno = 0;
  int r = snprintf(want, sizeof want, format, args...);
  int e = errno;
  errno = 0;
  EXPECT_EQ(c99_snprintf(got, sizeof got, format, args...), r) << format;
  EXPECT_EQ(errno, e) << format;
  EXPECT_EQ(std::string(got, sizeof got), std::string(want, sizeof want)) << format;
}

TEST(PrintOverflow, WidthsThatTakeTheTextPastIntMax) {
  same_as_glibc("ab%*d%d", INT_MAX - 1, 5, 6);
  same_as_glibc("ab%-*d|", INT_MAX, 5);
  same_as_glibc("ab%*d", INT_MIN, 5);
}

TEST(PrintOverflow, PrecisionsThatTakeTheTextPastIntMax) {
  same_as_glibc("ab%.*f", INT_MAX, 1.0);
  same_as_glibc("ab%.*d", INT_MAX, 5);
}

// Up to INT_MAX itself the text is printed and counted.
TEST(PrintOverflow, ATextOfIntMaxBytes) { same_as_glibc("%*d", INT_MAX, 5); }

}  // namespace
