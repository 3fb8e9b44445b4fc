// SPDX-License-Identifier: MIT
// The wide road (wide_format.h).
//
// Method. A finite nonzero |x| = m * 2^(e - 63), 2^63 <= m < 2^64, e = floor(log2 |x|),
// -16445 <= e <= 16383 (every double, every canonical x87 long double). With
// k0 = floor(e log10 2) and s = 17 - k0 = 28 h + l (0 <= l < 28), the road forms
//   V = |x| 10^s, 10^17 <= V < 2 10^18,
// as T = I1 + Fr: I1 a 64-bit integer, Fr a 192-bit fraction, from the exact product
// (m 5^l, normalised) * B(h) of 128 by 128 bits, B(h) the rounded 10^(28 h) of
// tools/gen_wide_format_tables.py; a double's V comes from one 64 by 128-bit product with
// the binary-to-decimal core's G(k0) = 10^s instead (obligation 2). The first digit of
// x stands for 10^k, k = k0 + 1 when
// I1 has 19 digits, else k0. The n significant digits (the fixed style: n = k + p + 1)
// are then cut from I1 (n < 19), or are I1 followed by the j = n - |I1| digits of
// floor(Fr 10^j), and the rest beyond the cut is classed as zero, below a half, a half
// or above a half; one integer decision rounds in the caller's direction, read from
// the x87 control word as glibc's print reads it.
//
// Proof obligations:
// 1. 10^k0 <= |x| < 2 10^(k0 + 1): k0 = (e * 1292913987) >> 32 equals floor(e log10 2)
//    for every e of the range (checked by the generator, exact integers). Hence
//    10^17 <= V < 2 10^18 < 2^61.
// 2. The product's shift. P = (m 5^l 2^c) B(h), c the normalising shift, lies in
//    [2^254, 2^256); V (1 + d) = P 2^-t with t = 190 + c - e - l - E(h), so the road
//    keeps T = floor(P / 2^r) 2^-192 with r = t - 192; 2 <= r <= 7 (the generator checks
//    both extreme significands of every e), so T's top word is I1 and no shift is by 64.
//    For h = 0 (10^-10 <= |x| < 10^18) B(0) = 2^127 and E(0) = 0 (the generator checks
//    both): P = A 2^127 loses no bit in the shift by r, and T = V = A 2^-t is taken
//    from A by two shifts, t = 63 - e - s between 3 and 70 (static_assert below).
//    A double: P = m G(k0) lies in [2^190, 2^192), t = 190 - e - floor(log2 10^s), and
//    2 <= t - 128 <= 7 for every binade (static_assert below); all t fraction bits of P
//    are kept, and G(k0), rounded to nearest and exact for 0 <= s <= 55, meets
//    obligations 3 and 4 as B(h) does.
// 3. Error. |d| <= 2^-128 (each B(h) within half a unit of 2^127; generator), so
//    |T - V| <= V 2^-128 + 2^-192 < 2^-66: a quarter of one unit of Fr's top word.
//    After j more digits (Fr 10^j, an exact 192 by 64-bit product) the error is below
//    10^j / 4 units of the top word of the new fraction: error_units(j).
// 4. Exactness. For 0 <= s < 56 (h = 0 or 1) B(h) is exact (d = 0), and V is a
//    multiple of 2^-136 (m 5^s < 2^192, V >= 2^56), so no bit of V's fraction lies below
//    the 192 kept: T = V. Every class, ties included, is then decided exactly.
// 5. Decisions under error. Inexact, the road declines unless Fr's top word w satisfies
//    w > 1 and w < 2^64 - 2 (so I1 = floor(V) and I1's digit count is the true one), or
//    V is an integer (obligation 6; then T is set to V, exactly);
//    cutting within I1 the class is then fixed by the cut digits g alone, with
//    g = half meaning "above" (the rest Fr > 0). Cutting after j more digits with top
//    word w and error u = error_units(j): "above zero" needs w > u, "below one"
//    w < 2^64 - 1 - u, "below a half" w < 2^63 - 1 - u, "above a half" w > 2^63 + u;
//    when neither half holds, or the rest may be zero or one, the road declines. Each
//    window costs about 2u / 2^64 of the inputs: 1.5 10^(n - 18) / 2^64 in all, below
//    10^-3 at the bound n = 34 (measured by the decline-rate test).
// 6. Exact multiples. Where the bound leaves the rest too near 0 or 1 (or a half), the
//    road asks whether |x| is a multiple of 10^c (or an odd multiple of 10^c / 2), c the
//    exponent of the cut's last place, by exact integer tests on m (obligation 7), and
//    declines only when it is not: a rest within the bound of a boundary and not on it.
// 7. m 2^(e - 63) / 10^c = m' 5^-c 2^u, m' odd (m = m' 2^ctz(m)), u = e - 63 + ctz(m) - c:
//    an integer when u >= 0 and (c <= 0 or 5^c divides m'), an odd half when u = -1 and
//    the same; for c > 27, 5^c > 2^64 > m' divides no m'. A true multiple whose computed
//    digits fell just short (rest near 1) gets them one higher.
// 8. Carries. Rounding up 99..9 gives 10..0 with one more digit and the exponent one
//    higher; the general and exponential styles keep their n digits, the fixed style
//    shows the new one.
// The road's stores never pass the text's zero byte: it writes straight into a buffer
// that holds its longest text, and otherwise into a local area whose bytes it copies
// under the discipline; it never touches a byte beyond the discipline's. Its stack: the
// 192-byte area, an 80-byte digit scratch and a few words (below 470 bytes of stack
// in all with GCC 12).
#include "float_format/wide_format.h"

#include <emmintrin.h>

#include "common/exponent_logs.h"
#include "common/rounding_direction.h"
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "float_format/integer_fixed.h"

extern "C" {
NCV_HIDDEN extern const uint64_t __wide_format_pow5_tbl[28];
NCV_HIDDEN extern const uint64_t __wide_format_pow10_tbl[354][2];
NCV_HIDDEN extern const int16_t __wide_format_pow10_exponent_tbl[354];
NCV_HIDDEN extern const uint64_t __wide_format_reciprocal_tbl[19];
NCV_HIDDEN extern const uint8_t __wide_format_reciprocal_shift_tbl[19];
}

namespace ncv {
namespace {

using u128 = unsigned __int128;
constexpr int32_t split = 28;
constexpr int32_t pow10_first = -176;  // h of the tables' first entry

constexpr uint64_t pow10_u64[20] = {
    ten_to(0),  ten_to(1),  ten_to(2),  ten_to(3),  ten_to(4),  ten_to(5),  ten_to(6),
    ten_to(7),  ten_to(8),  ten_to(9),  ten_to(10), ten_to(11), ten_to(12), ten_to(13),
    ten_to(14), ten_to(15), ten_to(16), ten_to(17), ten_to(18), 10 * ten_to(18)};

// Obligation 3's bound after j further digits, in units of the top fraction word.
constexpr uint64_t error_units(int32_t j) { return pow10_u64[j] / 4 + 1; }

struct scaled {
  uint64_t i1;        // floor(T): 18 or 19 digits
  uint64_t fr[3];     // T's fraction, fr[2] the top word
  int32_t k0;         // floor(e log10 2)
  int32_t k;          // the decimal exponent of x's first digit
  int32_t i1_digits;  // 18 or 19
  bool exact;         // T = V (obligation 4)
};

NCV_ALWAYS_INLINE int clz128(u128 a) {
  uint64_t hi = uint64_t(a >> 64);
  return hi ? __builtin_clzll(hi) : 64 + __builtin_clzll(uint64_t(a));
}

NCV_ALWAYS_INLINE void count_digits(scaled& v) {
  v.i1_digits = v.i1 >= pow10_u64[18] ? 19 : 18;
  v.k = v.k0 + v.i1_digits - 18;
}

// floor(s / 28) for -4914 <= s <= 4968 (every s of a long double): the dividend made
// positive and divided by a multiplication, exact over the range (checked at compile
// time).
constexpr int32_t floor_div_split(int32_t s) { return int32_t((uint32_t(s + split * 200) * 9363u) >> 18) - 200; }

constexpr bool floor_div_split_exact() {
  for (int32_t s = -4914; s <= 4968; ++s) {
    int32_t h = s >= 0 ? s / split : -((-s + split - 1) / split);
    if (floor_div_split(s) != h) return false;
  }
  return true;
}
static_assert(floor_div_split_exact());

// floor(e log10 2) for every e of the road (obligation 1).
constexpr int32_t floor_log10_pow2_wide(int32_t e) { return int32_t((int64_t(e) * 1292913987) >> 32); }

// The shift of V = m 5^s 2^(e - 63 + s) for 0 <= s < 28 (h = 0): V = A 2^-t with
// A = m 5^s, t = 63 - e - s = 46 - e + k0. With 2^63 <= A < 2^127 and
// 10^17 <= V < 2^61 (obligation 1), 3 <= t <= 70 (checked below over every such e).
constexpr int32_t unscaled_shift(int32_t e) { return 46 - e + floor_log10_pow2_wide(e); }

constexpr bool unscaled_shifts_fit() {
  for (int32_t e = -16445; e <= 16383; ++e) {
    int32_t s = 17 - floor_log10_pow2_wide(e);
    if (s >= 0 && s < split && (unscaled_shift(e) < 3 || unscaled_shift(e) > 70)) return false;
  }
  return true;
}
static_assert(unscaled_shifts_fit());

NCV_ALWAYS_INLINE scaled scale(uint64_t m, int32_t e) {
  int32_t k0 = floor_log10_pow2_wide(e);
  int32_t s = 17 - k0;
  int32_t h = floor_div_split(s);
  int32_t l = s - split * h;
  u128 a = u128(m) * __wide_format_pow5_tbl[l];
  scaled v;
  v.k0 = k0;
  v.exact = uint32_t(s) < 2 * split;
  if (h == 0) {
    // B(0) = 2^127 and E(0) = 0 (the generator's check): the product by B(0) and the
    // shift by r keep every bit of V = A 2^-t (obligation 4), which two shifts of A
    // give at once, for 10^-10 <= |x| < 10^18
    int32_t t = unscaled_shift(e);
    u128 f = a << (128 - t);  // the fraction's t bits, at the top
    v.i1 = uint64_t(a >> t);
    v.fr[2] = uint64_t(f >> 64);
    v.fr[1] = uint64_t(f);
    v.fr[0] = 0;
    count_digits(v);
    return v;
  }
  int c = clz128(a);
  a <<= c;
  uint64_t ah = uint64_t(a >> 64), al = uint64_t(a);
  const uint64_t* b = __wide_format_pow10_tbl[h - pow10_first];
  u128 ll = u128(al) * b[1], lh = u128(al) * b[0], hl = u128(ah) * b[1], hh = u128(ah) * b[0];
  // P = p3:p2:p1:p0
  uint64_t p0 = uint64_t(ll);
  u128 mid = (ll >> 64) + uint64_t(lh) + uint64_t(hl);
  uint64_t p1 = uint64_t(mid);
  u128 upper = (mid >> 64) + (lh >> 64) + (hl >> 64) + hh;
  uint64_t p2 = uint64_t(upper), p3 = uint64_t(upper >> 64);
  int r = 190 + c - e - l - __wide_format_pow10_exponent_tbl[h - pow10_first] - 192;  // 2 to 7
  v.i1 = p3 >> r;
  v.fr[2] = (p3 << (64 - r)) | (p2 >> r);
  v.fr[1] = (p2 << (64 - r)) | (p1 >> r);
  v.fr[0] = (p1 << (64 - r)) | (p0 >> r);
  count_digits(v);
  return v;
}

// The same for a double, from the core's table of G(k0) = 10^s, rounded to nearest
// within half a unit of 2^127 (so obligation 3's bound holds) and exact for
// 0 <= s <= 55 (obligation 4): P = m G(k0) has 192 bits, V (1 + d) = P 2^-t with
// t = 190 - e - floor(log2 10^s), and every one of P's t fraction bits is kept.
constexpr int32_t binary64_shift(int32_t e) { return 190 - e - floor_log2_pow10(17 - floor_log10_pow2(e)) - 128; }

constexpr bool binary64_shifts_fit() {
  for (int32_t e = min_log10_pow2_arg; e <= max_log10_pow2_arg; ++e)
    if (binary64_shift(e) < 2 || binary64_shift(e) > 7) return false;
  return true;
}
static_assert(binary64_shifts_fit(), "2 <= t - 128 <= 7 for every double binade");

NCV_ALWAYS_INLINE scaled scale_binary64(uint64_t m, int32_t e) {
  int32_t k0 = floor_log10_pow2(e);
  uint64_t gh = __binary64_to_string_binary64_c_hi_tbl[k0 + 324], gl = __binary64_to_string_binary64_c_lo_tbl[k0 + 324];
  u128 lo = u128(m) * gl, hi = u128(m) * gh;
  u128 mid = (lo >> 64) + uint64_t(hi);
  uint64_t p0 = uint64_t(lo), p1 = uint64_t(mid), p2 = uint64_t(hi >> 64) + uint64_t(mid >> 64);
  int r = binary64_shift(e);
  scaled v;
  v.i1 = p2 >> r;
  v.fr[2] = (p2 << (64 - r)) | (p1 >> r);
  v.fr[1] = (p1 << (64 - r)) | (p0 >> r);
  v.fr[0] = p0 << (64 - r);
  v.k0 = k0;
  v.exact = uint32_t(17 - k0) < 2 * split;
  count_digits(v);
  return v;
}

// Where |x| = m 2^(e - 63) stands to the multiples of 10^c, exactly (obligation 7).
enum class multiple { whole, half, neither };

__attribute__((noinline)) multiple multiple_of_pow10(uint64_t m, int32_t e, int32_t c) {
  int t = 63 - __builtin_clzll(m & (0 - m));  // ctz by bsr: tzcnt is no baseline instruction
  uint64_t odd = m >> t;
  int32_t twos = e - 63 + t - c;  // |x| / 10^c = odd 5^-c 2^twos
  if (c > 0 && (c > 27 || odd % __wide_format_pow5_tbl[c] != 0)) return multiple::neither;
  return twos >= 0 ? multiple::whole : twos == -1 ? multiple::half : multiple::neither;
}

// Obligation 5's first test, with obligation 7 for the integers V: false when the road
// declines. A V that is an integer becomes exact.
NCV_ALWAYS_INLINE bool settle(scaled& v, uint64_t m, int32_t e) {
  constexpr uint64_t top = ~uint64_t(0);
  if (v.exact || __builtin_expect(v.fr[2] > 1 && v.fr[2] < top - 1, 1)) return true;
  if (multiple_of_pow10(m, e, v.k0 - 17) != multiple::whole) return false;
  v.i1 += v.fr[2] >> 63;
  v.fr[0] = v.fr[1] = v.fr[2] = 0;
  v.exact = true;
  count_digits(v);
  return true;
}

enum class rest { zero, below, half, above, unknown };

// Away from zero: to nearest above a half or at a half after an odd digit; upward for a
// positive value and downward for a negative one whenever anything is discarded (the
// direction 2 - negative); never toward zero. Selects, not a switch.
NCV_ALWAYS_INLINE bool rounds_up(rest r, bool odd, bool negative, direction d) {
  bool nearest_up = r == rest::above || (r == rest::half && odd);
  bool directed_up = r != rest::zero && unsigned(d) == 2u - unsigned(negative);
  return d == to_nearest ? nearest_up : directed_up;
}

// The class of a 192-bit fraction known exactly.
NCV_ALWAYS_INLINE rest exact_rest(const uint64_t* f) {
  constexpr uint64_t half = uint64_t(1) << 63;
  if ((f[0] | f[1]) == 0) {
    if (f[2] == 0) return rest::zero;
    if (f[2] == half) return rest::half;
  }
  return f[2] < half ? rest::below : rest::above;
}

// The class of a fraction with top word w, known to within error_units(j) (obligation 5).
NCV_ALWAYS_INLINE rest approximate_rest(uint64_t w, int32_t j) {
  constexpr uint64_t half = uint64_t(1) << 63;
  uint64_t u = error_units(j);
  if (w <= u || w >= ~uint64_t(0) - u) return rest::unknown;
  if (w < half - 1 - u) return rest::below;
  if (w > half + u) return rest::above;
  return rest::unknown;
}

// The rounded digits: `count` digits (the top part `high` of high_digits digits and,
// when low_digits > 0, `low` of low_digits digits) or, after a carry into a new digit,
// 1 and count - 1 zeros; x the decimal exponent of the first digit. zero: the value
// rounded to 0 (the fixed style only).
struct rounded {
  uint64_t high, low;
  int32_t high_digits, low_digits;
  int32_t x;
  bool carry, zero;
};

// x (scaled as v) rounded to n significant digits, n <= wide_max_digits (n <= 0: to a
// unit of 10^(k - n + 1), the fixed style's last place); false when the road declines.
// early: dir is the caller's direction, read at the start; else it is read here.
NCV_ALWAYS_INLINE bool round_digits(const scaled& v, uint64_t m, int32_t e, int32_t n, bool negative,
                                    bool early, direction dir, rounded& out) {
  out.x = v.k;
  out.carry = false;
  out.zero = false;
  rest r;
  bool odd;
  if (n >= v.i1_digits) {
    int32_t j = n - v.i1_digits;
    uint64_t low = 0;
    uint64_t f[3] = {v.fr[0], v.fr[1], v.fr[2]};
    if (j > 0) {
      uint64_t t = pow10_u64[j];
      u128 x0 = u128(f[0]) * t, x1 = u128(f[1]) * t + uint64_t(x0 >> 64), x2 = u128(f[2]) * t + uint64_t(x1 >> 64);
      f[0] = uint64_t(x0);
      f[1] = uint64_t(x1);
      f[2] = uint64_t(x2);
      low = uint64_t(x2 >> 64);
    }
    r = v.exact ? exact_rest(f) : approximate_rest(f[2], j);
    bool below_whole = false;  // the digits are one short of an exact multiple
    if (__builtin_expect(r == rest::unknown, 0)) {
      multiple at_cut = multiple_of_pow10(m, e, v.k - n + 1);
      if (at_cut == multiple::neither) return false;
      r = at_cut == multiple::whole ? rest::zero : rest::half;
      below_whole = at_cut == multiple::whole && f[2] >> 63;
    }
    odd = ((j > 0 ? low : v.i1) & 1) != 0;
    out.high = v.i1;
    out.high_digits = v.i1_digits;
    out.low = low;
    out.low_digits = j;
    if (below_whole || rounds_up(r, odd, negative, early ? dir : x87_direction())) {
      if (j > 0 && ++out.low == pow10_u64[j]) {
        out.low = 0;
        ++out.high;
      } else if (j == 0) {
        ++out.high;
      }
      out.carry = out.high == pow10_u64[v.i1_digits];
    }
    return true;
  }
  // The cut lies within I1: h digits kept, g below them.
  uint64_t h = 0, g = v.i1;
  int32_t d = v.i1_digits;
  if (n > 0) {
    d -= n;
    // I1 / 10^d by its reciprocal (exact for I1 < 2^61; the generator's proof): a
    // division instruction would be the longest step of the road
    h = uint64_t((u128(v.i1) * __wide_format_reciprocal_tbl[d - 1]) >> 64) >> __wide_format_reciprocal_shift_tbl[d - 1];
    g = v.i1 - h * pow10_u64[d];
  }
  out.high_digits = n > 0 ? n : 1;
  out.low = 0;
  out.low_digits = 0;
  if (n < 0) {
    r = rest::below;  // |x| 10^(n - 1 - k) < 1/10
  } else {
    uint64_t half = pow10_u64[d] / 2;
    bool fraction_zero = v.exact && (v.fr[0] | v.fr[1] | v.fr[2]) == 0;
    r = g < half ? (g == 0 && fraction_zero ? rest::zero : rest::below)
                 : (g == half && fraction_zero ? rest::half : rest::above);
  }
  odd = (h & 1) != 0;
  if (rounds_up(r, odd, negative, early ? dir : x87_direction())) {
    ++h;
    if (n <= 0) {
      // one unit of the last place: its digit stands for 10^(k - n + 1)
      out.high = 1;
      out.x = v.k - n + 1;
      return true;
    }
    out.carry = h == pow10_u64[n];
  }
  out.high = h;
  out.zero = h == 0;
  return true;
}

// The text area: room for every text the road writes, and slack for 16-byte stores.
constexpr size_t area_size = 192;
constexpr int32_t lead_slack = 16;  // before the digits, for leading-zero stores


// 16 digits of v < 10^16 at p, leading zeros included.
NCV_ALWAYS_INLINE void put16(char* p, uint64_t v) {
  uint64_t hi = v / 100000000;
  store16(p, _mm_or_si128(sixteen_digit_bytes(uint32_t(hi), uint32_t(v - hi * 100000000)), _mm_set1_epi8('0')));
}

// The `count` digits of v < 10^count (count <= 19) ending at p + count, by the
// cheapest split of the count: 4 digits as two pairs, 8 by scalar lanes, 16 by SSE2
// lanes, and the 1 to 3 digits above 16 before the 16 are stored over their spill. The
// stores may reach up to 16 bytes before p.
NCV_ALWAYS_INLINE void put_number(char* p, uint64_t v, int32_t count) {
  char* end = p + count;
  if (count <= 4) {
    // the low part of the usual wide precisions ("%.20e": 2 or 3 digits): a third of
    // the 8-digit lanes' instructions
    uint32_t hi = uint32_t(v) / 100;
    store4(end - 4, (two_digits(hi) | two_digits(uint32_t(v) - 100 * hi) << 16) | 0x30303030);
  } else if (count <= 8) {
    store8(end - 8, eight_digits(uint32_t(v)) | ascii_zeros);
  } else if (count <= 16) {
    put16(end - 16, v);
  } else {
    uint64_t top = v / pow10_u64[16];  // below 1000
    uint32_t hundreds = hundreds_below_1000(uint32_t(top));
    uint64_t htu = (hundreds | 0x30) | (two_digits(uint32_t(top) - 100 * hundreds) | 0x3030) << 8;
    store4(end - 19, htu);  // its last byte lies under the 16 digits
    put16(end - 16, v - top * pow10_u64[16]);
  }
}

// The rounded digits as characters at d[0 .. count), count = high_digits + low_digits
// (plus one after a carry); returns count.
NCV_ALWAYS_INLINE int32_t put_rounded(char* d, const rounded& r) {
  int32_t count = r.high_digits + r.low_digits;
  if (r.carry) {
    for (int32_t i = 0; i <= count; i += 16) store16(d + i, _mm_set1_epi8('0'));
    d[0] = '1';
    return count + 1;
  }
  if (r.low_digits > 0) put_number(d + r.high_digits, r.low, r.low_digits);
  put_number(d, r.high, r.high_digits);
  return count;
}

// Exactly n zeros at p.
NCV_ALWAYS_INLINE void exact_zeros(char* p, int32_t n) {
  if (n >= 16) {
    for (int32_t i = 0; i + 16 < n; i += 16) store16(p + i, _mm_set1_epi8('0'));
    store16(p + n - 16, _mm_set1_epi8('0'));
  } else {
    put_zeros(p, n);
  }
}

// "e", the sign and at least two digits of |x| <= 4951; returns the text bytes. It may
// also store the zero byte after them. A double's exponent, -324 <= x <= 308, is a
// row of the short roads' exponent_texts (25 instructions fewer, callgrind).
NCV_ALWAYS_INLINE int32_t put_wide_exponent(char* p, int32_t x) {
  if (uint32_t(x + 324) <= 632) return put_double_exponent(p, x);
  p[0] = 'e';
  p[1] = x < 0 ? '-' : '+';
  uint32_t a = uint32_t(x < 0 ? -x : x);
  if (a < 100) {
    store2(p + 2, two_digits(a) | 0x3030);
    return 4;
  }
  uint32_t hi = a / 100;
  uint64_t digits = (two_digits(hi) | 0x3030) | (two_digits(a - 100 * hi) | 0x3030) << 16;
  if (hi < 10) {
    store4(p + 2, digits >> 8);
    return 5;
  }
  store4(p + 2, digits);
  return 6;
}

// The first digit, with decimals > 0 the point and d[1 .. decimals], then the exponent.
NCV_ALWAYS_INLINE int32_t put_scientific(char* p, const char* d, int32_t decimals, int32_t x) {
  p[0] = d[0];
  int32_t len = 1;
  if (decimals > 0) {
    p[1] = '.';
    exact_copy(p + 2, d + 1, decimals);
    len = 2 + decimals;
  }
  return len + put_wide_exponent(p + len, x);
}

NCV_ALWAYS_INLINE int32_t put_general_text(char* p, const char* d, int32_t precision, int32_t x) {
  int32_t f = precision;
  while (f > 1 && d[f - 1] == '0') --f;
  if (x < -4 || x >= precision) return put_scientific(p, d, f - 1, x);
  if (x >= 0) {
    exact_copy(p, d, x + 1);
    if (f <= x + 1) return x + 1;
    p[x + 1] = '.';
    exact_copy(p + x + 2, d + x + 1, f - x - 1);
    return f + 1;
  }
  p[0] = '0';
  p[1] = '.';
  exact_zeros(p + 2, -x - 1);
  exact_copy(p + 1 - x, d, f);
  return 1 - x + f;
}

// Fixed layout of p decimals, the digits d[0 .. x + p] standing for 10^x down.
NCV_ALWAYS_INLINE int32_t put_fixed_text(char* out, const char* d, int32_t x, int32_t p) {
  if (x >= 0) {
    exact_copy(out, d, x + 1);
    if (p == 0) return x + 1;
    out[x + 1] = '.';
    exact_copy(out + x + 2, d + x + 1, p);
    return x + 2 + p;
  }
  out[0] = '0';
  if (p == 0) return 1;
  out[1] = '.';
  exact_zeros(out + 2, -x - 1);
  exact_copy(out + 1 - x, d, x + p + 1);
  return 2 + p;
}

NCV_ALWAYS_INLINE int32_t put_zero_text(char* out, conversion c, int32_t p) {
  out[0] = '0';
  if (c == conversion::general) return 1;
  int32_t len = 1;
  if (p > 0) {
    out[1] = '.';
    exact_zeros(out + 2, p);
    len = 2 + p;
  }
  if (c == conversion::exponential) len += put_wide_exponent(out + len, 0);
  return len;
}

// The exponential layout written in place, without the digit scratch and its copy
// (whose 16-byte loads of 8-byte stores cannot be forwarded), for n >= 2 rounded digits
// without a carry into a buffer that holds the text. The digits go to out + 1 ..
// out + n; the first then moves before the point. put_number(q, v, count) stores from
// q + count - 4 (count <= 4), q + count - 8 (5 to 8), q + count - 16 (9 to 16) or
// q + count - 19 (17 to 19) on, so with q = out + 1 no store leaves the text when the
// high part alone has 7, 8, 15, 16, 18 or 19 digits, or when a low part follows the 18
// or 19 high digits (its stores start after out + 1 + 18 + 1 - 8; the high part's,
// written after them, overwrite what spilt below). The general style takes this layout only for an exponential text whose
// last digit is nonzero (no trailing zeros to drop, so no digit stored past the text).
constexpr bool high_part_in_place(int32_t count) {
  return count == 7 || count == 8 || count == 15 || count == 16 || count == 18 || count == 19;
}

template <conversion c>
NCV_ALWAYS_INLINE bool direct_scientific(bool direct, const rounded& r, int32_t p) {
  if (c == conversion::fixed || !direct || r.zero || r.carry) return false;
  if (r.low_digits == 0 && !high_part_in_place(r.high_digits)) return false;
  if (c == conversion::exponential) return true;
  return (r.x < -4 || r.x >= p) && (r.low_digits > 0 ? r.low : r.high) % 10 != 0;
}

NCV_ALWAYS_INLINE int32_t put_scientific_direct(char* out, const rounded& r) {
  int32_t n = r.high_digits + r.low_digits;
  if (r.low_digits > 0) put_number(out + 1 + r.high_digits, r.low, r.low_digits);
  put_number(out + 1, r.high, r.high_digits);
  out[0] = out[1];
  out[1] = '.';
  return 1 + n + put_wide_exponent(out + 1 + n, r.x);
}

// The longest text of the road: a sign, "0." and 64 decimals (the fixed style below 1);
// the other styles' texts are shorter (42 bytes at most: "-d." with 33 decimals and
// "e-4951").
constexpr int32_t longest_text = 3 + wide_fixed_max_decimals;
static_assert(longest_text + 1 <= int32_t(area_size));

}  // namespace

namespace {

// The road for one conversion: a specialisation per style keeps the three layouts' steps
// apart (fewer registers spilled than one body branching on the style). early: the
// rounding direction is read at the start (doubles), else where it decides.
template <discipline D, conversion c, bool early = false>
NCV_ALWAYS_INLINE int32_t format_wide(char* buf, size_t cap, int32_t precision, wide_value v) {
  int32_t p = precision < 0 ? 6 : precision;
  if (c == conversion::general && p == 0) p = 1;
  constexpr int32_t limit = c == conversion::general       ? wide_max_digits
                            : c == conversion::exponential ? wide_max_digits - 1
                                                           : wide_fixed_max_decimals;
  if (p > limit || v.kind == wide_value::other) return wide_declined;
  // Every decision first: a declined call writes nothing.
  rounded r;
  if (__builtin_expect(v.kind == wide_value::finite, 1)) {
    // The fixed style's digits from 10^k0 <= |x| on (obligation 1) exceed the bound
    // before any scaling: the same decline, the product spared ("%.10f" of 1e20..1e300).
    if (c == conversion::fixed && floor_log10_pow2_wide(v.e) + p + 1 > wide_max_digits) return wide_declined;
    // A double's direction first: the control word's store and load then overlap the
    // scaling instead of delaying the decision ("%.20e": 19.9 -> 17.0 ns). A long
    // double's stays late: fnstcw early would wait behind the caller's fstpt of the
    // argument ("%.21Lg", "%.3Lf" of 1e-10..1e10: 8% slower; bench/native_format_bench.cpp).
    const direction dir = early ? x87_direction() : to_nearest;
    scaled s = v.binary64 ? scale_binary64(v.m, v.e) : scale(v.m, v.e);
    if (!settle(s, v.m, v.e)) return wide_declined;
    int32_t n = c == conversion::general ? p : c == conversion::exponential ? p + 1 : s.k + p + 1;
    if (n > wide_max_digits) return wide_declined;
    if (!round_digits(s, v.m, v.e, n, v.negative, early, dir, r)) return wide_declined;
  }
  // Every store of the layouts lies within the text and its zero byte, so a capacity
  // that holds the longest text gets it directly; a shorter one through the area.
  char area[area_size];
  const bool direct = __builtin_expect(cap > size_t(longest_text), 1);
  char* const text = direct ? buf : area;
  char* out = text;
  out[0] = '-';
  out += v.negative;
  int32_t len;
  if (__builtin_expect(v.kind == wide_value::finite, 1) && direct_scientific<c>(direct, r, p)) {
    len = put_scientific_direct(out, r);
  } else if (__builtin_expect(v.kind == wide_value::finite, 1)) {
    char digits[64 + lead_slack];
    char* d = digits + lead_slack;
    if (r.zero) {
      len = put_zero_text(out, c, p);
    } else {
      put_rounded(d, r);
      int32_t x = r.x + r.carry;
      if constexpr (c == conversion::general)
        len = put_general_text(out, d, p, x);
      else if constexpr (c == conversion::exponential)
        len = put_scientific(out, d, p, x);
      else
        len = put_fixed_text(out, d, x, p);
    }
  } else if (v.kind == wide_value::zero) {
    len = put_zero_text(out, c, p);
  } else {
    store4(out, v.kind == wide_value::nan ? 0x006e616e : 0x00666e69);
    len = 3;
  }
  len += int32_t(v.negative);
  text[len] = '\0';
  if (!direct) copy_short<D>(buf, cap, area, len);
  return len;
}

}  // namespace

template <discipline D, conversion C>
int32_t wide_format_as(char* buf, size_t cap, int32_t precision, wide_value v) {
  return format_wide<D, C>(buf, cap, precision, v);
}

template <discipline D>
int32_t wide_format(char* buf, size_t cap, conversion c, int32_t precision, wide_value v) {
  return wide_format_inline<D>(buf, cap, c, precision, v);
}

namespace {

// The fixed style's wide road apart, so that the test in front of it sets up no frame.
template <discipline D>
__attribute__((noinline)) int32_t print_wide_fixed(char* buf, size_t cap, int32_t precision, double value) {
  int32_t r = format_wide<D, conversion::fixed, true>(buf, cap, precision, wide_value_of(value));
  return r != wide_declined ? r : delegate_print<D>(buf, cap, conversion::fixed, precision, value);
}

}  // namespace

template <discipline D, conversion C>
int32_t print_wide_as(char* buf, size_t cap, int32_t precision, double value) {
  if constexpr (C == conversion::fixed) {
    // a double from 2^52 on is an integer: its fixed text needs no scaling and no
    // rounding (the frame of the wide road spared: 20 instructions a call, callgrind)
    if (is_integer_double(bit_cast<uint64_t>(value))) return print_integer_fixed<D>(buf, cap, precision, value);
    return print_wide_fixed<D>(buf, cap, precision, value);
  } else {
    int32_t r = format_wide<D, C, true>(buf, cap, precision, wide_value_of(value));
    return r != wide_declined ? r : delegate_print<D>(buf, cap, C, precision, value);
  }
}

template <discipline D, conversion C>
int32_t print_wide_at_as(char* buf, size_t cap, int32_t precision, const long double* value) {
  int32_t r = format_wide<D, C>(buf, cap, precision, wide_value_at(value));
  return r != wide_declined ? r : delegate_print<D>(buf, cap, C, precision, *value);
}

template int32_t wide_format<discipline::copy>(char*, size_t, conversion, int32_t, wide_value);
template int32_t wide_format<discipline::terminated>(char*, size_t, conversion, int32_t, wide_value);
#define NCV_WIDE_FORMAT_AS(disc, conv)                                                                     \
  template int32_t wide_format_as<discipline::disc, conversion::conv>(char*, size_t, int32_t, wide_value); \
  template int32_t print_wide_as<discipline::disc, conversion::conv>(char*, size_t, int32_t, double);      \
  template int32_t print_wide_at_as<discipline::disc, conversion::conv>(char*, size_t, int32_t, const long double*);
NCV_WIDE_FORMAT_AS(copy, general)
NCV_WIDE_FORMAT_AS(copy, exponential)
NCV_WIDE_FORMAT_AS(copy, fixed)
NCV_WIDE_FORMAT_AS(terminated, general)
NCV_WIDE_FORMAT_AS(terminated, exponential)
NCV_WIDE_FORMAT_AS(terminated, fixed)

}  // namespace ncv
