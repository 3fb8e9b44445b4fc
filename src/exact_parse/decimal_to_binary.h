/* SPDX-License-Identifier: MIT */
// A decimal number to float, double or x87 long double, rounded once in the caller's
// direction. The roads, each taken only where it is proved to give the exact result:
// 1. exact operands: a significand and a power of ten that the type holds exactly give
//    the result by one processor multiplication or division in the caller's direction;
// 2. products that place the value within a narrow interval, whose leading bits round
//    as the value's when no boundary of the direction lies in the interval:
//    float and double: the leading 19 digits times a 128-bit power (generated), one
//    64 x 64-bit product first, the second only near a boundary;
//    long double from more than 19 digits: the leading 38 digits times a 96-bit power;
//    everything else (long double from 19 digits, the subnormal and overflow ends):
//    the leading 19 digits times the 96-bit power, with the boundaries of the binade;
// 3. the exact fallback: the boundaries in that last interval compared with the whole
//    digit string in big integers (out of line, rare).
// The differential tests against glibc (tests/exact_core) exercise every road in every
// direction.
#ifndef NCV_EXACT_PARSE_DECIMAL_TO_BINARY_H
#define NCV_EXACT_PARSE_DECIMAL_TO_BINARY_H

#include <stddef.h>
#include <stdint.h>

#include "common/ncv.h"
#include "exact_parse/big_decimal.h"
#include "exact_parse/binary_rounding.h"
#include "exact_parse/exact_core.h"
#include "exact_parse/exact_parse_tables.h"
#include "float_parse/float_parse_tables.h"

namespace ncv::exact {

// What the roads need of each type beyond its format.
template <class T>
struct decimal_limits;

// Exact operands: significands up to max_exact_significand and 10^0 to
// 10^max_exact_power are exact in the type (5^10 < 2^24, 5^22 < 2^53, 5^27 < 2^64);
// their one product or quotient is the result where the processor rounds it to the
// type's precision (exact_operands_round below).
// Range: a value of at least 10^(max_log10 + 1) overflows, one below 10^min_log10 lies
// below half the smallest subnormal (float 7.0e-46, double 2.5e-324, long double
// 1.8e-4951). Fallback: digit bound and big-integer capacity, argued in
// exact_core.cpp.
template <>
struct decimal_limits<float> {
  static constexpr uint64_t max_exact_significand = uint64_t(1) << 24;
  static constexpr int max_exact_power = 10;
  static constexpr int max_log10 = 38, min_log10 = -46;
  static constexpr size_t max_digits = 150;
  static constexpr int limbs = 12;
  static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
};

template <>
struct decimal_limits<double> {
  static constexpr uint64_t max_exact_significand = uint64_t(1) << 53;
  static constexpr int max_exact_power = 22;
  static constexpr int max_log10 = 308, min_log10 = -324;
  static constexpr size_t max_digits = 800;
  static constexpr int limbs = 48;
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
};

template <>
struct decimal_limits<long double> {
  static constexpr uint64_t max_exact_significand = ~uint64_t(0);
  static constexpr int max_exact_power = 27;
  static constexpr int max_log10 = 4932, min_log10 = -4951;
  static constexpr size_t max_digits = 11600;
  static constexpr int limbs = 640;
  static constexpr long double powers[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
      1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
};

// The direction a conversion rounds in: the caller's (the x87 control word, and MXCSR
// for the exact-operand road's one SSE operation), or nearest whatever the caller's
// (numtext.hpp's from_chars, chars_to_binary.cpp), which leaves the SSE road out: every
// other road rounds in integers in the direction it is given.
struct caller_direction {
  static NCV_ALWAYS_INLINE direction get() { return x87_direction(); }
  static constexpr bool sse_operands = true;
};
struct nearest_direction {
  static NCV_ALWAYS_INLINE direction get() { return to_nearest; }
  static constexpr bool sse_operands = false;
};

// SSE rounds float and double operations to their precision; the x87 unit rounds long
// double's to 64 bits only while its precision field says so (x87_full_precision), else
// the other roads, which round in integers, give the result.
template <class T>
NCV_ALWAYS_INLINE bool exact_operands_round() {
  if constexpr (target<T>::precision < 64)
    return true;
  else
    return __builtin_expect(x87_full_precision(), 1);
}

// The significant digits and the decimal exponent of their last one.
struct significant_digits {
  digit_string digits;
  int64_t exponent;  // value = digits x 10^exponent
};

NCV_ALWAYS_INLINE significant_digits significant(const decimal_number& n) {
  const char* a = n.integer;
  size_t na = n.integer_count;
  const char* b = n.fraction;
  size_t nb = n.fraction_count;
  while (na != 0 && *a == '0') ++a, --na;
  if (na == 0)
    while (nb != 0 && *b == '0') ++b, --nb;
  return {{a, na, b, nb}, n.exponent - int64_t(n.fraction_count)};
}

// A 192-bit unsigned integer, most significant word first.
struct u192 {
  uint64_t w2, w1, w0;
};

NCV_ALWAYS_INLINE u192 add(u192 a, u192 b) {
  u128 low = u128(a.w0) + b.w0;
  u128 mid = u128(a.w1) + b.w1 + uint64_t(low >> 64);
  return {a.w2 + b.w2 + uint64_t(mid >> 64), uint64_t(mid), uint64_t(low)};
}

NCV_ALWAYS_INLINE u192 sub(u192 a, u192 b) {
  u128 low = u128(a.w0) - b.w0;
  u128 mid = u128(a.w1) - b.w1 - uint64_t(low >> 127);
  return {a.w2 - b.w2 - uint64_t(mid >> 127), uint64_t(mid), uint64_t(low)};
}

// a >> r for 64 <= r <= 191: at most 128 bits.
NCV_ALWAYS_INLINE u128 shift_right(u192 a, int r) {
  u128 top = u128(a.w2) << 64 | a.w1;
  return top >> (r - 64);
}

NCV_ALWAYS_INLINE bool low_bits_zero(u192 a, int r) {
  if (a.w0 != 0) return false;
  u128 top = u128(a.w2) << 64 | a.w1;
  return (top & ((u128(1) << (r - 64)) - 1)) == 0;
}

// 64 x 128 -> 192 bits.
NCV_ALWAYS_INLINE u192 multiply(uint64_t v, u128 t) {
  u128 high = u128(v) * uint64_t(t >> 64), low = u128(v) * uint64_t(t);
  u128 mid = u128(uint64_t(high)) + uint64_t(low >> 64);
  return {uint64_t(high >> 64) + uint64_t(mid >> 64), uint64_t(mid), uint64_t(low)};
}

// The value lies in [low, high] (in units of 2^scale); half a unit in the last place
// of the binade of low's product is 2^half_unit of those units, 126 <= half_unit <= 191.
struct located_value {
  u192 low, high;
  int64_t scale;
  int half_unit;
};

template <class T>
T decimal_fallback(const significant_digits& s, const located_value& v, direction d, bool negative,
                   bool& range_error);

template <class T>
NCV_ALWAYS_INLINE T tiny_value(direction d, bool negative, bool& range_error) {
  return round_magnitude<T>(d, negative, u128(1) << 127, true, int64_t(-1) << 40, range_error);
}

template <class T>
NCV_ALWAYS_INLINE T huge_value(direction d, bool negative, bool& range_error) {
  return round_magnitude<T>(d, negative, u128(1) << 127, false, int64_t(1) << 40, range_error);
}

// The value of eight ASCII digits at p, the first the most significant: pairs, then
// quadruples, then the whole, each step one multiplication on all lanes at once.
NCV_ALWAYS_INLINE uint64_t eight_digits(const char* p) {
  uint64_t v;
  __builtin_memcpy(&v, p, 8);
  v -= 0x3030303030303030;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;     // 16-bit lanes: 10 x first + second
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;   // 32-bit lanes: 100 x pair + pair
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
}

// w x 10^n + the n digits at p (n <= 19 - digits already in w).
NCV_ALWAYS_INLINE uint64_t append_digits(uint64_t w, const char* p, size_t n) {
  for (; n >= 8; n -= 8, p += 8) w = w * 100000000 + eight_digits(p);
  for (; n != 0; --n, ++p) w = w * 10 + unsigned(*p - '0');
  return w;
}

// float and double from at most 19 digits w (and whether digits beyond them are
// non-zero): the product of w << z with the 128-bit power T, in two steps. With
// x = (w << z) x T_high, the value is x + (w << z) x (T_low + e) / 2^64 in units of
// 2^(k - 63 - z): within [x, x + 2^64). Only when that interval meets a boundary of the
// direction (a 2^-10 chance for double, 2^-39 for float) does the second product
// narrow it to [x', x' + 2), x' = x + floor((w << z) x T_low / 2^64). The digits after
// w add less than ((T_high + 1) << z). Boundaries, as on the wide roads: multiples of
// 2^(rb + 1) of the normalised x, moved by half to nearest. false: undecided here,
// also outside the normal range.
// The n digits of s from index from (n <= 19) as an integer, eight at a time in each run.
NCV_ALWAYS_INLINE uint64_t gather_digits(const digit_string& s, size_t from, size_t n) {
  uint64_t v = 0;
  if (from < s.first_count) {
    size_t k = s.first_count - from < n ? s.first_count - from : n;
    v = append_digits(0, s.first + from, k);
    from += k;
    n -= k;
  }
  return n ? append_digits(v, s.second + (from - s.first_count), n) : v;
}

template <class T>
NCV_ALWAYS_INLINE bool narrow_significand(uint64_t w, int64_t q, bool truncated, direction d, bool negative, T& result,
                                          bool& range_error) {
  using tr = target<T>;
  // Boundaries: multiples of 2^spacing of the normalised x, spacing >= 75, so that the
  // test reads the upper word h of x alone: the interval's ends lie within h and
  // h + 2 (first product), h + 1 (second) of it, and a low end with bits below the
  // spacing in h is not itself a boundary.
  constexpr int spacing = 128 - tr::precision;
  constexpr uint64_t below = (uint64_t(1) << (spacing - 64)) - 1;
  const uint64_t bias = uint64_t(d == to_nearest) << (spacing - 65);
  const uint64_t* t = __exact_parse_pow10_tbl[q - pow10_128_min];
  const int z = __builtin_clzll(w);
  const uint64_t wn = w << z;
  u128 x = u128(wn) * t[0];
  uint64_t reach = 2;
  if (truncated) {
    // the digits after w add less than (T_high + 1) << z to x: at most 2^(64 + z) more
    reach = (uint64_t(1) << z) + 3;
  }
  for (int step = 0;; ++step) {
    // the upper word of x normalised (x >= 2^126: at most one shift), without a
    // general 128-bit shift nor a branch
    const uint64_t x1 = uint64_t(x >> 64), x0 = uint64_t(x);
    const int up = int(1 - (x1 >> 63));
    const uint64_t top = x1 << up | (x0 >> 63 & uint64_t(up));
    const uint64_t h = top + bias;
    const uint64_t hr = h + (reach << up);
    if (hr > h && (h >> (spacing - 64)) == (hr >> (spacing - 64)) && (h & below) != 0) {
      const int64_t binade = int64_t(binary_exponent_of_pow10(int(q))) + 64 - z - up;
      if (binade < tr::min_exponent || binade > tr::max_exponent) return false;
      result = round_inexact_normal<T>(d, negative, top, binade, range_error);
      return true;
    }
    if (step == 1) return false;
    x += (u128(wn) * t[1]) >> 64;
    reach = truncated ? (uint64_t(1) << z) + 2 : 1;
  }
}

// The first step of narrow_significand for at most 19 digits and nothing after them,
// where it decides and the result is a normal value: the same test and the same
// result, in fewer steps (the short road's most common case; false sends the number
// to narrow_significand, which takes it from the start).
// - The test: with r = h mod 2^s (s = spacing - 64) and R = reach << up (2 or 4, far
//   below 2^s), narrow_significand's (h + R does not wrap, h and h + R in one multiple
//   of 2^s, r != 0) holds exactly when r - 1 < 2^s - 1 - R in unsigned arithmetic: r = 0
//   wraps to 2^64 - 1; else it says r + R < 2^s, which is the second condition when
//   h + R does not wrap, and fails when it does (h >= 2^64 - R puts r at 2^s - R or
//   more).
// - The rounding: round_inexact_normal's m + up (at most 2^p) added to the field
//   below: a carry into 2^p adds one to the field and leaves the fraction zero, which
//   is its carried result; a carry out of the largest binade reaches the infinity
//   pattern, which is left to narrow_significand (overflow, ERANGE and the flags).
template <class T>
NCV_ALWAYS_INLINE bool narrow_first_step(uint64_t w, int64_t q, direction d, bool negative, T& result) {
  using tr = target<T>;
  using bits = typename tr::bits;
  constexpr int p = tr::precision;
  constexpr int spacing = 128 - p;
  constexpr uint64_t below = (uint64_t(1) << (spacing - 64)) - 1;
  const uint64_t* t = __exact_parse_pow10_tbl[q - pow10_128_min];
  const int z = __builtin_clzll(w);
  const u128 x = u128(w << z) * t[0];
  const uint64_t x1 = uint64_t(x >> 64), x0 = uint64_t(x);
  const uint64_t up = ~x1 >> 63;  // 1 when the product's top bit is clear
  const uint64_t top = x1 << up | (x0 >> 63 & up);
  const uint64_t h = top + (uint64_t(d == to_nearest) << (spacing - 65));
  const int64_t binade = int64_t(binary_exponent_of_pow10(int(q))) + 64 - z - int64_t(up);
  if (!(((h & below) - 1) < below - (uint64_t(2) << up) &&
        uint64_t(binade - tr::min_exponent) <= uint64_t(tr::max_exponent - tr::min_exponent)))
    return false;
  const uint64_t m = top >> (64 - p);
  const uint64_t inc = d == to_nearest ? (top >> (63 - p)) & 1 : d == upward ? !negative : d == downward && negative;
  const uint64_t b = (m + inc) + (uint64_t(binade - tr::min_exponent) << tr::layout::fraction_bits);
  if (b >= tr::layout::infinity) return false;
  result = bit_cast<T>(bits(b | (negative ? tr::layout::sign_mask : 0)));
  return true;
}

// 128 x 128 -> the upper 128 bits of the product and whether the lower 128 are zero.
NCV_ALWAYS_INLINE u128 multiply_high(u128 a, u128 b, bool& low_zero) {
  uint64_t a1 = uint64_t(a >> 64), a0 = uint64_t(a), b1 = uint64_t(b >> 64), b0 = uint64_t(b);
  u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
  u128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);  // below 3 x 2^64
  low_zero = uint64_t(p00) == 0 && uint64_t(mid) == 0;
  return p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
}

// Long double from more than 19 digits: its 64 bits need more of them than one word
// holds. The leading 38 digits W (below 10^38 < 2^127) times the 96-bit power give the
// value within (x - margin, x + margin) in units of the last bit of x, the product's
// leading 128 bits: the table's error 2^31 x W < 2^158 of the 256-bit product, 2^31
// (2^32 once normalised) of x, and below one more for the dropped bits; the digits
// after the 38th add less than N / 2^(128 - z) + 1. The boundary test is that of the
// one-word road. false: undecided here (also outside the normal range).
template <class T>
NCV_ALWAYS_INLINE bool wide_significand(const significant_digits& s, uint64_t w, direction d, bool negative, T& result,
                                        bool& range_error) {
  using tr = target<T>;
  const size_t count = s.digits.size();
  const size_t taken = count < 38 ? count : 38;
  static constexpr uint64_t pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                                       10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                       1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000,
                                       10000000000000000000u};
  const u128 wide = u128(w) * pow10[taken - 19] + gather_digits(s.digits, 19, taken - 19);
  const int64_t q = s.exponent + int64_t(count - taken);
  if (q < long_double_table_min) return false;
  const bool truncated = count > taken && s.digits.non_zero_from(taken);
  const uint32_t* entry = __string_to_long_double_tbl[q - long_double_table_min];
  const u128 n = u128(uint64_t(entry[0]) << 32 | entry[1]) << 64 | u128(entry[2]) << 32;
  const int z = wide >> 64 ? __builtin_clzll(uint64_t(wide >> 64)) : 64 + __builtin_clzll(uint64_t(wide));  // 1 to 64
  bool low_zero;
  u128 x = multiply_high(wide << z, n, low_zero);
  const int up = int(1 - (x >> 127));
  x <<= up;  // the bit shifted in is below the margin
  const int64_t binade = int64_t(binary_exponent_of_pow10_wide(int(q))) - 127 - z + 255 - up;
  if (binade < tr::min_exponent || binade > tr::max_exponent) return false;
  constexpr int rb = 127 - tr::precision;
  const bool exact_power = q >= 0 && q <= 41;
  const u128 margin = exact_power ? 2 : (u128(1) << 32) + 2;
  const u128 bias = u128(d == to_nearest) << rb;
  const u128 lo = x - margin + bias;
  const u128 hi = x + margin + bias + (truncated ? (n >> (128 - z - up)) + 1 : 0);
  if (hi < x || (lo >> (rb + 1)) != (hi >> (rb + 1)) || (lo & ((u128(1) << (rb + 1)) - 1)) == 0) return false;
  result = round_magnitude<T>(d, negative, x, true, binade, range_error);
  (void)low_zero;
  return true;
}

// Every road, for every number: the out-of-line body of the conversions
// (decimal_to_binary below first tries the short road inline).
template <class T, class Direction = caller_direction>
NCV_ALWAYS_INLINE T decimal_to_binary_all(const decimal_number& number, bool& range_error) {
  using lim = decimal_limits<T>;
  using tr = target<T>;
  const bool negative = number.negative;
  const significant_digits s = significant(number);
  const size_t count = s.digits.size();
  if (count == 0) return tr::make(negative, 0, 0);

  // The leading 19 digits w, and whether a non-zero digit follows them.
  const size_t taken = count < 19 ? count : 19;
  const uint64_t w = gather_digits(s.digits, 0, taken);
  const int64_t q = s.exponent + int64_t(count - taken);  // value = (w + rest) x 10^q
  const direction d = Direction::get();
  const int64_t lead = q + int64_t(taken) - 1;  // 10^lead <= value < 10^(lead + 1)
  if (__builtin_expect(lead > lim::max_log10, 0)) return huge_value<T>(d, negative, range_error);
  if (__builtin_expect(lead < lim::min_log10, 0)) return tiny_value<T>(d, negative, range_error);
  if constexpr (tr::precision == 64) {
    T result;
    if (count > 19 && wide_significand<T>(s, w, d, negative, result, range_error)) return result;
  }
  const bool truncated = count > taken && s.digits.non_zero_from(taken);

  if (Direction::sse_operands && !truncated && w <= lim::max_exact_significand && q >= -lim::max_exact_power &&
      q <= lim::max_exact_power && exact_operands_round<T>()) {
    T x = T(w);
    if (negative) x = -x;
    return q >= 0 ? x * lim::powers[q] : x / lim::powers[-q];
  }

  // 10^q = (N + e) x 2^(k - 127), |e| <= 2^31 (the table's 96-bit entry, nearest, placed
  // in the upper bits of 128; exact for 0 <= q <= 41). With w normalised to bit 63 by a
  // shift z: value = (P + E) x 2^(k - 127 - z), P = (w << z) x N, |E| <= 2^95.
  if constexpr (tr::precision <= 53) {
    // lead within [min_log10, max_log10] puts q within the table
    T result;
    if (__builtin_expect(narrow_significand<T>(w, q, truncated, d, negative, result, range_error), 1)) return result;
  }

  const uint32_t* entry = __string_to_long_double_tbl[q - long_double_table_min];
  const u128 n = u128(uint64_t(entry[0]) << 32 | entry[1]) << 64 | u128(entry[2]) << 32;
  const int z = __builtin_clzll(w);
  const u192 p = multiply(w << z, n);
  const int k = binary_exponent_of_pow10_wide(int(q));
  const int64_t scale = int64_t(k) - 127 - z;
  const int top = p.w2 >> 63 ? 191 : 190;  // P's leading bit
  const int64_t binade = scale + top;
  const bool exact_power = q >= 0 && q <= 41;
  // x: P's leading 128 bits. P is the value, or the value lies within 2^95 of it; in
  // units of x's last bit the value lies within (x - margin, x + margin).
  const int up = 191 - top;
  const u128 x = (u128(p.w2) << 64 | p.w1) << up | (up ? p.w0 >> 63 : 0);
  if (exact_power && !truncated) return round_magnitude<T>(d, negative, x, (p.w0 << up) != 0, binade, range_error);
  const u192 ph = truncated ? add(p, multiply(uint64_t(1) << z, n)) : p;  // w + 1 adds N << z
  if (__builtin_expect(binade >= tr::min_exponent && binade <= tr::max_exponent && (ph.w2 >> 63) == (p.w2 >> 63), 1)) {
    // A normal binade, [low, high] within it: the boundaries of the direction are the
    // multiples of 2^(rb + 1) in x's units (to nearest: moved by half, to the
    // midpoints). Both ends in one interval between boundaries, low not on one: the
    // leading bits of P round as the value's. The same boundaries decide overflow.
    constexpr int rb = 127 - tr::precision;
    const u128 margin = exact_power ? 1 : (u128(1) << 32) + 1;
    const u128 xh = (u128(ph.w2) << 64 | ph.w1) << up | (up ? ph.w0 >> 63 : 0);
    const u128 bias = u128(d == to_nearest) << rb;
    const u128 lo = x - margin + bias, hi = xh + margin + bias;
    if (__builtin_expect((lo >> (rb + 1)) == (hi >> (rb + 1)) && (lo & ((u128(1) << (rb + 1)) - 1)) != 0, 1))
      return round_magnitude<T>(d, negative, x, true, binade, range_error);
  }
  const u192 error = {0, exact_power ? 0 : uint64_t(1) << 31, 0};
  located_value v;
  v.low = sub(p, error);
  v.high = add(ph, error);
  v.scale = scale;
  // Half a unit in the last place of P's binade, in units of 2^scale. Beyond bit 191
  // the value, below 2^(scale + 192), lies below half the smallest subnormal.
  const int64_t half = binade >= tr::min_exponent ? binade - tr::precision : tr::min_exponent - tr::precision;
  if (half - scale > 191) return tiny_value<T>(d, negative, range_error);
  const int r = int(half - scale);
  v.half_unit = r;
  // With [low, high] inside P's binade, the boundaries of a normal result are the odd
  // multiples of 2^r (to nearest: the midpoints) or the even ones (the representable
  // values); those also decide overflow. Counting halves from 2^r below the first
  // boundary, low and high fall in the same interval between boundaries exactly when
  // their counts halve alike, low not on a boundary itself. Below the smallest normal,
  // exactness decides ERANGE, and tininess the point half a unit of the full precision
  // below the smallest normal: there every multiple of 2^(r - 1) is a boundary.
  bool decided;
  const bool one_binade = (v.low.w2 >> (top - 128)) == 1 && (v.high.w2 >> (top - 128)) == 1;
  if (__builtin_expect(binade >= tr::min_exponent, 1)) {
    const u128 c_low = shift_right(v.low, r) + (d == to_nearest);
    const u128 c_high = shift_right(v.high, r) + (d == to_nearest);
    decided = one_binade && c_low >> 1 == c_high >> 1 && ((c_low & 1) || !low_bits_zero(v.low, r));
  } else {
    decided = one_binade && shift_right(v.low, r - 1) == shift_right(v.high, r - 1) && !low_bits_zero(v.low, r - 1);
  }
  if (__builtin_expect(decided, 1)) return round_magnitude<T>(d, negative, x, true, binade, range_error);
  return decimal_fallback<T>(s, v, d, negative, range_error);
}

template <class T>
T decimal_to_binary_rest(const decimal_number& number, bool& range_error);

// The short road, inline: at most 19 digits in all (leading zeros included), so no
// digit is cut and no zero need be skipped, and for float and double a power within
// the 128-bit table; the exact-operand and the one-word roads as in
// decimal_to_binary_all, which takes everything else (out of line).
//
// decimal_to_binary_short is that road for a reader that accumulates the digits while
// it scans them: w = the digits of the number as an integer and q = its exponent minus
// its count of fraction digits, for at most 19 digits in all. number_of() gives the
// decimal_number for the out-of-line roads only, so that a reader keeps its parts in
// registers on the inline ones. rounding() gives the caller's direction as
// target<T>::current() reads it (a reader of many numbers reads it once); it is asked
// only on the roads that round in integers.
template <class T, class Number, class Rounding>
NCV_ALWAYS_INLINE T decimal_to_binary_short(bool negative, uint64_t w, int64_t q, Number number_of, bool& range_error,
                                            Rounding rounding) {
  using lim = decimal_limits<T>;
  using tr = target<T>;
  if (w != 0 && w <= lim::max_exact_significand && q >= -lim::max_exact_power && q <= lim::max_exact_power &&
      exact_operands_round<T>()) {
    T x = T(w);
    if (negative) x = -x;
    return q >= 0 ? x * lim::powers[q] : x / lim::powers[-q];
  }
  if constexpr (tr::precision <= 53) {
    if (w != 0 && q >= pow10_128_min && q <= pow10_128_max) {
      const direction d = rounding();
      T result;
      if (__builtin_expect(narrow_first_step<T>(w, q, d, negative, result), 1) ||
          narrow_significand<T>(w, q, false, d, negative, result, range_error))
        return result;
    }
  }
  return decimal_to_binary_rest<T>(number_of(), range_error);
}

template <class T>
NCV_ALWAYS_INLINE T decimal_to_binary(const decimal_number& number, bool& range_error) {
  if (__builtin_expect(number.integer_count + number.fraction_count <= 19, 1)) {
    const uint64_t w =
        append_digits(append_digits(0, number.integer, number.integer_count), number.fraction, number.fraction_count);
    return decimal_to_binary_short<T>(number.negative, w, number.exponent - int64_t(number.fraction_count),
                                      [&] { return number; }, range_error, [] { return target<T>::current(); });
  }
  return decimal_to_binary_rest<T>(number, range_error);
}

}  // namespace ncv::exact

#endif
