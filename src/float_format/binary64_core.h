// The double binary-to-decimal core as an inline procedure, so that the double
// formatters run it in place (k and the hint in registers, no call):
// __NCV_binary64_to_decimal is this procedure. Exact for every input; no loops, no state.
#ifndef NCV_FLOAT_FORMAT_BINARY64_CORE_H
#define NCV_FLOAT_FORMAT_BINARY64_CORE_H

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

// m * (hi * 2^64 + lo), exact.
NCV_ALWAYS_INLINE u192 multiply(uint64_t m, uint64_t hi, uint64_t lo) {
  unsigned __int128 low = (unsigned __int128)m * lo;
  unsigned __int128 high = (unsigned __int128)m * hi;
  unsigned __int128 mid = (low >> 64) + uint64_t(high);  // below 2^65
  return {uint64_t(low), uint64_t(mid), uint64_t(high >> 64) + uint64_t(mid >> 64)};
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

}  // namespace core
}  // namespace ncv

#endif
