// SPDX-License-Identifier: MIT
// The four-digit group conversion of the vector formatter, over its whole domain.
#include <gtest/gtest.h>

#include "decimal/decimal_format_sse4.h"

TEST(GroupConversion, ExactForEveryGroup) {
  if (!__builtin_cpu_supports("sse4.2")) GTEST_SKIP() << "no SSE4.2";
  for (uint32_t x = 0; x < 10000; x += 4) {
    uint32_t groups[4] = {x, x + 1, x + 2, x + 3};
    uint8_t out[16];
    ncv::sse4::group_digits_for_test(groups, out);
    for (int lane = 0; lane < 4; ++lane) {
      uint32_t g = groups[lane];
      uint8_t want[4] = {uint8_t(g / 1000), uint8_t(g / 100 % 10), uint8_t(g / 10 % 10), uint8_t(g % 10)};
      for (int d = 0; d < 4; ++d) ASSERT_EQ(out[4 * lane + d], want[d]) << "group " << g << " digit " << d;
    }
  }
}
