// SPDX-License-Identifier: MIT
// The six float formatters. Their text is that of the double formatters for the value
// widened to double. The general and exponential styles round the 9-digit significand
// of __NCV_binary32_to_decimal themselves, so their native precisions stop at 9
// significant digits. The fixed style scales the float's own significand by 10^P in
// integers, exactly, and leaves what lies beyond its native range to the double's wide
// and exact roads as the widened value (widening is exact).
#include "decimal/integer_format.h"
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "float_format/delegate.h"
#include "float_format/double_format.h"
#include "numtext.h"

namespace ncv {

using f32 = binary32_layout;

// The float's value rounded to n significant digits, 1 <= n <= 9, in the caller's
// direction: n digits and the decimal exponent of the first.
NCV_ALWAYS_INLINE rounded_decimal float_significant_digits(uint32_t magnitude, int32_t n, bool negative) {
  int32_t k;
  double hint;
  uint32_t q = core::binary32_to_decimal(magnitude, &k, &hint);
  uint32_t unit = float_family::tens[n];
  uint32_t h = drop_digits<9>(q, n);
  // What lies beyond h, a = (g + hint) / unit of its last digit, -1/2 <= a < 1, by
  // its class alone (0; below, at or above 1/2), found exactly in integers: 8 * hint
  // is -4, -2, 0 or 2. The one addition below rounds alike for every m of a class (it
  // rounds to an integer at 2^52 in the caller's direction), so the class's
  // representative gives the result that a itself gives.
  int64_t beyond = 8 * int64_t(q - h * unit) + int64_t(hint * 8);  // 8 (g + hint)
  int64_t whole = 8 * int64_t(unit);
  // beyond < 0: q was rounded up by the core and nothing else is cut: the value lies
  // in [h - 1/2, h), beyond h - 1 by whole + beyond. A select: at precision 9 the
  // hint's sign is a coin toss.
  bool below = beyond < 0;
  h -= below;
  beyond += below ? whole : 0;
  // 0.25 or 0.75 by their patterns (a select), 0 and 1/2 the rare exact cases
  double a = bit_cast<double>(bit_cast<uint64_t>(0.25) + (uint64_t(2 * beyond > whole) * 0x18 << 48));
  if (__builtin_expect(beyond == 0 || 2 * beyond == whole, 0)) a = beyond == 0 ? 0.0 : 0.5;
  uint64_t r = round_in_current_direction(h, a, negative);
  int32_t x = k + 8;
  uint32_t ten_to_n = float_family::tens[9 - n];
  if (__builtin_expect(r == ten_to_n, 0)) return {ten_to_n / 10, n, x + 1};
  // Below 10^(n-1) only when q = 10^8 and the value, just below that power of ten, was
  // rounded down: the largest n-digit significand one decade lower.
  if (__builtin_expect(r < ten_to_n / 10, 0)) return {ten_to_n - 1, n, x - 1};
  return {r, n, x};
}

// The float core gives exactly 9 digits: up to 9 significant digits in the general
// style, 8 decimals in the exponential style.
struct binary32_format {
  using value_type = float;
  using layout = binary32_layout;
  static constexpr int digits = 9;
  static constexpr int32_t general_native_max = 9;
  static constexpr int32_t exponential_native_max = 8;
  static constexpr bool wide_exponents = false;  // |decimal exponent| at most 45
  static NCV_ALWAYS_INLINE rounded_decimal round_significand(uint32_t magnitude, int32_t n, bool negative) {
    return float_significant_digits(magnitude, n, negative);
  }
};

template <discipline D>
int32_t format_float_general(char* buf, size_t cap, int32_t precision, float value) {
  return format_general<binary32_format, D>(buf, cap, precision, value);
}

template <discipline D>
int32_t format_float_exponential(char* buf, size_t cap, int32_t precision, float value) {
  return format_exponential<binary32_format, D>(buf, cap, precision, value);
}

// The fixed text of an integer v, 10^8 <= v < 10^16, at precision p: its count digits,
// then with p > 0 the point and p zeros, and the zero byte, by overlapping stores of
// exactly those bytes. The 16 digits of v (leading zeros included) give the first 8
// characters of the text, shifted past the 16 - count leading zeros, and the last 8
// digits as they stand; "." and the zeros are one word cut to p + 1 bytes.
NCV_ALWAYS_INLINE int32_t put_fixed_integer(char* out, uint64_t v, int32_t count, int32_t p) {
  uint64_t high = v / 100000000;
  sixteen both = sixteen_digits(uint32_t(high), uint32_t(v - high * 100000000));
  int32_t z = 8 * (16 - count);  // 0 .. 56
  store8(out, (both.lo >> z | (both.hi << 1) << (63 - z)) | ascii_zeros);
  store8(out + count - 8, both.hi | ascii_zeros);
  if (p == 0) {
    out[count] = '\0';
    return count;
  }
  // ".", p zeros and the zero byte: p + 2 bytes, 3 to 8
  uint64_t tail = (uint64_t('.') | ascii_zeros << 8) & ((uint64_t(1) << (8 * (p + 1))) - 1);
  char* t = out + count;
  if (p == 1) {
    store2(t, tail);
    store2(t + 1, tail >> 8);
  } else {
    store4(t, tail);
    store4(t + p - 2, tail >> (8 * (p - 2)));
  }
  return count + 1 + p;
}

// "%.*f" natively: the magnitude scaled to units of the last decimal place, exactly, in
// integers. |v| = sig * 2^-s with sig < 2^24 (s = 150 - field, 149 for a subnormal).
// s <= 0: |v| = sig * 2^-s is an integer below 10^(18-p), printed as one (from 10^8 on,
// the digits and p zeros) or scaled by 10^p. s > 0: |v| * 10^p = n * 2^-s with
// n = sig * 10^p < 2^24 * 10^6 < 2^44: no power-of-ten table and no rounded product;
// the units kept are h = n >> s and the rest is n's low s bits, classified exactly
// against the half 2^(s-1), and the one rounding step of the double styles reads the
// caller's direction. The integer part h / 10^p is then at most 2^23 (below 10^8 after
// s <= 0), at most 8 digits: the split layout's limit.
// The subnormals are taken from their pattern, so a caller's denormals-are-zero mode
// does not turn them into zero (the general and exponential styles read them alike).
NCV_ALWAYS_INLINE int32_t float_fixed_text(char* out, uint32_t magnitude, int32_t p, bool negative) {
  uint32_t field = magnitude >> f32::fraction_bits;
  uint64_t sig = (magnitude & f32::fraction_mask) | (field != 0 ? f32::hidden_bit : 0);
  int32_t s = 150 - int32_t(field) - (field == 0);
  uint64_t ten_to_p = double_family::tens[18 - p];
  uint64_t h;
  if (s <= 0) {
    uint64_t v = sig << -s;  // -s <= 36 below the bound (sig >= 2^23)
    if (v >= 100000000) {
      int32_t count = digit_count<10>(v);
      if (__builtin_expect(count <= 16, 1)) return put_fixed_integer(out, v, count, p);
      return put_fixed(out, digits_of<18>(v, count), count - 1, p);  // the digits after count are '0'
    }
    h = v * ten_to_p;
  } else {
    uint64_t n = sig * ten_to_p;
    // s > 44: n < 2^44 <= the half, so h = 0 and the class is below a half at any s >= 45
    int32_t t = s < 63 ? s : 63;
    uint64_t kept = n >> t;
    uint64_t rest = n - (kept << t);
    uint64_t half = uint64_t(1) << (t - 1);
    // 0.25 or 0.75 by their patterns (a select), 0 and 1/2 the exact cases
    double m = bit_cast<double>(bit_cast<uint64_t>(0.25) + (uint64_t(rest > half) * 0x18 << 48));
    if (__builtin_expect(rest == 0 || rest == half, 0)) m = rest == 0 ? 0.0 : 0.5;
    h = round_in_current_direction(kept, m, negative);
  }
  // the integer part h / 10^p has count - p digits, one "0" when h < 10^p
  int32_t count = digit_count<10>(h);
  int32_t x = count - p - 1 > 0 ? count - p - 1 : 0;
  return put_fixed_split(out, h, x, p);
}

// "%.*f": a negative precision acts as 6. Native for precisions up to 6 and magnitudes
// below 10^(18-P), as the double's (the widened value, which is exact, is compared with
// the same limits); everything else, NaNs and infinities included, the wide or exact
// road prints as the double of the same value.
template <discipline D>
NCV_ALWAYS_INLINE int32_t format_float_fixed(char* buf, size_t cap, int32_t precision, float value) {
  int32_t p = precision < 0 ? 6 : precision;
  uint32_t bits = bit_cast<uint32_t>(value);
  uint32_t magnitude = bits & ~f32::sign_mask;
  bool negative = f32::negative(bits);
  uint64_t wide = bit_cast<uint64_t>(double(bit_cast<float>(magnitude)));
  if (p > fixed_native_max || wide >= bit_cast<uint64_t>(double_family::fixed_limits[p]))
    return print_wide<D>(buf, cap, conversion::fixed, precision, double(value));
  return write_native<D>(buf, cap, [&](char* out) NCV_LAMBDA_INLINE {
    return with_sign(out, negative, [&](char* q) NCV_LAMBDA_INLINE {
      return magnitude == 0 ? put_fixed_zero(q, p) : float_fixed_text(q, magnitude, p, negative);
    });
  });
}

}  // namespace ncv

#define NCV_DEFINE_FLOAT_FORMATTER(name, procedure, disc)                              \
  NCV_EXPORT int32_t name(char* buf, size_t cap, int32_t precision, float value) {     \
    return ncv::procedure<ncv::discipline::disc>(buf, cap, precision, value);          \
  }

NCV_DEFINE_FLOAT_FORMATTER(__NCV_f_to_str, format_float_general, copy)
NCV_DEFINE_FLOAT_FORMATTER(__NCV_f_to_str_e, format_float_exponential, copy)
NCV_DEFINE_FLOAT_FORMATTER(__NCV_f_to_str_f, format_float_fixed, copy)
NCV_DEFINE_FLOAT_FORMATTER(__NCV_float_to_string, format_float_general, terminated)
NCV_DEFINE_FLOAT_FORMATTER(__NCV_float_to_string_e, format_float_exponential, terminated)
NCV_DEFINE_FLOAT_FORMATTER(__NCV_float_to_string_f, format_float_fixed, terminated)
