// SPDX-License-Identifier: MIT
// The four shortest formatters: double and float under the two disciplines. The text
// is the shortest decimal of src/shortest/shortest_core.h laid out as std::to_chars
// without format or precision lays it out: fixed or exponential, whichever is shorter
// (fixed on a tie); an integral value in the fixed layout is written exactly, every
// digit of the integer (not the shortest digits padded with zeros); "inf", "nan" with
// their signs; zero as "0" or "-0".
//
// The layout's obligations (the core's are in shortest_core.h), and where each is met:
//  L1. A double's scaled road lays s out as a field of 17 digits (seventeen_digits,
//      split_first) only for 10^15 <= s, and s < 10 2^53 < 10^17 for every double (c < 2^53,
//      2^q / 10^k < 10), so t (s, or 10 s for 16 digits) has exactly 17 digits and the
//      digit string, up to its last nonzero digit n, is s's: the appended digit is a
//      zero. A smaller s (some subnormals) takes digits_and_counts. Met by the
//      comparisons with std::to_chars in tests/shortest: random bit patterns (16 and 17
//      digits), every digit count n from 1 to 17 at every first-digit exponent from
//      -6 to 24 (LayoutBoundaries), prices and measures, every power of two and ten
//      and their neighbours, and the long sweeps.
//  L2. No store writes a byte after the zero byte, and each byte a store writes past
//      its own digits is written again later by the text's next piece (the exponent and
//      its zero byte: the arguments at put_exponential and put_exponential_split); met
//      by the check in every comparison that all bytes after the zero byte keep their
//      contents (shortest_mismatch) and by the guard-page test of every capacity.
//  L3. A double's layout is exponential, whatever its n <= 17, when its first digit's
//      exponent x is below -4 or above 21: fixed_is_shorter needs x + 3 + p >= 0 with
//      p <= 1, and x + 3 + p <= n + 2p + 6, i.e. x <= n + p + 3 <= 21. Met by the same
//      comparisons (LayoutBoundaries: x from -6 to 24 at every n; every n at every x).
#include "common/list.h"
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "numtext.h"
#include "shortest/shortest_core.h"

namespace ncv {
namespace shortest {

template <class Layout>
struct format_traits;
template <>
struct format_traits<binary64_layout> {
  static constexpr int max_digits = 18;  // digits_of's width; the core gives at most 17
};
template <>
struct format_traits<binary32_layout> {
  static constexpr int max_digits = 9;
};

// The number of decimal digits of 1 <= n < 2^60: (bits * 1233) >> 12 = floor(bits *
// log10 2) for bits <= 60, one digit fewer than n has or the count itself.
NCV_ALWAYS_INLINE int32_t decimal_length(uint64_t n) {
  int32_t t = ((64 - __builtin_clzll(n)) * 1233) >> 12;
  return t + 1 - int32_t(n < double_family::tens[18 - t]);
}

// The digit characters of the core's digits s, their count and the count up to the
// last nonzero digit.
struct shortest_digits {
  digit_chars d;
  int32_t count, n;
};

// A float's s (at most 9 digits) by the layouts' splitting. A double's s < 10^17 as a
// field of 17 digits, leading zeros first, shifted down by the leading zeros: a shift
// in place of the split's branch on the digit count (16 or 17 for a normal double, a
// quarter of random doubles mispredicted), and the last nonzero digit found in the
// field (random doubles: 0.89 to 0.70 of std::to_chars' time, bench/).
template <int MaxDigits>
NCV_ALWAYS_INLINE shortest_digits digits_and_counts(uint64_t s) {
  shortest_digits r;
  // The digit count of a normal value's s, which lies in [2^(p-1), 10 2^p) (c 2^q / 10^k
  // with 10^k <= 2^q < 10^(k+1)): 7 to 9 digits for a float, 16 or 17 for a double, by
  // comparisons in place of the logarithm's five steps and its table load.
  if constexpr (MaxDigits == 9) {
    r.count = s >= 1000000 ? 7 + int32_t(s >= 10000000) + int32_t(s >= 100000000) : decimal_length(s);
  } else {
    r.count = s >= 1000000000000000 ? 16 + int32_t(s >= 10000000000000000) : decimal_length(s);
  }
  if constexpr (MaxDigits == 9) {
    r.d = digits_of<9>(s, r.count);
    r.n = significant_count(r.d);
  } else if (s < 100000000) {
    // up to 8 digits: the integer road's and the smallest subnormals' (every other
    // double's s has 16 or 17 digits), a branch that random values always predict
    r.d.raw[0] = eight_digits(uint32_t(s)) >> (8 * (8 - r.count));
    r.d.raw[1] = 0;
    r.d.raw[2] = 0;
    r.n = 8 - __builtin_clzll(r.d.raw[0]) / 8;
    r.d.w[0] = r.d.raw[0] | ascii_zeros;
    r.d.w[1] = ascii_zeros;
    r.d.w[2] = ascii_zeros;
    r.d.w[3] = 0;
  } else {
    uint64_t h = s / 10, high = h / 100000000;
    sixteen both = sixteen_digits(uint32_t(high), uint32_t(h - 100000000 * high));
    unsigned __int128 v = both.lo | (unsigned __int128)both.hi << 64;
    uint64_t top = s - 10 * h;  // the 17th digit
    int32_t shift = 8 * (17 - r.count);
    if (shift != 0) {  // 9 to 16 digits: shift <= 64
      v = (v >> shift) | ((unsigned __int128)top << (127 - shift)) << 1;
      top = 0;
    }
    uint64_t hi = uint64_t(v >> 64), lo = uint64_t(v);
    r.n = top != 0 ? 17 : hi != 0 ? 16 - __builtin_clzll(hi) / 8 : 8 - __builtin_clzll(lo) / 8;
    r.d.raw[0] = lo;
    r.d.raw[1] = hi;
    r.d.raw[2] = top;
    r.d.w[0] = lo | ascii_zeros;
    r.d.w[1] = hi | ascii_zeros;
    r.d.w[2] = top | ascii_zeros;
    r.d.w[3] = 0;
  }
  return r;
}

// The integer c 2^q (no fraction: q < 0 only with q low zero bits in c), of `count`
// digits, at most 22 (the longest fixed text that is not longer than the exponential
// one): below 10^18 in one piece, else as floor(V / 10^9) and the last 9 digits, both
// in 64-bit divisions (V < 2^74).
NCV_ALWAYS_INLINE void put_integer(char* out, uint64_t c, int32_t q, int32_t count) {
  if (count <= 18) {
    uint64_t v = q >= 0 ? c << q : c >> -q;
    put_chars(out, digits_of<18>(v, count), 0, count);
    return;
  }
  unsigned __int128 v = (unsigned __int128)c << q;
  uint64_t a = uint64_t(v >> 32), b = uint32_t(v);
  uint64_t qa = a / 1000000000, m = (a - qa * 1000000000) << 32 | b;
  uint64_t qb = m / 1000000000, last = m - qb * 1000000000;
  uint64_t top = qa << 32 | qb;
  put_chars(out, digits_of<18>(top, count - 9), 0, count - 9);
  put_chars(out + count - 9, digits_of<18>(last, 9), 0, 9);
}

// The pattern of 2^p, p the precision (fraction bits + 1): the integers below it are
// exact and their shortest digits are their own.
template <class Layout>
inline constexpr typename Layout::bits_type precision_power =
    typename Layout::bits_type(Layout::bias + Layout::fraction_bits + 1) << Layout::fraction_bits;

// The fixed text of the positive finite nonzero value `magnitude` whose shortest digits
// d (n up to the last nonzero one) have their first digit at 10^x, and its zero byte;
// returns its length.
template <class Layout>
NCV_ALWAYS_INLINE int32_t put_fixed_shortest(char* out, typename Layout::bits_type magnitude, const digit_chars& d,
                                             int32_t n, int32_t x) {
  int32_t len;
  if (x < 0) {
    store2(out, uint64_t('0') | uint64_t('.') << 8);
    put_zeros(out + 2, -x - 1);
    put_chars(out + 1 - x, d, 0, n);
    len = n + 1 - x;
  } else if (n > x + 1) {  // a point among the digits
    put_chars(out, d, 0, x + 1);
    out[x + 1] = '.';
    put_chars(out + x + 2, d, x + 1, n - x - 1);
    len = n + 1;
  } else if (magnitude < precision_power<Layout>) {
    // below 2^p the integer road's digits are the value's own (obligation 5; no other
    // value below 2^p has a shortest text without a point)
    put_chars(out, d, 0, x + 1);
    len = x + 1;
  } else {
    __asm__("" : "+r"(magnitude));  // recomputed here: nothing of the core stays live for this rare road
    uint32_t field = Layout::field(magnitude);
    uint64_t c = (magnitude & Layout::fraction_mask) | (field != 0 ? Layout::hidden_bit : 0);
    int32_t q = field != 0 ? int32_t(field) - Layout::bias - Layout::fraction_bits : Layout::min_binary_exponent;
    put_integer(out, c, q, x + 1);
    len = x + 1;
  }
  out[len] = '\0';
  return len;
}

// Fixed is no longer than exponential exactly for -3 - p <= x <= n + p + 3, p = 1 when
// there is a point after the first digit (n > 1): below 0 the fixed text has 1 - x
// bytes before the digits against p + 4 of point and exponent; from 0 on it is n + 1
// bytes with a point among the digits (never longer), else the x + 1 of the integer
// against n + p + 4 (an exponent of 100 or more is never reached). One comparison: the
// layout is decided before any branch on x, which random values would mispredict
// (exponential for most of them, fixed for most values people print).
NCV_ALWAYS_INLINE bool fixed_is_shorter(int32_t n, int32_t x) {
  int32_t p = int32_t(n > 1);
  return uint32_t(x + 3 + p) <= uint32_t(n + 2 * p + 6);
}

// The text of the positive finite nonzero value `magnitude` with the shortest decimal
// dec, and its zero byte; returns its length.
template <class Layout>
NCV_ALWAYS_INLINE int32_t put_shortest(char* out, typename Layout::bits_type magnitude, decimal dec) {
  using F = format_traits<Layout>;
  shortest_digits sd = digits_and_counts<F::max_digits>(dec.digits);
  int32_t x = dec.exponent + sd.count - 1;  // the exponent of the first digit
  if (fixed_is_shorter(sd.n, x)) return put_fixed_shortest<Layout>(out, magnitude, sd.d, sd.n, x);
  return put_exponential<true>(out, sd.d, sd.n - 1, x);  // a float's exponent too: |x| <= 45
}

// A double's s of 16 or 17 digits (every normal double's: 2^52 <= s < 10 2^53, L1) as
// a field of 17 digits, s * 10 standing for a 16-digit s (its 17th digit a zero, which
// n leaves out): the same code for both counts, with no shift of the digits (a 16-digit
// s needs one 128-bit shift by a byte to be aligned at the field's start in
// digits_and_counts: random doubles 316 to 305 instructions a call, callgrind, and 1.47
// to 1.41 of dragonbox's time, bench/). The values whose layout may be fixed take it.
NCV_ALWAYS_INLINE shortest_digits seventeen_digits(uint64_t s) {
  shortest_digits r;
  bool full = s >= 10000000000000000;
  uint64_t t = full ? s : s * 10;
  uint64_t h = t / 10, high = h / 100000000;
  sixteen both = sixteen_digits(uint32_t(high), uint32_t(h - 100000000 * high));
  uint64_t last = t - 10 * h;  // the 17th digit
  r.n = last != 0 ? 17 : both.hi != 0 ? 16 - __builtin_clzll(both.hi) / 8 : 8 - __builtin_clzll(both.lo) / 8;
  r.count = 16 + int32_t(full);
  r.d.raw[0] = both.lo;
  r.d.raw[1] = both.hi;
  r.d.raw[2] = last;
  r.d.w[0] = both.lo | ascii_zeros;
  r.d.w[1] = both.hi | ascii_zeros;
  r.d.w[2] = last | ascii_zeros;
  r.d.w[3] = 0;
  return r;
}

// The same s as its first digit and the 16 after it, for the exponential layout: the
// decimals then lie in place for whole-word stores, with no shift (random doubles: 305
// to 281 instructions a call, callgrind; 1.41 to 1.26 of dragonbox's time, bench/). The
// fixed layout takes the field above: the field built from this split for it made 1e-10
// to 1e10 slower (1.69 to 1.81 of dragonbox's time).
struct first_and_sixteen {
  uint64_t top;     // the first digit, 1 to 9
  uint64_t lo, hi;  // digits 2 to 9 and 10 to 17 as byte values, the earliest lowest
  int32_t n;        // the count up to the last nonzero digit
};

NCV_ALWAYS_INLINE first_and_sixteen split_first(uint64_t s) {
  first_and_sixteen r;
  uint64_t t = s >= 10000000000000000 ? s : s * 10;
  r.top = t / 10000000000000000;
  uint64_t rest = t - r.top * 10000000000000000;
  uint64_t high = rest / 100000000, low = rest - high * 100000000;
  if (low == 0) {
    // at most 9 significant digits: one 8-digit word holds those after the first
    r.lo = eight_digits(uint32_t(high));
    r.hi = 0;
    r.n = r.lo != 0 ? 9 - __builtin_clzll(r.lo) / 8 : 1;
    return r;
  }
  sixteen both = sixteen_digits(uint32_t(high), uint32_t(low));
  r.lo = both.lo;
  r.hi = both.hi;
  r.n = 17 - __builtin_clzll(r.hi) / 8;  // hi != 0: low != 0 is in it
  return r;
}

// The exponential text of f's digits, the first at 10^x, and its zero byte. The
// decimals go in stores of 2 or 8 bytes, which write at most 6 bytes past them: those
// lie in the exponent's text and its zero byte (at least 5 bytes, written after them)
// for 1 decimal (one byte past it), 3 to 8 (up to five bytes), 9 (one) and 11 to 16
// (up to five), and no store writes past 2 or 10 decimals (L2).
NCV_ALWAYS_INLINE int32_t put_exponential_split(char* out, const first_and_sixteen& f, int32_t x) {
  int32_t decimals = f.n - 1;
  out[0] = char('0' + f.top);
  if (decimals == 0) return 1 + put_double_exponent(out + 1, x);
  out[1] = '.';
  uint64_t lo = f.lo | ascii_zeros, hi = f.hi | ascii_zeros;
  if (decimals >= 3)
    store8(out + 2, lo);
  else
    store2(out + 2, lo);
  if (decimals >= 11)
    store8(out + 10, hi);
  else if (decimals >= 9)
    store2(out + 10, hi);
  return 2 + decimals + put_double_exponent(out + 2 + decimals, x);
}

// The text of a positive finite nonzero double `magnitude` with the shortest decimal
// dec of the core's scaled road, and its zero byte; returns its length.
NCV_ALWAYS_INLINE int32_t put_scaled_double(char* out, uint64_t magnitude, decimal dec) {
  // below 10^15: only some subnormals' shorter s (L1)
  if (__builtin_expect(dec.digits < 1000000000000000, 0)) return put_shortest<binary64_layout>(out, magnitude, dec);
  int32_t x = dec.exponent + 15 + int32_t(dec.digits >= 10000000000000000);  // the exponent of the first digit
  // fixed_is_shorter holds for no n <= 17 below x = -4 or above x = 21 (L3): most random
  // doubles, decided before their digits
  if (uint32_t(x + 4) > 25) return put_exponential_split(out, split_first(dec.digits), x);
  shortest_digits sd = seventeen_digits(dec.digits);
  if (fixed_is_shorter(sd.n, x)) return put_fixed_shortest<binary64_layout>(out, magnitude, sd.d, sd.n, x);
  return put_exponential<true>(out, sd.d, sd.n - 1, x);
}

// The text of a value that is not an integer below 2^p (integer_value), after the
// sign's negative bytes at out; returns the sign's and the text's length.
template <class Layout>
NCV_ALWAYS_INLINE int32_t put_scaled(char* out, typename Layout::bits_type magnitude, int32_t negative) {
  if constexpr (sizeof(typename Layout::bits_type) == 8)
    return negative + put_scaled_double(out + negative, magnitude, scaled_decimal<Layout>(magnitude));
  return negative + put_shortest<Layout>(out + negative, magnitude, scaled_decimal<Layout>(magnitude));
}

// The same out of line, reached by a tail call: the integers' road of a single value
// runs without the registers this one saves (integers held in doubles: 18 instructions
// fewer per call, callgrind). A list keeps the inline road, whose saved registers its
// loop pays once (out of line in a list: 12 instructions more per random double, 21
// per random float, callgrind).
template <class Layout>
__attribute__((noinline)) int32_t put_scaled_out_of_line(char* out, typename Layout::bits_type magnitude,
                                                         int32_t negative) {
  return put_scaled<Layout>(out, magnitude, negative);
}

// The road of one value or of a list's value.
enum class road { single, list };

// The sign for a set sign bit, the text of the value with pattern `bits` and its zero
// byte at out, which has room for the longest text; returns the length.
template <class Layout, road R>
NCV_ALWAYS_INLINE int32_t put_text(char* out, typename Layout::bits_type bits) {
  using bits_type = typename Layout::bits_type;
  int32_t negative = int32_t(Layout::negative(bits));
  bits_type magnitude = bits & ~Layout::sign_mask;
  out[0] = '-';
  if (integer_value<Layout>(magnitude))
    return negative + put_shortest<Layout>(out + negative, magnitude, integer_decimal<Layout>(magnitude));
  if (__builtin_expect(bits_type(magnitude - 1) < bits_type(Layout::infinity - 1), 1)) {
    if constexpr (R == road::single) return put_scaled_out_of_line<Layout>(out, magnitude, negative);
    return put_scaled<Layout>(out, magnitude, negative);
  }
  char* p = out + negative;
  if (magnitude == 0) {
    store2(p, '0');  // "0" and the zero byte
    return negative + 1;
  }
  return negative + put_nan_or_inf(p, magnitude != Layout::infinity);
}

// A capacity below the longest text: the text laid out in a local area and copied
// under the discipline, out of line, so that the area and the copy stay out of the
// direct road's frame.
template <class Layout, discipline D>
__attribute__((noinline, cold)) int32_t format_short_capacity(char* buf, size_t cap,
                                                             typename Layout::bits_type bits) {
  char area[native_text_area];
  int32_t len = put_text<Layout, road::single>(area, bits);
  copy_short<D>(buf, cap, area, len);
  return len;
}

template <class Layout, discipline D, road R = road::single>
NCV_ALWAYS_INLINE int32_t format_shortest(char* buf, size_t cap, typename Layout::bits_type bits) {
  if (__builtin_expect(cap < native_text_area, 0)) return format_short_capacity<Layout, D>(buf, cap, bits);
  return put_text<Layout, R>(buf, bits);
}

}  // namespace shortest
}  // namespace ncv

#define NCV_DEFINE_SHORTEST_FORMATTER(name, type, layout, disc)                                 \
  NCV_EXPORT int32_t name(char* buf, size_t cap, type value) {                                 \
    return ncv::shortest::format_shortest<ncv::layout, ncv::discipline::disc>(                 \
        buf, cap, ncv::bit_cast<ncv::layout::bits_type>(value));                               \
  }

NCV_DEFINE_SHORTEST_FORMATTER(__NCV_d_to_str_s, double, binary64_layout, copy)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_f_to_str_s, float, binary32_layout, copy)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_double_to_string_s, double, binary64_layout, terminated)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_float_to_string_s, float, binary32_layout, terminated)

// The lists: the texts of __NCV_double_to_string_s and __NCV_float_to_string_s joined
// by a separator (common/list.h).
namespace ncv::shortest {
namespace {

// The longest texts: 24 bytes for a double ("-2.2250738585072014e-308"), 15 for a float.
template <class Layout>
inline constexpr size_t longest_text = sizeof(typename Layout::bits_type) == 8 ? 24 : 15;

template <class Layout, class Float>
size_t format_shortest_list(char* buf, size_t cap, const Float* values, size_t count,
                            const char* separator) {
  return list::join<longest_text<Layout>>(buf, cap, count, separator,
                                          [values](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
    return format_shortest<Layout, discipline::terminated, road::list>(out, room,
                                                           bit_cast<typename Layout::bits_type>(values[i]));
  });
}

}  // namespace
}  // namespace ncv::shortest

NCV_EXPORT size_t __NCV_double_list_to_string_s(char* buf, size_t cap, const double* values, size_t count,
                                                const char* separator) {
  return ncv::shortest::format_shortest_list<ncv::binary64_layout>(buf, cap, values, count, separator);
}

NCV_EXPORT size_t __NCV_float_list_to_string_s(char* buf, size_t cap, const float* values, size_t count,
                                               const char* separator) {
  return ncv::shortest::format_shortest_list<ncv::binary32_layout>(buf, cap, values, count, separator);
}
