/* SPDX-License-Identifier: MIT */
// The fixed style of a double that is an integer: |x| >= 2^52, so x = m x 2^e with
// m < 2^53 and 0 <= e <= 971. Nothing is cut at any precision, so the text is the same
// in every rounding direction: the sign, the exact decimal expansion of m x 2^e, then
// (p > 0) "." and p zeros. The formatters reach it from the wide road's fixed entry
// before that road's scaling (which declines past 34 digits anyway); method and proof in
// integer_fixed.cpp.
#ifndef NCV_FLOAT_FORMAT_INTEGER_FIXED_H
#define NCV_FLOAT_FORMAT_INTEGER_FIXED_H

#include "common/ieee_traits.h"
#include "common/ncv.h"

namespace ncv {

// Whether the double with these bits (sign included) is finite with |x| >= 2^52.
NCV_ALWAYS_INLINE bool is_integer_double(uint64_t bits) {
  using L = binary64_layout;
  constexpr uint64_t two_52 = uint64_t(L::bias + L::fraction_bits) << L::fraction_bits;  // 2^52's pattern
  return (bits & ~L::sign_mask) - two_52 < L::infinity - two_52;
}

// "%.*f" of value (is_integer_double of its bits) at the precision argument (negative:
// 6) under discipline D, with glibc's bytes; a text longer than INT_MAX goes to the
// exact road, which refuses it (EOVERFLOW).
template <discipline D>
int32_t print_integer_fixed(char* buf, size_t cap, int32_t precision, double value);

}  // namespace ncv

#endif
