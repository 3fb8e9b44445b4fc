// SPDX-License-Identifier: MIT
// c99_snprintf against libc's snprintf with the same arguments: text, result and the
// terminated discipline for every capacity of interest.
#include <stdint.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include <gtest/gtest.h>

#include "format_check.h"
#include "numtext.h"

namespace {

template <class... A>
void check_c99(const char* format, A... args) {
  std::string text = fmtcheck::libc_text(format, args...);
  int32_t result = int32_t(text.size());
  for (size_t cap : fmtcheck::capacities_for(text.size())) {
    std::string want = fmtcheck::expected_bytes(fmtcheck::discipline::terminated, text, cap);
    size_t n = cap == SIZE_MAX ? text.size() + 1 : cap;
    auto& g = fmtcheck::thread_buffer();
    char* buf = g.prepare(n);
    EXPECT_EQ(c99_snprintf(buf, cap, format, args...), result) << format << " capacity " << cap;
    EXPECT_EQ(std::string(buf, want.size()), want) << format << " capacity " << cap;
    EXPECT_TRUE(g.untouched_outside(buf, n, want.size())) << format << " capacity " << cap;
  }
}

TEST(C99Snprintf, ListedCase) {
  char buf[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(c99_snprintf(buf, 2, "%d-%s", 7, "x"), 3);
  EXPECT_EQ(std::string(buf, 4), std::string("7\0##", 4));
}

TEST(C99Snprintf, ArgumentTypes) {
  check_c99("%d-%s", 7, "x");
  check_c99("%i|%u|%x|%X|%o", -42, 42u, 0xbeefu, 0xbeefu, 8u);
  check_c99("%lld %llu %jd %zu", -9223372036854775807ll - 1, 18446744073709551615ull, intmax_t(-1), size_t(12345));
  check_c99("%hhd %hd %ld", 300, 70000, -1l);
  check_c99("%c%c%%%5s|%-5s|%.2s", 'a', 'b', "ab", "cd", "xyz");
  check_c99("%.3f %e %g %a", 3.14159, 1e-300, 1e100, 1.0);
  check_c99("%.*Lf %Le %Lg", 30, 1.0L / 3, 1e4000L, -0.0L);
  check_c99("%08.3f|%+d|% d|%#x|%#o", -1.5, 5, 5, 255u, 8u);
  check_c99("%2$s %1$s", "world", "hello");
  check_c99("%p", static_cast<void*>(nullptr));
  check_c99("%s", "");
  check_c99("plain text, 100%% of it", 0);  // an argument the format does not use
  std::string big(5000, 'z');
  check_c99("[%s]", big.c_str());
}

// A character the C locale cannot encode makes libc fail; its result is passed on.
TEST(C99Snprintf, LibcFailureIsPassedOn) {
  char buf[8];
  EXPECT_EQ(c99_snprintf(buf, sizeof buf, "%lc", wint_t(0xe9)), snprintf(buf, sizeof buf, "%lc", wint_t(0xe9)));
  EXPECT_LT(c99_snprintf(buf, sizeof buf, "%lc", wint_t(0xe9)), 0);
}

}  // namespace
