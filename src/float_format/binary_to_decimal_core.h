/* SPDX-License-Identifier: MIT */
// The binary-to-decimal cores as inline procedures, so that the formatters run them in
// place (k and the hint in registers, no call): __NCV_binary64_to_decimal and
// __NCV_binary32_to_decimal are these procedures. Exact for every input; no loops, no
// state. Both scale the binary significand by a tabulated power of ten in fixed point
// and read the integer part and the fraction off the product; fixed margins around 0
// and 1/2 absorb the tables' rounding, which makes the classification exact for every
// input (checked against an exact model).
#ifndef NCV_FLOAT_FORMAT_BINARY_TO_DECIMAL_CORE_H
#define NCV_FLOAT_FORMAT_BINARY_TO_DECIMAL_CORE_H

#include "common/exponent_logs.h"
#include "common/ieee_traits.h"
#include "float_format/binary_to_decimal.h"

namespace ncv {
namespace core {

using f64 = binary64_layout;
using f32 = binary32_layout;

// Hint values: exact doubles, so callers may add them to integers without error.
constexpr double hint_exact = 0.0;
constexpr double hint_below_half = 0.25;
constexpr double hint_half = 0.5;
constexpr double hint_above_half = 0.75;

static_assert(f64::min_binary_exponent >= min_log10_pow2_arg && f64::bias <= max_log10_pow2_arg);
static_assert(17 - 308 >= min_log2_pow10_arg && 17 + 324 <= max_log2_pow10_arg);

struct u192 {
  uint64_t w0, w1, w2;  // least significant word first
};

struct u128_halves {
  uint64_t lo, hi;
};

// a * b, exact, by one mul instruction into two 64-bit registers. GCC gives a 128-bit
// product used as two halves a slot in the stack frame (a store and two loads a call).
NCV_ALWAYS_INLINE u128_halves full_product(uint64_t a, uint64_t b) {
  uint64_t lo, hi;
  __asm__("mulq %3" : "=a"(lo), "=d"(hi) : "a"(a), "rm"(b) : "cc");
  return {lo, hi};
}

// m * (hi * 2^64 + lo), exact: the middle word is the sum of the two products' middle
// halves modulo 2^64, its carry (the sum is below 2^65) goes into the top word. In
// 64-bit halves, not a 128-bit sum: GCC keeps the 128-bit partial sums in the stack
// frame (four stores and four loads a call).
NCV_ALWAYS_INLINE u192 multiply(uint64_t m, uint64_t hi, uint64_t lo) {
  u128_halves low = full_product(m, lo);
  u128_halves high = full_product(m, hi);
  uint64_t mid = low.hi + high.lo;
  uint64_t carry = mid < low.hi;
  return {low.lo, mid, high.hi + carry};
}

struct binade64 {
  int32_t b;   // floor(log2 x)
  uint64_t m;  // 53-bit significand with its leading bit: x = m * 2^(b-52)
};

// Subnormals are normalised by an integer shift, not by a multiplication by 2^52:
// a caller running with denormals-are-zero would see that product as 0.
NCV_ALWAYS_INLINE binade64 split(uint64_t bits) {
  uint64_t field = bits >> f64::fraction_bits;
  uint64_t fraction = bits & f64::fraction_mask;
  if (field == 0) {
    int top = 63 - __builtin_clzll(fraction);
    return {f64::min_binary_exponent + top, fraction << (f64::fraction_bits - top)};
  }
  return {int32_t(field) - f64::bias, fraction | f64::hidden_bit};
}

// floor(log10 x): floor(b log10 2), then the significand in [1, 2) decides whether x
// reaches the next decade. Positive doubles compare like their bit patterns.
NCV_ALWAYS_INLINE int32_t decimal_exponent(binade64 x) {
  int32_t k0 = floor_log10_pow2(x.b);  // -1074 <= b <= 1023, within its exact range
  uint64_t s = (x.m & f64::fraction_mask) | (uint64_t(f64::bias) << f64::fraction_bits);
  uint64_t bound = bit_cast<uint64_t>(__binary64_to_string_mmax_tbl[x.b + 1074]);
  return k0 + (s > bound ? 1 : 0);
}

NCV_ALWAYS_INLINE uint64_t binary64_to_decimal(uint64_t bits, int32_t* k_out, double* hint) {
  binade64 x = split(bits);
  int32_t k = decimal_exponent(x);
  *k_out = k;
  u192 p = multiply(x.m, __binary64_to_string_binary64_c_hi_tbl[k + 324],
                    __binary64_to_string_binary64_c_lo_tbl[k + 324]);
  // -291 <= 17-k <= 341, within floor_log2_pow10's exact range, so
  // x * 10^(17-k) = p * 2^(u-179); 55 <= u <= 59 for every double.
  int32_t u = x.b + floor_log2_pow10(17 - k);
  int shift = 115 - u;  // 56..60: the integer part starts at bit 64 + shift of p
  uint64_t q = (p.w2 << (64 - shift)) | (p.w1 >> shift);
  // The 96 fraction bits below the integer part: w (upper 64) and a (lower 32).
  uint64_t w = (p.w1 << (64 - shift)) | (p.w0 >> shift);
  uint32_t a = uint32_t(p.w0 >> (shift - 32));
  // G(k) is within 1/2 of its exact value, so the product is within 2^28 units of
  // 2^-96 of the exact one; the margins of about 2^28.95 units around 0 and 1/2
  // separate the exact cases from every inexact one.
  constexpr uint32_t above_margin = 0x1f000001;  // a below this: within the margin over
  constexpr uint32_t below_margin = 0xe1000000;  // a from this: within the margin under
  constexpr uint64_t half = uint64_t(1) << 63;
  // Each test below but the last needs w in {0, ~0, half - 1, half}; any other w takes
  // the last one's answer at once, by two range compares (w + 1 <= 1 is w in {~0, 0})
  // and a select, without a or the chain's branches.
  if (__builtin_expect(w + 1 > 1 && w - (half - 1) > 1, 1)) {
    *hint = w < half ? hint_below_half : hint_above_half;
    return q;
  }
  if (w == 0 && a < above_margin) {
    *hint = hint_exact;
    return q;
  }
  if (w == ~uint64_t(0) && a >= below_margin) {  // just short of the next integer
    *hint = hint_exact;
    return q + 1;
  }
  if ((w == half && a < above_margin) || (w == half - 1 && a >= below_margin))
    *hint = hint_half;
  else
    *hint = w < half ? hint_below_half : hint_above_half;
  return q;
}

NCV_ALWAYS_INLINE uint32_t binary32_to_decimal(uint32_t bits, int32_t* k_out, double* hint) {
  // x = sig * 2^(j-172), 2^23 <= sig < 2^24. Subnormals normalised by an integer shift.
  uint32_t field = bits >> f32::fraction_bits;
  uint32_t fraction = bits & f32::fraction_mask;
  int32_t j;
  uint64_t sig;
  if (field == 0) {
    int top = 31 - __builtin_clz(fraction);
    j = top;
    sig = uint64_t(fraction) << (23 - top);
  } else {
    j = int32_t(field) + 22;
    sig = fraction | f32::hidden_bit;
  }
  // H(j) * sig / 2^64 = N0, close to x * 10^(-F(j)); 8.3e7 < N0 < 1.7e9.
  unsigned __int128 h = (unsigned __int128)__binary_to_string_binary32_c_hi_tbl[j] << 32 |
                        __binary_to_string_binary32_c_lo_tbl[j];
  unsigned __int128 product = h * sig;     // below 2^95
  uint64_t d = uint64_t(product >> 32);    // N0 with 32 fraction bits
  uint64_t v = d >> 2;                     // N0 with 30 fraction bits
  uint64_t e = uint64_t(product >> 2) & 0xffffffff;  // the next 32 fraction bits
  int32_t k = __binary_to_string_F_tbl[j];
  if (d <= 0x05f5e0fff3333333) {  // N0 <= 99999999.95: one digit more fits
    v *= 10;
    e *= 10;  // may exceed 32 bits; the carry enters the remainder below
    k -= 1;
  } else if (d >= 0x3b9ac9ff7ffffffc) {  // N0 >= 999999999.5 - 2^-30: one digit less
    uint64_t carried = (v % 10) << 32 | e;
    v = d / 40;
    e = carried / 10;
    k += 1;
  }
  *k_out = k;
  uint64_t q = (v + (uint64_t(1) << 29)) >> 30;  // N rounded to nearest, a half upward
  // N - q in units of 2^-62, from -2^61 to below 2^61.
  int64_t r = int64_t(int32_t(v - (q << 30))) * (int64_t(1) << 32) + int64_t(e);
  uint64_t mag = uint64_t(r < 0 ? -r : r);
  constexpr uint64_t margin = 0x1000001;  // about 2^-38 of the last digit
  constexpr uint64_t half = uint64_t(1) << 61;
  if (mag < margin) {
    *hint = hint_exact;
    return uint32_t(q);
  }
  double h_mag;
  if ((mag > half ? mag - half : half - mag) < margin)
    h_mag = hint_half;
  else
    h_mag = mag < half ? hint_below_half : hint_above_half;
  *hint = r < 0 ? -h_mag : h_mag;
  return uint32_t(q);
}

}  // namespace core
}  // namespace ncv

#endif
