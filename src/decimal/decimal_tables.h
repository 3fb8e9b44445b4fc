/* SPDX-License-Identifier: MIT */
// Read-only tables of the decimal integer conversions (generated, see
// tools/gen_integer_tables.py).
#ifndef NCV_DECIMAL_DECIMAL_TABLES_H
#define NCV_DECIMAL_DECIMAL_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry n (0..99): the units character of n in bits 0-15, the tens character in
// bits 16-31; in memory: units, 0, tens, 0.
extern "C" NCV_HIDDEN const uint32_t to_decimal_char_2[100];
// Bytes 2n and 2n + 1 (n in 0..99): the tens and units characters of n, in text order,
// for the formatters that write digit pairs straight into the caller's buffer.
extern "C" NCV_HIDDEN const char decimal_pair_chars[200];
// Entry j (0..63): t = ((j + 1) * 1233) >> 12, the decimal digit count, or one less, of
// a magnitude m whose highest set bit (of m | 1) is j; the count is t + (m >= entry t
// of decimal_digit_thresholds), for every j (checked by the generator and a test).
extern "C" NCV_HIDDEN const uint8_t decimal_digit_estimates[64];
// Entry t: 10^t for t in 1..19, 0 for t = 0.
extern "C" NCV_HIDDEN const uint64_t decimal_digit_thresholds[20];
// Entry j (0..31): for a 32-bit m whose highest set bit (of m | 1) is j,
// (m + entry) >> 32 is the decimal digit count of m (checked by the generator and test).
extern "C" NCV_HIDDEN const uint64_t decimal_digit_count_32[32];
// Entry R/2 for R = 0, 2, 4, 6, 8: ceil(2^57 / 10^R). For m < min(2^32, 10^(R + 2)),
// m * entry is m / 10^R with 57 fraction bits, close enough that the integer part and
// each pair that a multiplication of the fraction by 100 brings up are exact (the bound
// is checked by the generator, every 32-bit value by test).
extern "C" NCV_HIDDEN const uint64_t decimal_fixed_point_steps[5];
// Entry n (0..9999): the text of n without leading zeros, its first character in the
// low byte, zero bytes above: the highest set bit lies in byte L - 1 of its L characters
// (checked by the generator, and every entry by test).
extern "C" NCV_HIDDEN const uint32_t decimal_short_texts[10000];
// Entry n (0..9): the character of the digit n in the low byte.
extern "C" NCV_HIDDEN const uint32_t to_decimal_char_1[10];
// Entry k: the first min(max(k - 1, 0), 16) bytes 0xff, the rest 0. Entry j of this
// table names the bytes of a 16-byte block that the vector formatter stores: always
// a prefix of the block.
extern "C" NCV_HIDDEN const uint8_t __libnumtext_mask[20][16];

// Lanes of the four-digit group conversion.
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_recip_1000[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_mask_4[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_mask_15[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_ten[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_mask_15_even[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_hundred[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_mask_15_by4[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_place_hundreds[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_twenty[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_place_tens[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_units_shift[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_place_units[4];
extern "C" NCV_HIDDEN const uint32_t __libnumtext_group_char_bias[4];

#endif
