/* SPDX-License-Identifier: MIT */
// The read-only table of the formatted print (generated, see tools/gen_print_tables.py).
#ifndef NCV_PRINT_PRINT_TABLES_H
#define NCV_PRINT_PRINT_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry c (a byte value): the class of c after a '%' or in a directive's length and
// conversion place, a value of ncv::print::lead.
extern "C" NCV_HIDDEN const uint8_t print_byte_class[256];
// Entry c: the bit of the flag character c (ncv::print::flag), 0 for every other byte.
extern "C" NCV_HIDDEN const uint8_t print_flag_bit[256];
// Entry c: 1 for the bytes that end a literal run, '%' and the zero byte; 0 for every other.
extern "C" NCV_HIDDEN const uint8_t print_literal_stop[256];

#endif
