/* SPDX-License-Identifier: MIT */
// 128-bit powers of ten of the float and double roads of the exact conversions
// (generated, see tools/gen_exact_parse_tables.py).
#ifndef NCV_EXACT_PARSE_EXACT_PARSE_TABLES_H
#define NCV_EXACT_PARSE_EXACT_PARSE_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry q + 342: floor(10^q x 2^(127 - k)), k = floor(log2 10^q), in [2^127, 2^128), for
// -342 <= q <= 308, as the words high, low. 10^q = (entry + e) x 2^(k - 127), 0 <= e < 1;
// exact (e = 0) for 0 <= q <= 55. k is binary_exponent_of_pow10(q) (float_parse_tables.h).
extern "C" NCV_HIDDEN const uint64_t __exact_parse_pow10_tbl[651][2];

namespace ncv::exact {
inline constexpr int pow10_128_min = -342, pow10_128_max = 308;
}

#endif
