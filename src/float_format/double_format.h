// The formatters of the three printf styles, one procedure per style, each a template
// over the output discipline and, for the general and exponential styles, over the
// binary format (double here, float in float_format.cpp). The native paths take the
// significand of the binary-to-decimal core, cut it to the digits the style keeps,
// round once with a floating-point addition in the caller's rounding direction and
// lay the digits out; they allocate nothing and call nothing in libc. Larger
// precisions and magnitudes go to libc's print. The float fixed style is
// format_double_fixed on the widened value.
#ifndef NCV_FLOAT_FORMAT_DOUBLE_FORMAT_H
#define NCV_FLOAT_FORMAT_DOUBLE_FORMAT_H

#include "common/ncv.h"
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "float_format/delegate.h"

namespace ncv {

// The fixed style's native limit: 6 decimals, below 10^(18-P).
inline constexpr int32_t fixed_native_max = 6;

inline constexpr uint64_t f64_sign = uint64_t(1) << 63;
inline constexpr uint64_t f64_infinity = uint64_t(0x7ff) << 52;
inline constexpr uint64_t f64_fraction = (uint64_t(1) << 52) - 1;

// An opaque step: the compiler may neither fold a value through it nor move the
// arithmetic that uses it, so the addition below happens at run time, in the
// rounding direction of the call.
template <class Float>
NCV_ALWAYS_INLINE void opaque(Float& v) {
  __asm__ volatile("" : "+x"(v));
}

// h plus i in {0, 1}: h + m (0 <= m < 1, the class of what lies beyond h) rounded to
// an integer in the caller's rounding direction, applied to the signed value. The
// double +-(2^52 + 4 + (h mod 2)) has the parity of h and a unit in the last place of
// 1, so the one addition rounds exactly as the signed value would: ties to even under
// round-to-nearest, never up toward zero, up only for the matching sign when directed.
NCV_ALWAYS_INLINE uint64_t round_in_current_direction(uint64_t h, double m, bool negative) {
  uint64_t parity = h & 1;
  double base = bit_cast<double>(uint64_t(0x4330000000000004) | parity | (negative ? f64_sign : 0));
  double addend = negative ? -m : m;
  opaque(base);
  opaque(addend);
  double sum = base + addend;
  opaque(sum);
  return h + ((bit_cast<uint64_t>(sum) & f64_fraction) - 4 - parity);
}

struct cut_significand {
  uint64_t h;  // the digits kept
  double m;    // the class of the discarded part, in units of h's last digit
};

// q (18 digits, remainder classified by hint) cut to its first n digits, 0 <= n <= 18.
// m is 0 when nothing is discarded, 0.25 below a half, 0.5 for an exact half and
// above 0.5 (0.75, or hint * 0.1 + 0.5 just over a half) beyond it.
NCV_ALWAYS_INLINE cut_significand cut(uint64_t q, double hint, int32_t n) {
  uint64_t unit = double_family::tens[n];
  uint64_t h = drop_digits<18>(q, n);
  uint64_t g = q - h * unit;
  uint64_t half = 5 * double_family::tens[n + 1];  // 0 for n = 18
  double m;
  if (g > half)
    m = 0.75;
  else if (g < half)
    m = g == 0 && hint == 0 ? 0.0 : 0.25;
  else
    m = g == 0 ? hint : hint * 0.1 + 0.5;
  return {h, m};
}

struct rounded_decimal {
  uint64_t v;  // the rounded digits followed by zeros to 18 digits, or 0
  int32_t x;   // the decimal exponent of v's first digit
};

// The value q * 10^(k-17) (remainder classified by hint) rounded to n significant
// digits, 0 <= n <= 18, in the caller's direction. A carry into a new digit raises x.
NCV_ALWAYS_INLINE rounded_decimal round_to_digits(uint64_t q, int32_t k, double hint, int32_t n,
                                                  bool negative) {
  cut_significand c = cut(q, hint, n);
  uint64_t v = round_in_current_direction(c.h, c.m, negative) * double_family::tens[n];
  if (v == double_family::tens[0]) return {double_family::tens[1], k + 1};
  return {v, k};
}

// The significand of a finite nonzero magnitude rounded to n digits, 1 <= n <= 18.
NCV_ALWAYS_INLINE rounded_decimal significant_digits(uint64_t magnitude, int32_t n, bool negative) {
  int32_t k;
  double hint;
  uint64_t q = __NCV_binary64_to_decimal(magnitude, &k, &hint);
  return round_to_digits(q, k, hint, n, negative);
}

// A binary format as the general and exponential styles see it: its value and bit
// types, the digits its core gives, its native precision limits, and its significand
// rounded to n significant digits in the caller's direction.
// The double core gives 18 digits: up to 18 significant digits in the general style,
// 17 decimals in the exponential style.
struct binary64_format {
  using value_type = double;
  using bits_type = uint64_t;
  static constexpr int digits = 18;
  static constexpr int32_t general_native_max = 18;
  static constexpr int32_t exponential_native_max = 17;
  static constexpr bits_type infinity = f64_infinity;
  static NCV_ALWAYS_INLINE rounded_decimal round_significand(bits_type magnitude, int32_t n, bool negative) {
    return significant_digits(magnitude, n, negative);
  }
};

// The frame of the general and exponential styles: the sign, "nan" or "inf", zero
// through put_zero(out), and any other value rounded to n significant digits
// (1 <= n <= Format::digits) through put_digits(out, digits, x), x the first digit's
// exponent.
template <class Format, discipline D, class Zero, class Digits>
NCV_ALWAYS_INLINE int32_t format_significant(char* buf, size_t cap, typename Format::value_type value, int32_t n,
                                             Zero put_zero, Digits put_digits) {
  using bits_type = typename Format::bits_type;
  bits_type bits = bit_cast<bits_type>(value);
  text_sink<D> out(buf, cap);
  bits_type magnitude = put_sign(out, bits);
  if (magnitude >= Format::infinity) {
    put_nan_or_inf(out, magnitude > Format::infinity);
  } else if (magnitude == 0) {
    put_zero(out);
  } else {
    rounded_decimal r = Format::round_significand(magnitude, n, bits >> (8 * sizeof(bits_type) - 1));
    char digits[Format::digits];
    decimal_digits<Format::digits>(digits, r.v);
    put_digits(out, digits, r.x);
  }
  return out.finish();
}

// "%.*g": precision 0 acts as 1, a negative one as 6; above the format's native limit
// libc prints the value (a float widened to double).
template <class Format, discipline D>
int32_t format_general(char* buf, size_t cap, int32_t precision, typename Format::value_type value) {
  if (precision > Format::general_native_max) return delegate_print<D>(buf, cap, "%.*g", precision, double(value));
  int32_t p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
  return format_significant<Format, D>(
      buf, cap, value, p, [](text_sink<D>& out) { out.put('0'); },
      [p](text_sink<D>& out, const char* digits, int32_t x) { put_general(out, digits, p, x); });
}

// "%.*e": a negative precision acts as 6; above the format's native limit libc prints.
template <class Format, discipline D>
int32_t format_exponential(char* buf, size_t cap, int32_t precision, typename Format::value_type value) {
  if (precision > Format::exponential_native_max)
    return delegate_print<D>(buf, cap, "%.*e", precision, double(value));
  int32_t p = precision < 0 ? 6 : precision;
  return format_significant<Format, D>(
      buf, cap, value, p + 1,
      [p](text_sink<D>& out) {
        put_zero_digits(out, p);
        put_exponent(out, 0);
      },
      [p](text_sink<D>& out, const char* digits, int32_t x) { put_exponential(out, digits, p + 1, x); });
}

template <discipline D>
int32_t format_double_general(char* buf, size_t cap, int32_t precision, double value) {
  return format_general<binary64_format, D>(buf, cap, precision, value);
}

template <discipline D>
int32_t format_double_exponential(char* buf, size_t cap, int32_t precision, double value) {
  return format_exponential<binary64_format, D>(buf, cap, precision, value);
}

// "%.*f": a negative precision acts as 6. Native for precisions up to 6 and
// magnitudes below 10^(18-P), where the integer digits and decimals fit in 18 digits;
// everything else, NaNs and infinities included, libc prints. Positive doubles order
// like their patterns, and every NaN and infinity pattern lies above the limits.
template <discipline D>
int32_t format_double_fixed(char* buf, size_t cap, int32_t precision, double value) {
  int32_t p = precision < 0 ? 6 : precision;
  uint64_t bits = bit_cast<uint64_t>(value);
  uint64_t magnitude = bits & ~f64_sign;
  if (p > fixed_native_max || magnitude >= bit_cast<uint64_t>(double_family::fixed_limits[p]))
    return delegate_print<D>(buf, cap, "%.*f", precision, value);
  text_sink<D> out(buf, cap);
  put_sign(out, bits);
  if (magnitude == 0) {
    put_zero_digits(out, p);
    return out.finish();
  }
  bool negative = bits >> 63;
  int32_t k;
  double hint;
  uint64_t q = __NCV_binary64_to_decimal(magnitude, &k, &hint);
  int32_t n = k + p + 1;  // digits down to 10^-p; at most 18 below the limit
  rounded_decimal r;
  if (n >= 0) {
    r = round_to_digits(q, k, hint, n, negative);
  } else {
    // Below a tenth of the last decimal place: rounds to 0 or to one unit of it.
    bool unit = round_in_current_direction(0, 0.25, negative) != 0;
    r = {unit ? double_family::tens[1] : 0, -p};
  }
  if (r.v == 0) r.x = -p - 1;  // only zeros after the point
  char digits[18];
  decimal_digits<18>(digits, r.v);
  put_fixed(out, digits, r.x, p);
  return out.finish();
}

}  // namespace ncv

#endif
