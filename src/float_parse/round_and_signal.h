/* SPDX-License-Identifier: MIT */
// The last step of every decimal-to-binary conversion: a scaled binary value rounded
// once to float, double or long double in the caller's rounding direction, with
// subnormals, infinities and range errors at the ends of the range.
#ifndef NCV_FLOAT_PARSE_ROUND_AND_SIGNAL_H
#define NCV_FLOAT_PARSE_ROUND_AND_SIGNAL_H

#include <stdint.h>

#include "common/ieee_traits.h"
#include "common/ncv.h"

// The value is (s + l / 2^64) x 2^e, negative when the lowest bit of sign is set;
// callers guarantee that the top bit of s is set. Any e is accepted.
//
// float and double set ERANGE when the result is an infinity or a zero; they raise no
// overflow or underflow flag (those results are assembled as bit patterns), only
// inexact from the rounding addition. A value above the largest finite by less than
// half a unit gives the largest finite value and no error, as round-to-nearest would.
extern "C" NCV_HIDDEN float __NCV_round_and_signal_float(int sign, int e, uint64_t s);
extern "C" NCV_HIDDEN double __NCV_round_and_signal_double(int sign, int e, uint64_t s, uint64_t l);

// x87 arithmetic at the 64-bit precision setting (the platform default). Overflow and
// underflow are reported only through the x87 status flags; errno is not touched.
extern "C" NCV_HIDDEN long double __NCV_round_and_signal_long_double(int sign, int e, uint64_t s,
                                                                     uint64_t l);

namespace ncv {

// Hides a value from the optimiser, so that an operation on it is made at run time in
// the caller's rounding direction and is neither folded nor simplified away.
template <class F>
NCV_ALWAYS_INLINE F opaque(F v) {
  if constexpr (sizeof(F) <= 8)
    __asm__("" : "+x"(v));
  else
    __asm__("" : "+t"(v));
  return v;
}

}  // namespace ncv

#endif
