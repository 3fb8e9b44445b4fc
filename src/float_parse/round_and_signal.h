/* SPDX-License-Identifier: MIT */
// The last step of every decimal-to-binary conversion: a scaled binary value rounded
// once to float, double or long double in the caller's rounding direction, with
// subnormals, infinities and range errors at the ends of the range.
#ifndef NCV_FLOAT_PARSE_ROUND_AND_SIGNAL_H
#define NCV_FLOAT_PARSE_ROUND_AND_SIGNAL_H

#include <stdint.h>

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

// x87 extended values are assembled and taken apart field by field: sign and 15-bit
// exponent field (bias 16383) in one word, the significand with its integer bit.
struct x87_fields {
  uint64_t significand;
  uint16_t sign_exponent;
  uint16_t padding[3];
};
static_assert(sizeof(x87_fields) == sizeof(long double));

inline constexpr uint64_t integer_bit = uint64_t(1) << 63;

NCV_ALWAYS_INLINE long double make_x87(unsigned sign_exponent, uint64_t significand) {
  return bit_cast<long double>(x87_fields{significand, uint16_t(sign_exponent), {0, 0, 0}});
}

NCV_ALWAYS_INLINE x87_fields fields_of(long double v) { return bit_cast<x87_fields>(v); }

}  // namespace ncv

#endif
