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
NCV_ALWAYS_INLINE uint16_t x87_control_word() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

NCV_ALWAYS_INLINE direction x87_direction() { return direction((x87_control_word() >> 10) & 3); }

// MXCSR's rounding control (bits 13-14), in the same encoding; stmxcsr stalls, so only
// where both directions must be known.
NCV_ALWAYS_INLINE direction sse_direction() {
  uint32_t csr;
  __asm__ volatile("stmxcsr %0" : "=m"(csr));
  return direction((csr >> 13) & 3);
}

}  // namespace ncv

#endif
