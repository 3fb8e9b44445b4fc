// SPDX-License-Identifier: MIT
// Every entry of the three power-of-ten tables and the binary exponent estimates,
// against big-integer powers of ten computed here.
#include <gtest/gtest.h>

#include "float_parse/float_parse_tables.h"
#include "float_parse/model.h"

namespace {

// Each table is walked by decimal exponent, the index being that exponent less the table's lowest
// one, and every entry must match the model bit for bit.
TEST(PowerTables, FloatEntries) {
  for (int a = -64; a <= 38; ++a) EXPECT_EQ(__string_to_float_tbl[a + 64], model::pow10_32(a)) << "10^" << a;
  // 5^14 is 6103515625, one bit too wide for 32, so halving it leaves exactly .5; rounding to even
  // gives 3051757812.
  EXPECT_EQ(__string_to_float_tbl[14 + 64], 0xB5E620F4u) << "the tie 3051757812.5 stored even";
}

TEST(PowerTables, DoubleEntries) {
  for (int a = -343; a <= 309; ++a) EXPECT_EQ(__string_to_double_tbl[a + 343], model::pow10_64(a)) << "10^" << a;
}

TEST(PowerTables, LongDoubleEntries) {
  for (int e = -4970; e <= 4933; ++e) {
    uint32_t w[3];
    model::pow10_96(e, w);
    const uint32_t* t = __string_to_long_double_tbl[e + 4970];
    // ASSERT stops at the first of 9904 entries that differs in any word.
    ASSERT_TRUE(t[0] == w[0] && t[1] == w[1] && t[2] == w[2]) << "10^" << e;
  }
}

TEST(PowerTables, BinaryExponentEstimates) {
  // Floor also holds below one: 10^3 gives 9, 10^-1 gives -4.
  for (int a = ncv::double_table_min; a <= ncv::double_table_max; ++a)
    EXPECT_EQ(ncv::binary_exponent_of_pow10(a), model::floor_log2_pow10(a)) << a;
  for (int e = ncv::long_double_table_min; e <= ncv::long_double_table_max; ++e)
    ASSERT_EQ(ncv::binary_exponent_of_pow10_wide(e), model::floor_log2_pow10(e)) << e;
}

}  // namespace
