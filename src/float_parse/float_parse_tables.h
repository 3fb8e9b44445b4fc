/* SPDX-License-Identifier: MIT */
// Normalised powers of ten of the decimal-to-binary parsers (generated, see
// tools/gen_float_parse_tables.py) and the binary exponents that go with them.
#ifndef NCV_FLOAT_PARSE_FLOAT_PARSE_TABLES_H
#define NCV_FLOAT_PARSE_FLOAT_PARSE_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry a + 64: the integer nearest to 10^a x 2^(31 - k(a)), in [2^31, 2^32), for
// -64 <= a <= 38. Exact for 0 <= a <= 13; 10^14 is the one tie (stored even).
extern "C" NCV_HIDDEN const uint32_t __string_to_float_tbl[103];
// Entry a + 343: the integer nearest to 10^a x 2^(63 - k(a)), in [2^63, 2^64), for
// -343 <= a <= 309. Exact for 0 <= a <= 27.
extern "C" NCV_HIDDEN const uint64_t __string_to_double_tbl[653];
// Entry e + 4970: the integer nearest to 10^e x 2^(95 - k(e)), in [2^95, 2^96), for
// -4970 <= e <= 4933, as the words high, middle, low. Exact for 0 <= e <= 41.
extern "C" NCV_HIDDEN const uint32_t __string_to_long_double_tbl[9904][3];

namespace ncv {

inline constexpr int float_table_min = -64, float_table_max = 38;
inline constexpr int double_table_min = -343, double_table_max = 309;
inline constexpr int long_double_table_min = -4970, long_double_table_max = 4933;

// k(a) = floor(a x log2 10) for -343 <= a <= 309, with 608680 / 2^18 in place of
// log2(10) - 1; |a x 608680| < 2^31. Exact over that range (checked by the generator).
constexpr int binary_exponent_of_pow10(int a) { return a + ((a * 608680) >> 18); }

// k(e) = floor(e x log2 10) for -4970 <= e <= 4933, with 38955489 / 2^24 in place of
// log2(10) - 1; the product needs 38 bits. Exact over that range (checked by the
// generator).
constexpr int binary_exponent_of_pow10_wide(int e) {
  return e + int((int64_t(e) * 38955489) >> 24);
}

}  // namespace ncv

#endif
