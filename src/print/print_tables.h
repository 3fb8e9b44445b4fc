/* SPDX-License-Identifier: MIT */
// The read-only table of the formatted print (generated, see tools/gen_print_tables.py).
#ifndef NCV_PRINT_PRINT_TABLES_H
#define NCV_PRINT_PRINT_TABLES_H

#include <stdint.h>

#include "common/ncv.h"

// Entry c (a byte value): the class of c as the byte after a '%', a value of
// ncv::print::lead.
extern "C" NCV_HIDDEN const uint8_t print_byte_class[256];

#endif
