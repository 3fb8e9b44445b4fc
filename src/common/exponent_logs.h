/* SPDX-License-Identifier: MIT */
// Logarithms of powers of two and ten by a multiplication and a shift, each exact over
// the stated range (every value checked against exact integer arithmetic by test).
#ifndef NCV_COMMON_EXPONENT_LOGS_H
#define NCV_COMMON_EXPONENT_LOGS_H

#include <stdint.h>

namespace ncv {

// floor(e * log10 2) = floor(log10 2^e) for min_log10_pow2_arg <= e <= max_log10_pow2_arg;
// 315653 / 2^20 approximates log10 2. The shift is arithmetic (floor for negative e).
inline constexpr int32_t min_log10_pow2_arg = -1074;
inline constexpr int32_t max_log10_pow2_arg = 1023;
constexpr int32_t floor_log10_pow2(int32_t e) { return (e * 315653) >> 20; }

// floor(n * log2 10) = floor(log2 10^n) for min_log2_pow10_arg <= n <= max_log2_pow10_arg;
// 1741648 / 2^19 approximates log2 10.
inline constexpr int32_t min_log2_pow10_arg = -291;
inline constexpr int32_t max_log2_pow10_arg = 341;
constexpr int32_t floor_log2_pow10(int32_t n) { return (n * 1741648) >> 19; }

}  // namespace ncv

#endif
