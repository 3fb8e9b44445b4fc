/* SPDX-License-Identifier: MIT */
// Powers of five and of two of the formatters' exact road (generated, see
// tools/gen_exact_format_tables.py).
#ifndef NCV_FLOAT_FORMAT_EXACT_FORMAT_TABLES_H
#define NCV_FLOAT_FORMAT_EXACT_FORMAT_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// 5^(128 j) for 0 <= j <= 38 as 64-bit limbs, least significant first: entry j is
// __exact_format_pow5_tbl[offsets[j] .. offsets[j + 1]), its top limb nonzero.
extern "C" NCV_HIDDEN const uint64_t __exact_format_pow5_tbl[3461];
extern "C" NCV_HIDDEN const uint16_t __exact_format_pow5_offsets[40];

// 2^(32 i) for 0 <= i <= 33 in base 10^19, least significant digit first: entry i is
// __exact_format_pow2_tbl[offsets[i] .. offsets[i + 1]), its top digit nonzero.
extern "C" NCV_HIDDEN const uint64_t __exact_format_pow2_tbl[306];
extern "C" NCV_HIDDEN const uint16_t __exact_format_pow2_offsets[35];

// 2^(8 i) for 0 <= i <= 121 in base 10^16, least significant digit first, each digit P
// as {P, floor(P x 2^64 / 10^16)}: entry i is __exact_format_pow2_16_tbl[offsets[i] ..
// offsets[i + 1]), its top digit nonzero.
extern "C" NCV_HIDDEN const uint64_t __exact_format_pow2_16_tbl[1173][2];
extern "C" NCV_HIDDEN const uint16_t __exact_format_pow2_16_offsets[123];

namespace ncv::exact_digits {
inline constexpr int pow5_table_step = 128, pow5_table_entries = 39;
inline constexpr int pow2_table_step = 32, pow2_table_entries = 34;
inline constexpr int pow2_16_table_step = 8, pow2_16_table_entries = 122;
}

#endif
