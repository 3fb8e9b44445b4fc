/* SPDX-License-Identifier: MIT */
// The wide road: "%.*g", "%.*e" and "%.*f" texts of doubles beyond the native
// precisions and of x87 long doubles, by fixed-width multiplication, in front of the
// exact slow road (delegate_print). It takes up to wide_max_digits significant digits
// (the fixed style up to wide_fixed_max_decimals decimals, its digits within the same
// bound) and declines, returning wide_declined, where its error bound cannot decide the
// rounding; the caller then prints through the slow road. Method and proof in
// wide_format.cpp.
#ifndef NCV_FLOAT_FORMAT_WIDE_FORMAT_H
#define NCV_FLOAT_FORMAT_WIDE_FORMAT_H

#include <limits.h>

#include "common/ieee_traits.h"
#include "common/ncv.h"
#include "float_format/delegate.h"

namespace ncv {

inline constexpr int32_t wide_max_digits = 34;
inline constexpr int32_t wide_fixed_max_decimals = 64;
// No text has this length: the road's answer when it leaves the call to the slow road.
inline constexpr int32_t wide_declined = INT32_MIN;

// A value as the road reads it: a finite nonzero magnitude is m * 2^(e - 63) with the
// top bit of m set (floor(log2 |x|) = e); `other` marks the x87 patterns the road leaves
// to the slow road (pseudo-denormals, unnormals, pseudo-infinities and pseudo-NaNs).
struct wide_value {
  enum kind_type : uint8_t { finite, zero, infinite, nan, other };
  uint64_t m;
  int32_t e;
  bool negative;
  kind_type kind;
  bool binary64 = false;  // a double (or a float widened), -1074 <= e <= 1023
};

NCV_ALWAYS_INLINE wide_value wide_value_of(double v) {
  using L = binary64_layout;
  uint64_t bits = bit_cast<uint64_t>(v);
  uint32_t field = L::field(bits);
  uint64_t fraction = bits & L::fraction_mask;
  bool negative = L::negative(bits);
  if (field == uint32_t(L::max_field))
    return {0, 0, negative, fraction == 0 ? wide_value::infinite : wide_value::nan};
  uint64_t sig = field == 0 ? fraction : fraction | L::hidden_bit;
  if (sig == 0) return {0, 0, negative, wide_value::zero};
  int c = __builtin_clzll(sig);
  int32_t fe = field == 0 ? 1 : int32_t(field);
  // sig * 2^(fe - 1075) = (sig << c) * 2^(fe - 1075 - c)
  return {sig << c, fe - 1075 - c + 63, negative, wide_value::finite, true};
}

// The sign and exponent word of *p, by a load of exactly its 16 bits. A caller that computed its long
// double argument stores it with fstpt, 10 bytes: a load of the sign and exponent that
// also covers the slot's padding (which the compiler may widen a 2-byte copy to, as
// the slot has 16 bytes) is not forwarded from that store and waits for it, 13 ns of
// the 37 of a "%.21Lg" call (bench/format_bench.cpp, "moderate" rows).
NCV_ALWAYS_INLINE uint16_t sign_exponent_of(const long double* p) {
  uint32_t w;
  __asm__("movzwl 8(%1), %0" : "=r"(w) : "r"(p), "m"(*p));
  return uint16_t(w);
}

// From the value's bytes in memory: a long double argument arrives in memory, and
// reading its fields there spares an x87 load and store (and a failed store forward).
NCV_ALWAYS_INLINE wide_value wide_value_at(const long double* p) {
  x87_fields f;
  __builtin_memcpy(&f.significand, p, 8);
  f.sign_exponent = sign_exponent_of(p);
  uint32_t field = f.sign_exponent & x87_max_field;
  bool negative = (f.sign_exponent & 0x8000) != 0;
  bool integer = (f.significand & integer_bit) != 0;
  if (field == x87_max_field) {
    if (!integer) return {0, 0, negative, wide_value::other};
    return {0, 0, negative, f.significand == integer_bit ? wide_value::infinite : wide_value::nan};
  }
  if (field == 0) {
    if (integer) return {0, 0, negative, wide_value::other};
    if (f.significand == 0) return {0, 0, negative, wide_value::zero};
    int c = __builtin_clzll(f.significand);
    return {f.significand << c, 1 - x87_bias - c, negative, wide_value::finite};
  }
  if (!integer) return {0, 0, negative, wide_value::other};
  return {f.significand, int32_t(field) - x87_bias, negative, wide_value::finite};
}

NCV_ALWAYS_INLINE wide_value wide_value_of(long double v) { return wide_value_at(&v); }

// The text of v under conversion c at the precision argument (negative: 6; the general
// style's 0 acts as 1), written under discipline D, or wide_declined with nothing
// written.
template <discipline D>
int32_t wide_format(char* buf, size_t cap, conversion c, int32_t precision, wide_value v);

// The same for one conversion, for callers that know it.
template <discipline D, conversion C>
int32_t wide_format_as(char* buf, size_t cap, int32_t precision, wide_value v);

template <discipline D>
NCV_ALWAYS_INLINE int32_t wide_format_inline(char* buf, size_t cap, conversion c, int32_t precision, wide_value v) {
  return with_conversion(c, [&](auto k) NCV_LAMBDA_INLINE {
    return wide_format_as<D, decltype(k)::value>(buf, cap, precision, v);
  });
}

// The text of a double (or a float widened) and of the long double at value under
// conversion C at the precision argument by the wide road, or by the slow road where
// the wide one declines: one out-of-line procedure per conversion with the road inlined,
// which the formatters reach by a tail call (the road's frame is not set up in front of
// the short roads, and the value is not packed into a wide_value and unpacked again).
// A double's fixed text from 2^52 on, an integer's, takes the integer road
// (float_format/integer_fixed.h) before any of this.
template <discipline D, conversion C>
int32_t print_wide_as(char* buf, size_t cap, int32_t precision, double value);

template <discipline D, conversion C>
int32_t print_wide_at_as(char* buf, size_t cap, int32_t precision, const long double* value);

template <discipline D>
NCV_ALWAYS_INLINE int32_t print_wide(char* buf, size_t cap, conversion c, int32_t precision, double value) {
  return with_conversion(c, [&](auto k) NCV_LAMBDA_INLINE {
    return print_wide_as<D, decltype(k)::value>(buf, cap, precision, value);
  });
}

template <discipline D>
NCV_ALWAYS_INLINE int32_t print_wide_at(char* buf, size_t cap, conversion c, int32_t precision, const long double* value) {
  return with_conversion(c, [&](auto k) NCV_LAMBDA_INLINE {
    return print_wide_at_as<D, decltype(k)::value>(buf, cap, precision, value);
  });
}

}  // namespace ncv

#endif
