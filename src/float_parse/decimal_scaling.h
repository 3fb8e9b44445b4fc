/* SPDX-License-Identifier: MIT */
// The decimal scaling steps: a decimal significand times a normalised power of ten
// from a table, as a scaled binary value for the final rounding.
#ifndef NCV_FLOAT_PARSE_DECIMAL_SCALING_H
#define NCV_FLOAT_PARSE_DECIMAL_SCALING_H

#include "float_parse/float_parse_tables.h"
#include "float_parse/final_rounding.h"

// sign x v x 10^e for a decimal significand v of at most 19 digits: the 128 leading
// bits of the product with the 96-bit table entry, rounded once by the x87 unit. Zero
// for v = 0 (errno untouched); for e outside the table, ERANGE and zero (e < 0) or
// infinity.
extern "C" NCV_HIDDEN long double decimal2ld(int sign, uint64_t v, int e);

namespace ncv {

struct uint128 {
  uint64_t high, low;
};

// floor(v x t / 2^32) for the 96-bit t = words[0] x 2^64 + words[1] x 2^32 + words[2]:
// the upper 128 bits of the 160-bit product, from six 32 x 32-bit products. A column
// sum adds at most four 32-bit halves to the carry of the column below (at most 4),
// so it stays below 2^35. The lowest 32 bits are dropped without a sticky bit.
NCV_ALWAYS_INLINE uint128 product_96(uint64_t v, const uint32_t* words) {
  uint64_t v0 = uint32_t(v), v1 = v >> 32;
  uint64_t t0 = words[2], t1 = words[1], t2 = words[0];
  uint64_t p00 = v0 * t0, p01 = v0 * t1, p02 = v0 * t2;
  uint64_t p10 = v1 * t0, p11 = v1 * t1, p12 = v1 * t2;
  constexpr uint64_t low32 = 0xFFFFFFFF;
  uint64_t c = (p00 >> 32) + (p01 & low32) + (p10 & low32);
  uint64_t w1 = c & low32;
  c = (c >> 32) + (p01 >> 32) + (p10 >> 32) + (p02 & low32) + (p11 & low32);
  uint64_t w2 = c & low32;
  c = (c >> 32) + (p02 >> 32) + (p11 >> 32) + (p12 & low32);
  uint64_t w3 = c & low32;
  uint64_t w4 = (c >> 32) + (p12 >> 32);  // below 2^32: the product is below 2^160
  return {w4 << 32 | w3, w2 << 32 | w1};
}

// decimal2ld without its final routine where that routine's work is an exact scaling:
// for E0 = k(e) + 1 - s in [x87_inline_min, x87_inline_max], the normalised exponent E
// (E0, or E0 - 1 when the product's top bit is clear) lies in the normal range below
// the overflow boundary (-16445 <= E < 16320). There the routine rounds S + L / 2^64 to
// 64 bits with the x87 adder and moves the sum's exponent field by E, which is the
// exact product by 2^E of a normal value. Rounding is scale-invariant in the normal
// range, so the unnormalised product P = high + low / 2^64 (in [2^62, 2^64)) rounded
// once, scaled by 2^-64 beforehand and by 2^(E0 + 64) after, gives the same bits and
// the same flags: the scalings and the integer loads are exact, the addition is the
// one rounding. 2^(E0 + 64) has the exponent field E0 + 16447, from 3 to 32766.
// Everything else (zero, exponents outside the table, results near the ends of the
// range) goes through decimal2ld.
inline constexpr int x87_inline_min = -16444, x87_inline_max = 16319;

NCV_ALWAYS_INLINE long double decimal_to_x87(int sign, uint64_t v, int e) {
  if (v != 0 && e >= long_double_table_min && e <= long_double_table_max) {
    int s = __builtin_clzll(v);
    int e0 = binary_exponent_of_pow10_wide(e) + 1 - s;
    if (e0 >= x87_inline_min && e0 <= x87_inline_max) {
      long double scale = make_x87(unsigned(e0 + 64 + x87_bias), integer_bit);
      uint128 p = product_96(v << s, __string_to_long_double_tbl[e - long_double_table_min]);
      long double high = (long double)p.high * 0x1p-64L, low = (long double)p.low * 0x1p-128L;
      if (sign & 1) {
        high = -high;
        low = -low;
      }
      return (high + low) * scale;
    }
  }
  return decimal2ld(sign, v, e);
}

// 10^i for 0 <= i <= 18.
inline constexpr uint64_t exact_powers_of_ten[19] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
    1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
    100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull};

constexpr bool powers_of_ten_hold(const uint64_t* p, int n) {
  uint64_t x = 1;
  for (int i = 0; i < n; ++i, x *= 10)
    if (p[i] != x) return false;
  return true;
}
static_assert(powers_of_ten_hold(exact_powers_of_ten, 19));

// The integer v x 10^a when 0 <= a <= max_a (max_a <= 18) and it is below 2^63.
NCV_ALWAYS_INLINE bool exact_integer(uint64_t v, int a, int max_a, int64_t& x) {
  uint64_t p;
  if (unsigned(a) > unsigned(max_a) || __builtin_mul_overflow(v, exact_powers_of_ten[a], &p) || p >> 63)
    return false;
  x = int64_t(p);
  return true;
}

// sign x v x 10^a for 0 < v < 10^9, float_table_min <= a <= float_table_max. The
// product with the 32-bit entry is exact (below 2^62); v is not normalised first.
NCV_ALWAYS_INLINE float scale_to_float(int sign, uint32_t v, int a) {
  uint64_t p = uint64_t(v) * __string_to_float_tbl[a - float_table_min];
  int n = __builtin_clzll(p);
  return rounding::round_inline<rounding::float_format>(sign, binary_exponent_of_pow10(a) - 31 - n, p << n, 0);
}

// sign x v x 10^a for 0 < v < 10^19, double_table_min <= a <= double_table_max. The
// high word leaves out the low cross product and halves the other two before adding
// them, so it may fall short of the exact upper 64 bits by up to two units; the low
// word is the exact lower half, and stays as it is when the high word is normalised.
//
// When the normalised v has a zero low half (v < 2^32 before normalising) the high word
// is exact: with vl = 0 it is th x vh + floor(floor(vh x tl / 2) / 2^31), that is
// th x vh + floor(vh x tl / 2^32), the upper half of vh x 2^32 x (th x 2^32 + tl). One
// 64 x 64-bit product then gives both words.
NCV_ALWAYS_INLINE double scale_to_double(int sign, uint64_t v, int a) {
  int s = __builtin_clzll(v);
  v <<= s;
  uint64_t t = __string_to_double_tbl[a - double_table_min];
  unsigned __int128 product = (unsigned __int128)v * t;
  uint64_t h = uint64_t(product >> 64), l = uint64_t(product);
  uint64_t vh = v >> 32, vl = uint32_t(v), th = t >> 32, tl = uint32_t(t);
  // The exact high word is at least 2^62 (both factors are at least 2^63); the
  // four-part one may fall below it by two units.
  int n = int(h >> 63) ^ 1;
  if (vl != 0) {
    h = th * vh + ((((vl * th) >> 1) + ((vh * tl) >> 1)) >> 31);
    n = __builtin_clzll(h);
  }
  return rounding::round_inline<rounding::double_format>(sign, binary_exponent_of_pow10(a) + 1 - s - n, h << n, l);
}

}  // namespace ncv

#endif
