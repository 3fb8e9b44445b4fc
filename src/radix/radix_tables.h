/* SPDX-License-Identifier: MIT */
// Read-only tables of the octal and hexadecimal conversions (generated, see
// tools/gen_integer_tables.py).
#ifndef NCV_RADIX_RADIX_TABLES_H
#define NCV_RADIX_RADIX_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry n (0..63): the character of n mod 8 in bits 0-15, of n div 8 in bits 16-31.
extern "C" NCV_HIDDEN const uint32_t to_octdecimal_char_2[64];
// Entry n (0..255): the character of n mod 16 in bits 0-15, of n div 16 in bits
// 16-31; the digits above 9 are "a" to "f".
extern "C" NCV_HIDDEN const uint32_t to_hexdecimal_char_2[256];
// Bytes 2n and 2n + 1: the two digits of n, higher first, in text order (n in 0..63
// octal, 0..255 hexadecimal).
extern "C" NCV_HIDDEN const char octal_pair_chars[128];
extern "C" NCV_HIDDEN const char hex_pair_chars[512];
// Entry c (a byte value): the value of the octal digit c, 8 for every other byte.
extern "C" NCV_HIDDEN const uint16_t ascii_8[256];
// Entry c: the value of the hexadecimal digit c in either case, 16 for every other
// byte.
extern "C" NCV_HIDDEN const uint16_t ascii_16[256];

#endif
