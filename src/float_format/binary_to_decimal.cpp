// The double and float binary-to-decimal cores. Both scale the binary significand by
// a tabulated power of ten in fixed point and read the integer part and the fraction
// off the product; fixed margins around 0 and 1/2 absorb the tables' rounding, which
// makes the classification exact for every input (checked against an exact model).
#include "float_format/binary_to_decimal.h"

#include "float_format/binary64_core.h"

using namespace ncv;
using namespace ncv::core;

extern "C" NCV_HIDDEN uint64_t __NCV_binary64_to_decimal(uint64_t bits, int32_t* k_out, double* hint) {
  return binary64_to_decimal(bits, k_out, hint);
}

extern "C" NCV_HIDDEN uint32_t __NCV_binary32_to_decimal(uint32_t bits, int32_t* k_out, double* hint) {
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
