/* SPDX-License-Identifier: MIT */
// The formatters of the three printf styles, one procedure per style, each a template
// over the output discipline and, for the general and exponential styles, over the
// binary format (double here, float in float_format.cpp). The native paths take the
// significand of the binary-to-decimal core, cut it to the digits the style keeps,
// round once with a floating-point addition in the caller's rounding direction and
// lay the digits out; they allocate nothing and call nothing in libc. Larger
// precisions and magnitudes take the wide road (wide_format.h), and the exact road
// (delegate.h) where it declines. The float fixed style has a road of its own in
// float_format.cpp and shares only the rounding step and the layouts.
#ifndef NCV_FLOAT_FORMAT_DOUBLE_FORMAT_H
#define NCV_FLOAT_FORMAT_DOUBLE_FORMAT_H

#include "common/ieee_traits.h"
#include "common/ncv.h"
#include "float_format/binary_to_decimal_core.h"
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "float_format/delegate.h"
#include "float_format/wide_format.h"

namespace ncv {

// The fixed style's native limit: 6 decimals, below 10^(18-P).
inline constexpr int32_t fixed_native_max = 6;

using f64 = binary64_layout;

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
//
// m = 0 needs no addition: the sum is then the base itself in every rounding direction
// (an exact sum is never rounded), so i = 0 whatever the direction. For m > 0 the
// directions disagree (upward gives 1 for a positive value, toward zero 0), so the
// addition stays: it is what reads the caller's direction.
NCV_ALWAYS_INLINE uint64_t round_in_current_direction(uint64_t h, double m, bool negative) {
  if (m == 0) return h;
  uint64_t parity = h & 1;
  double base = bit_cast<double>(uint64_t(0x4330000000000004) | parity | (negative ? f64::sign_mask : 0));
  double addend = negative ? -m : m;
  opaque(base);
  opaque(addend);
  double sum = base + addend;
  opaque(sum);
  return h + ((bit_cast<uint64_t>(sum) & f64::fraction_mask) - 4 - parity);
}

// floor(x / 10^j) for x < 2^60 and 0 <= j <= 18, by one multiplication in place of a
// division instruction whose divisor changes from value to value ("%.3f" 0.63 -> 0.60 x
// to_chars, bench/float_bench.cpp). Exact by the bound of ten_reciprocals (checked by
// its generator; the quotients at the bound's edges for every j by test,
// float_format_layout_test).
NCV_ALWAYS_INLINE uint64_t divide_by_ten_to(uint64_t x, int32_t j) {
  const double_family::ten_reciprocal& r = double_family::ten_reciprocals[j];
  return core::full_product(x << 4, r.multiplier).hi >> r.shift;
}

struct cut_significand {
  uint64_t h;  // the digits kept
  double m;    // the class of the discarded part, in units of h's last digit
};

// q (18 digits, remainder classified by hint) cut to its first n digits, 0 <= n <= 18.
// m is 0 when nothing is discarded, 0.25 below a half, 0.5 for an exact half and
// above 0.5 (0.75, or hint * 0.1 + 0.5 just over a half) beyond it. The common classes
// are a select, not a branch: for random digits g > half is a coin toss.
//
// PerValue: n changes from value to value (the fixed style), where one division beats
// the constant divisions' jump table, whose target is then mispredicted: 1.2x to 1.3x
// on the "%.3f" and "%.2f prices" sets, bench/float_bench.cpp. Reciprocal: that division
// by a multiplication (q < 10^18 lies in divide_by_ten_to's range); the float's fixed
// style keeps the division instruction, the road its exhaustive test covers.
template <bool PerValue, bool Reciprocal = true>
NCV_ALWAYS_INLINE cut_significand cut(uint64_t q, double hint, int32_t n) {
  uint64_t unit = double_family::tens[n];
  uint64_t h = !PerValue ? drop_digits<18>(q, n) : Reciprocal ? divide_by_ten_to(q, 18 - n) : q / unit;
  uint64_t g = q - h * unit;
  uint64_t half = 5 * double_family::tens[n + 1];  // 0 for n = 18
  // 0.25 or 0.75 by their patterns, which differ by 0x18 << 48
  double m = bit_cast<double>(bit_cast<uint64_t>(0.25) + (uint64_t(g > half) * 0x18 << 48));
  if (__builtin_expect(g == half || g == 0, 0)) {
    if (g == half)
      m = g == 0 ? hint : hint * 0.1 + 0.5;
    else if (hint == 0)
      m = 0.0;
  }
  return {h, m};
}

struct rounded_decimal {
  uint64_t h;     // the rounded digits: exactly `count` of them, or 0 (count 1)
  int32_t count;  // 1 to 18
  int32_t x;      // the decimal exponent of h's first digit
};

// The value q * 10^(k-17) (remainder classified by hint) rounded to n significant
// digits, 0 <= n <= 18, in the caller's direction. A carry into a new digit raises x
// and, below 18 digits, the count (the fixed style shows the new digit; the other
// styles read only their n digits, the new one and zeros); at 18 digits the result
// becomes 10^17.
template <bool PerValue = false, bool Reciprocal = true>
NCV_ALWAYS_INLINE rounded_decimal round_to_digits(uint64_t q, int32_t k, double hint, int32_t n,
                                                  bool negative) {
  cut_significand c = cut<PerValue, Reciprocal>(q, hint, n);
  uint64_t h = round_in_current_direction(c.h, c.m, negative);
  if (__builtin_expect(h == double_family::tens[18 - n], 0)) {
    if (n == 18) return {double_family::tens[1], 18, k + 1};
    return {h, n + 1, k + 1};
  }
  return {h, n > 0 ? n : 1, k};
}

// The significand of a finite nonzero magnitude rounded to n digits, 1 <= n <= 18.
NCV_ALWAYS_INLINE rounded_decimal significant_digits(uint64_t magnitude, int32_t n, bool negative) {
  int32_t k;
  double hint;
  uint64_t q = core::binary64_to_decimal(magnitude, &k, &hint);
  return round_to_digits(q, k, hint, n, negative);
}

// A binary format as the general and exponential styles see it: its value and bit
// types, the digits its core gives, its native precision limits, and its significand
// rounded to n significant digits in the caller's direction.
// The double core gives 18 digits: up to 18 significant digits in the general style,
// 17 decimals in the exponential style.
struct binary64_format {
  using value_type = double;
  using layout = binary64_layout;
  static constexpr int digits = 18;
  static constexpr int32_t general_native_max = 18;
  static constexpr int32_t exponential_native_max = 17;
  static constexpr bool wide_exponents = true;  // |decimal exponent| up to 324
  static NCV_ALWAYS_INLINE rounded_decimal round_significand(uint64_t magnitude, int32_t n, bool negative) {
    return significant_digits(magnitude, n, negative);
  }
};

// The frame of the general and exponential styles: the sign, "nan" or "inf", zero
// through put_zero(p), and any other value rounded to n significant digits
// (1 <= n <= Format::digits) through put_digits(p, digits, x), x the first digit's
// exponent. Each writes its text and zero byte at p and returns the text's length.
template <class Format, discipline D, class Zero, class Digits>
NCV_ALWAYS_INLINE int32_t format_significant(char* buf, size_t cap, typename Format::value_type value, int32_t n,
                                             Zero put_zero, Digits put_digits) {
  using L = typename Format::layout;
  using bits_type = typename L::bits_type;
  bits_type bits = bit_cast<bits_type>(value);
  bits_type magnitude = bits & ~L::sign_mask;
  bool negative = L::negative(bits);
  if (__builtin_expect(magnitude - 1 < L::infinity - 1, 1)) {
    rounded_decimal r = Format::round_significand(magnitude, n, negative);
    digit_chars digits = digits_of<Format::digits>(r.h, r.count);
    return write_native<D>(buf, cap, [&](char* p) NCV_LAMBDA_INLINE {
      return with_sign(p, negative, [&](char* q) NCV_LAMBDA_INLINE { return put_digits(q, digits, r.x); });
    });
  }
  return write_native<D>(buf, cap, [&](char* p) NCV_LAMBDA_INLINE {
    return with_sign(p, negative, [&](char* q) NCV_LAMBDA_INLINE {
      return magnitude == 0 ? put_zero(q) : put_nan_or_inf(q, magnitude > L::infinity);
    });
  });
}

// "%.*g" at a precision p from 1 to the format's native limit: the native road alone.
template <class Format, discipline D>
NCV_ALWAYS_INLINE int32_t format_general_native(char* buf, size_t cap, int32_t p,
                                                typename Format::value_type value) {
  return format_significant<Format, D>(
      buf, cap, value, p,
      [](char* out) NCV_LAMBDA_INLINE {
        store2(out, '0');
        return 1;
      },
      [p](char* out, const digit_chars& digits, int32_t x) NCV_LAMBDA_INLINE {
        return put_general<Format::wide_exponents>(out, digits, p, x);
      });
}

// "%.*g" at a precision argument up to the format's native limit: 0 acts as 1, a
// negative one as 6.
template <class Format, discipline D>
NCV_ALWAYS_INLINE int32_t format_general_short(char* buf, size_t cap, int32_t precision,
                                               typename Format::value_type value) {
  int32_t p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
  return format_general_native<Format, D>(buf, cap, p, value);
}

// "%.*g": above the format's native limit the wide or exact road prints the value (a
// float widened to double).
template <class Format, discipline D>
int32_t format_general(char* buf, size_t cap, int32_t precision, typename Format::value_type value) {
  if (precision > Format::general_native_max)
    return print_wide<D>(buf, cap, conversion::general, precision, double(value));
  return format_general_short<Format, D>(buf, cap, precision, value);
}

// "%.*e" at a precision argument up to the format's native limit: a negative one acts
// as 6.
template <class Format, discipline D>
NCV_ALWAYS_INLINE int32_t format_exponential_short(char* buf, size_t cap, int32_t precision,
                                                   typename Format::value_type value) {
  int32_t p = precision < 0 ? 6 : precision;
  return format_significant<Format, D>(
      buf, cap, value, p + 1,
      [p](char* out) NCV_LAMBDA_INLINE {
        if (p == 0) {
          out[0] = '0';
          return 1 + put_exponent(out + 1, 0);
        }
        store2(out, uint64_t('0') | uint64_t('.') << 8);
        put_zeros(out + 2, p);
        return 2 + p + put_exponent(out + 2 + p, 0);
      },
      [p](char* out, const digit_chars& digits, int32_t x) NCV_LAMBDA_INLINE {
        return put_exponential<Format::wide_exponents>(out, digits, p, x);
      });
}

// "%.*e": above the format's native limit the wide or exact road prints.
template <class Format, discipline D>
int32_t format_exponential(char* buf, size_t cap, int32_t precision, typename Format::value_type value) {
  if (precision > Format::exponential_native_max)
    return print_wide<D>(buf, cap, conversion::exponential, precision, double(value));
  return format_exponential_short<Format, D>(buf, cap, precision, value);
}

// The double's short roads out of line, so that the entries below test the precision
// before any register is saved: a wide call leaves by a tail call to the wide road
// without the short roads' frame (six saved registers, 14 instructions a "%.30g" or
// "%.20e" call, callgrind), and a short call tail-calls its road, the same compare and
// two jumps as before.
template <discipline D>
__attribute__((noinline)) int32_t double_general_short(char* buf, size_t cap, int32_t precision, double value) {
  return format_general_short<binary64_format, D>(buf, cap, precision, value);
}

template <discipline D>
__attribute__((noinline)) int32_t double_exponential_short(char* buf, size_t cap, int32_t precision,
                                                           double value) {
  return format_exponential_short<binary64_format, D>(buf, cap, precision, value);
}

template <discipline D>
NCV_ALWAYS_INLINE int32_t format_double_general(char* buf, size_t cap, int32_t precision, double value) {
  if (precision > binary64_format::general_native_max)
    return print_wide<D>(buf, cap, conversion::general, precision, value);
  return double_general_short<D>(buf, cap, precision, value);
}

template <discipline D>
NCV_ALWAYS_INLINE int32_t format_double_exponential(char* buf, size_t cap, int32_t precision, double value) {
  if (precision > binary64_format::exponential_native_max)
    return print_wide<D>(buf, cap, conversion::exponential, precision, value);
  return double_exponential_short<D>(buf, cap, precision, value);
}

// Fixed layout of h with count = x + p + 1 digits, 0 <= x <= 7, 0 <= p <= 6: put_fixed's
// text, built in registers. The integer part h / 10^p has x + 1 digits (zero-padded) and
// the decimals h mod 10^p p digits (zero-padded), so their digits are c[0 .. x] and
// c[x + 1 .. x + p] of h's digits, the bytes put_fixed reads. The text and its zero
// byte, n = x + p + 3 bytes (x + 2 for p = 0; at most 16), lie in two words lo and hi
// and leave in two overlapping stores of n's size class, exactly bytes 0 .. n - 1
// (checked against put_fixed at every x and p by test). It spares the digit words' round
// trip through the frame and the reads at a varying offset. The float's fixed road
// (float_format.cpp) lays its integer parts of up to 8 digits out with it.
NCV_ALWAYS_INLINE int32_t put_fixed_split(char* out, uint64_t h, int32_t x, int32_t p) {
  uint64_t whole = drop_digits<6>(h, 6 - p);  // h / 10^p, below 10^(x+1) <= 10^8
  uint64_t part = h - whole * double_family::tens[18 - p];  // tens[18 - p] = 10^p
  sixteen both = sixteen_digits(uint32_t(whole), uint32_t(part));
  int32_t lead = 8 * (7 - x);  // 0 .. 56
  uint64_t integer = (both.lo | ascii_zeros) >> lead;  // x + 1 characters, then zero bytes
  int32_t skip = (8 * (8 - p)) & 63;  // p = 0 gives 0: the tail is then 0 below
  uint64_t decimals = (both.hi | ascii_zeros) >> skip;  // p characters
  uint64_t tail = p > 0 ? uint64_t('.') | decimals << 8 : 0;  // p + 1 <= 7 bytes, then zero bytes
  int32_t s = 8 * (x + 1);  // 8 .. 64
  uint64_t lo = integer | (tail << 1) << (s - 1);
  uint64_t hi = tail >> (64 - s);
  int32_t len = x + 1 + (p > 0 ? p + 1 : 0);
  int32_t n = len + 1;
  if (n > 8) {
    int32_t u = 8 * (n - 8);  // 8 .. 64
    store8(out, lo);
    store8(out + n - 8, ((lo >> (u - 8)) >> 8) | hi << (64 - u));
  } else if (n >= 4) {
    store4(out, lo);
    store4(out + n - 4, lo >> (8 * (n - 4)));
  } else {
    store2(out, lo);
    store2(out + n - 2, lo >> (8 * (n - 2)));
  }
  return len;
}

// The fixed text of r < 10^14 in units of 10^-p, 0 <= p <= 6: its integer part of D
// digits (1 <= D <= 14 - p; "0" below 1), then for p > 0 the point and p decimals, and
// the zero byte: N = D + p + 2 bytes (D + 1 for p = 0), 2 <= N <= 16. One road for
// every integer-part length, "0" included: the length is a coin toss on the "%.3f" set.
//
// r's 16 digits with leading zeros (the first two are zeros) come from one
// sixteen_digits, below 10^8 from one eight_digits after eight zeros (prices 0.535 ->
// 0.485, "%.3f" 0.60 -> 0.565 x to_chars, bench/float_bench.cpp; two eight_digits in
// place of the sixteen: 0.58 on "%.3f"). The text stands right-aligned in a 16-byte
// word y (lo bytes 0 .. 7, hi bytes 8 .. 15), its zero byte at byte 15: the decimals
// (the last p digits) one byte down, the point before them, the integer digits two
// bytes down (one for p = 0). The text is bytes 16 - N .. 15 of y: its first 8 bytes
// (y shifted down by 16 - N bytes) go to 0 and its last 8 (hi) to N - 8, or for N < 8
// the first and last 4, for N < 4 the first and last 2: exactly bytes 0 .. N - 1
// (checked against put_fixed at every D and p by test). Stores selected by address in
// place of the size classes' branches measured slower (prices 0.535 -> 0.57 x to_chars).
NCV_ALWAYS_INLINE int32_t put_fixed_right(char* out, uint64_t r, int32_t digits, int32_t p) {
  uint64_t d0 = ascii_zeros, d1;
  if (r < 100000000) {
    d1 = eight_digits(uint32_t(r)) | ascii_zeros;
  } else {
    uint64_t high = r / 100000000;
    sixteen both = sixteen_digits(uint32_t(high), uint32_t(r - high * 100000000));
    d0 = both.lo | ascii_zeros;
    d1 = both.hi | ascii_zeros;
  }
  uint64_t lo, hi;
  if (p > 0) {
    uint64_t decimal_bytes = ~uint64_t(0) << (8 * (8 - p));  // the last p digits, in d1
    uint64_t whole = d1 & ~decimal_bytes;
    lo = (d0 >> 16) | (whole << 48);
    hi = (whole >> 16) | ((d1 & decimal_bytes) >> 8) | uint64_t('.') << (8 * (6 - p));
  } else {
    lo = (d0 >> 8) | (d1 << 56);
    hi = d1 >> 8;
  }
  int32_t n = digits + (p > 0 ? p + 2 : 1);
  unsigned __int128 y = (unsigned __int128)hi << 64 | lo;
  uint64_t head = uint64_t(y >> (8 * (16 - n)));
  if (n >= 8) {
    store8(out, head);
    store8(out + n - 8, hi);
  } else if (n >= 4) {
    store4(out, head);
    store4(out + n - 4, hi >> 32);
  } else {
    store2(out, head);
    store2(out + n - 2, hi >> 48);
  }
  return n - 1;
}

// The fixed text of h units of the last decimal at precision p, the first integer digit
// at 10^x (x < 0: none, the text starts "0."): below 10^14 units put_fixed_right, which
// writes put_fixed's text for every integer-part length; from there put_fixed on h's
// x + p + 1 digits. The text and its zero byte; returns the text's length.
NCV_ALWAYS_INLINE int32_t put_fixed_units(char* out, uint64_t h, int32_t x, int32_t p) {
  if (__builtin_expect(h >= double_family::tens[4], 0))  // 10^14
    return put_fixed(out, digits_of<18>(h, x + p + 1), x, p);
  return put_fixed_right(out, h, x > 0 ? x + 1 : 1, p);
}

// The fixed text of a finite nonzero magnitude below the native limit at precision p.
// Below 10^-(p+1) (n < 0 below) the value is less than a tenth of the last decimal place
// and prints as zero or as one unit of that place, decided by the one rounding step with
// m = 0.25; such magnitudes skip the core: the table of the smallest doubles above
// 10^-(p+1) sends them here by one comparison of patterns.
//
// Split false, the float's fixed style: the cut by the division instruction and
// put_fixed's layout, the road its exhaustive test covers. Split true, the double's
// names: the same text for every value, precision and rounding direction, by these
// obligations (all of them together: the oracle tests in all four directions and the
// differential test against glibc, float_format_double_fixed_test and its long twin):
//   1. The cut by divide_by_ten_to equals the division: q < 10^18 < 2^60 lies in its
//      range (ten_reciprocals' generator, FloatLayout.ReciprocalDivisionByPowersOfTen),
//      so h, the class of the discarded part, the rounded value h' and its exponent x
//      are round_to_digits' as before.
//   2. h' < 10^18 in the native range: the largest double below 10^(18-p) lies at least
//      10^(18-p) / 2^53 > 100 * 10^-p under it, so even rounded up it stays below
//      10^(18-p) - 10^-p (the limits' neighbours in the differential test). The integer
//      part of the rounded value has max(x + 1, 1) digits: x < 0 for h' = 0 and for a
//      value that rounded to one unit of the last place.
//   3. h' < 10^14: put_fixed_right writes put_fixed's text for every integer-part length
//      and precision (FloatLayout.RightAlignedFixedTextIsPutFixedText); above, put_fixed
//      on h''s x + p + 1 digits, the text of the road before.
template <bool Split>
NCV_ALWAYS_INLINE int32_t fixed_text(char* out, uint64_t magnitude, int32_t p, bool negative) {
  if (magnitude < bit_cast<uint64_t>(double_family::fixed_tiny[p])) {
    int32_t len = put_fixed_zero(out, p);
    if (round_in_current_direction(0, 0.25, negative) != 0) out[len - 1] = '1';
    return len;
  }
  int32_t k;
  double hint;
  uint64_t q = core::binary64_to_decimal(magnitude, &k, &hint);
  int32_t n = k + p + 1;  // digits down to 10^-p: 0 <= n <= 18 from the tiny bound to the limit
  rounded_decimal r = round_to_digits<true, Split>(q, k, hint, n, negative);
  if (!Split) {
    if (r.h == 0) return put_fixed_zero(out, p);
    return put_fixed(out, digits_of<18>(r.h, r.count), r.x, p);
  }
  return put_fixed_units(out, r.h, r.x, p);
}

// "%.*f": a negative precision acts as 6. Native for precisions up to 6 and
// magnitudes below 10^(18-P), where the integer digits and decimals fit in 18 digits;
// everything else, NaNs and infinities included, the wide or exact road prints. Positive
// doubles order like their patterns, and every NaN and infinity pattern lies above the
// limits.
//
// Split: the double's names, through the road of fixed_text<true>; without it
// put_fixed alone.
template <discipline D, bool Split = false>
int32_t format_double_fixed(char* buf, size_t cap, int32_t precision, double value) {
  int32_t p = precision < 0 ? 6 : precision;
  uint64_t bits = bit_cast<uint64_t>(value);
  uint64_t magnitude = bits & ~f64::sign_mask;
  bool negative = f64::negative(bits);
  if (p > fixed_native_max || magnitude >= bit_cast<uint64_t>(double_family::fixed_limits[p]))
    return print_wide<D>(buf, cap, conversion::fixed, precision, value);
  return write_native<D>(buf, cap, [&](char* out) NCV_LAMBDA_INLINE {
    return with_sign(out, negative, [&](char* q) NCV_LAMBDA_INLINE {
      return magnitude == 0 ? put_fixed_zero(q, p) : fixed_text<Split>(q, magnitude, p, negative);
    });
  });
}

template <discipline D>
NCV_ALWAYS_INLINE int32_t format_double_fixed_split(char* buf, size_t cap, int32_t precision, double value) {
  return format_double_fixed<D, true>(buf, cap, precision, value);
}

}  // namespace ncv

#endif
