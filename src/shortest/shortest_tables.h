/* SPDX-License-Identifier: MIT */
// Generated tables of the shortest formatters (tools/gen_shortest_tables.py).
#ifndef NCV_SHORTEST_SHORTEST_TABLES_H
#define NCV_SHORTEST_SHORTEST_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

namespace ncv {
namespace shortest {

// The decimal exponents e of the table, -292 <= e <= 324: -k over every double's
// binary exponent q (k = floor(log10 2^q), or floor(log10 3/4 2^q) for a power of two).
inline constexpr int32_t pow10_min = -292;
inline constexpr int32_t pow10_max = 324;

}  // namespace shortest
}  // namespace ncv

extern "C" {
// Entries 2(e + 292) and 2(e + 292) + 1: the upper and lower 64 bits of
// g(e) = floor(10^e * 2^(127 - floor(log2 10^e))) + 1, a 128-bit upper bound of the
// power scaled into [2^127, 2^128), less than one unit above it.
NCV_HIDDEN extern const uint64_t __NCV_shortest_pow10_tbl[2 * (324 + 292 + 1)];
// Entries 2f and 2f + 1, f the exponent field of a float (0 to 254): the upper 64 bits
// of g(-k), and k | h << 32 (k in two's complement) for q = max(f, 1) - 150,
// k = floor(log10 2^q), h = q + floor(log2 10^-k) + 1: the float's scaling of the
// symmetric interval by one load in place of the multiply-shift formulas: 7
// instructions fewer per float call (callgrind), random floats 0.79 to 0.74 of
// std::to_chars' time (bench/).
NCV_HIDDEN extern const uint64_t __NCV_shortest_float_tbl[2 * 255];
}

#endif
