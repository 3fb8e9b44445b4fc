/* SPDX-License-Identifier: MIT */
// The caller's rounding direction as glibc reads it for its conversions, from the x87
// control word: fesetround sets it and MXCSR alike, and glibc's parsers and its printf
// both follow the x87 field when a program sets the two apart.
#ifndef NCV_COMMON_ROUNDING_DIRECTION_H
#define NCV_COMMON_ROUNDING_DIRECTION_H

#include <stdint.h>

#include "common/ncv.h"

namespace ncv {

// The rounding-control field of both registers: 0 nearest, 1 down, 2 up, 3 toward zero.
enum direction : unsigned { to_nearest = 0, downward = 1, upward = 2, toward_zero = 3 };

// Reading MXCSR instead (stmxcsr) stalls the pipeline for several cycles on some
// processors, and finding the direction by two inexact sums would raise the inexact
// flag where glibc does not; fnstcw does neither.
NCV_ALWAYS_INLINE direction x87_direction() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return direction((cw >> 10) & 3);
}

}  // namespace ncv

#endif
