/* SPDX-License-Identifier: MIT */
// The dispatch of the sixteen decimal conversions (their names: decimal/decimal_names.h).
#ifndef NCV_DISPATCH_DISPATCHED_H
#define NCV_DISPATCH_DISPATCHED_H

#include "common/ncv.h"
#include "decimal/decimal_names.h"

// The dispatch mask: CMOV, MMX, SSE, SSE2, SSE3, SSSE3, SSE4.1, SSE4.2 and POPCNT,
// bits 2, 3, 5 to 10 and 12 of the processor feature word.
inline constexpr uint32_t ncv_dispatch_mask = 0x17ec;

#endif
