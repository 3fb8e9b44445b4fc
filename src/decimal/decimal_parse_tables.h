/* SPDX-License-Identifier: MIT */
// Read-only tables of the decimal integer parsers (generated, see
// tools/gen_integer_tables.py).
#ifndef NCV_DECIMAL_DECIMAL_PARSE_TABLES_H
#define NCV_DECIMAL_DECIMAL_PARSE_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry c (a byte value): c - 48 for the digits '0' to '9', 10 for every other byte.
extern "C" NCV_HIDDEN const uint16_t ascii_10[256];
// Entry n (0..16), for a window of n significant digits: the factor of its leading
// eight-digit group, 1 for n <= 8 and 10^(n - 8) above; F[8 + m] is 10^m for m = 1..4.
extern "C" NCV_HIDDEN const int32_t __libkvt_factors[17];
// Entry n (0..16): the factor of the second eight-digit group, 0 for n <= 8, else 1.
extern "C" NCV_HIDDEN const int32_t __libkvt_masks[17];

#endif
