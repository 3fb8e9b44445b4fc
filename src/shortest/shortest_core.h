/* SPDX-License-Identifier: MIT */
// The shortest decimal of a binary floating-point value: the fewest significant digits
// that read back (to nearest, ties to even) as the same value, and of those the one
// closest to the value, a tie going to the even digit string. Integers only: the result
// does not depend on the floating-point environment.
//
// The method is the one of R. Giulietti's "The Schubfach way to render doubles" (2020):
// a positive value v = c 2^q (c the integer significand) reads back from every decimal
// of its rounding interval R = [v - 2^(q-1), v + 2^(q-1)] (open for odd c, closed for
// even c; the lower end is v - 2^(q-2) for a power of two above the lowest binade).
// With k = floor(log10 2^q) (floor(log10 3/4 2^q) for that asymmetric R) the width of R
// is below 10^(k+1) and at least 10^k, so
//  (a) R holds at most one multiple of 10^(k+1): if it holds one, that is the unique
//      shortest decimal (any shorter one is also a multiple of 10^(k+1));
//  (b) otherwise R holds one or two neighbours of v on the grid 10^k, s 10^k <= v <
//      (s + 1) 10^k, and nothing shorter: the shortest is the one in R, or the closer of
//      the two, a tie to the even s.
// Everything is decided on 4 v 10^-k and the two ends of R at the same scale, each
// rounded to odd (the floor, its lowest bit set when a fraction was dropped): against
// the even integers 4s, 4s + 2, 4(s + 1) a number rounded to odd compares as the exact
// number does, including equality.
//
// Proof obligations, and where each is met:
//  1. k, and h = q + floor(log2 10^-k) + 1 with 1 <= h <= 4, from the multiply-shift
//     formulas, for every q of both types: checked exactly by tools/gen_shortest_tables.py.
//  2. The products. g(e) exceeds 10^e 2^(127 - floor(log2 10^e)) by at most one unit;
//     the scaled end x = (cb << h) * g / 2^128 (double, cb << h < 2^59) therefore exceeds
//     the exact one X = cb 2^q 10^-k by less than 2^-69. Round to odd is formed from the
//     bits of weight 2^-64 and above of x's fraction (the lower 64 bits of the product
//     are dropped): it is X's when X's fraction is 0 (x's stays below 2^-69: no bit set)
//     or lies in [2^-64, 1 - 2^-68) (x floors as X does and shows a set bit), and also
//     when the fraction is below 2^-64 but X's integer part is odd (its lowest bit is
//     set anyway). tools/check_shortest_gaps.py (ctest shortest_end_gaps, 4 s) proves
//     it exactly for every double: for every exponent field and each end the code forms
//     (4c - 2, 4c, 4c + 2 over the binade's significands; 4c - 1, 4c, 4c + 2 for its
//     power of two) it finds the least distance of X from the integers on either side
//     over all significands by a Euclid-like descent, and lists every end outside the
//     interval. There is one: the value end of 0x6cbf92bacb3cb40c, fraction 2^-65.44,
//     integer part odd; every other nonzero fraction is at least 2^-63.54, and no
//     fraction comes closer to 1 than 2^-60.53. The check runs that end and the closest
//     ones through the formatter's own product with the committed table, and the
//     default test formats them against std::to_chars. The exact scaled ends do not
//     depend on the table. The float road multiplies by the upper 64 bits of g plus one
//     (an error below 2^-34 on ends below 2^30) and cuts at 2^-32: the same check finds
//     every float's nonzero fractions at least 2^-31.73 and none closer to 1 than
//     2^-29.44, with no exception, and the exhaustive float test agrees for every float.
//  3. s >= 10 before (a) is tried: below 10 the digit is already the shortest (only the
//     smallest subnormals get there); the one-digit multiples of 10^(k+1) that (a)
//     tries for 10 <= s < 100 are the smallest subnormals' (every such double is in the
//     default test).
//  4. Fewest digits and closeness as libstdc++'s std::to_chars gives them: the large
//     random and structured comparisons in tests/shortest and the float sweep.
//  5. The integer road (integer_value below) gives the integer itself, which is the
//     shortest and closest decimal by the argument there: the exhaustive float sweep
//     and, for doubles, every integer up to 2^20, each binade's ends and random
//     integers of every length and every count of trailing zeros in the default test,
//     every integer below 2^32 in the long one.
#ifndef NCV_SHORTEST_SHORTEST_CORE_H
#define NCV_SHORTEST_SHORTEST_CORE_H

#include <stdint.h>

#include "common/exponent_logs.h"
#include "common/ieee_traits.h"
#include "common/ncv.h"
#include "shortest/shortest_tables.h"

namespace ncv {
namespace shortest {

// floor(log10(3/4 2^q)) for -1074 < q <= 971; 1262611 / 2^22 approximates log10 2 and
// 524031 / 2^22 approximates -log10(3/4) (checked for every q by the generator).
constexpr int32_t floor_log10_three_quarters_pow2(int32_t q) { return (q * 1262611 - 524031) >> 22; }

// v = digits * 10^exponent; digits may end in zeros (its trailing zeros are not part of
// the shortest digit string).
struct decimal {
  uint64_t digits;
  int32_t exponent;
};

// The scaled end x = cp * g / 2^128 (double), cp * (upper half of g, plus 1) / 2^64
// (float), rounded to odd from the fraction bits named in obligation 2.
struct binary64_multiply {
  static NCV_ALWAYS_INLINE uint64_t round_to_odd(const uint64_t* g, uint64_t cp) {
    unsigned __int128 high = (unsigned __int128)g[0] * cp;
    unsigned __int128 low = (unsigned __int128)g[1] * cp;
    unsigned __int128 middle = uint64_t(high) + (low >> 64);  // the fraction's upper 64 bits
    uint64_t whole = uint64_t(high >> 64) + uint64_t(middle >> 64);
    return whole | uint64_t(uint64_t(middle) != 0);
  }
};

struct binary32_multiply {
  static NCV_ALWAYS_INLINE uint64_t round_to_odd(const uint64_t* g, uint64_t cp) {
    unsigned __int128 p = (unsigned __int128)(g[0] + 1) * cp;
    return uint64_t(p >> 64) | uint64_t((uint64_t(p) >> 32) != 0);
  }
};

template <class Layout>
struct traits;
template <>
struct traits<binary64_layout> {
  using multiply = binary64_multiply;
  static constexpr bool per_field_table = false;
};
template <>
struct traits<binary32_layout> {
  using multiply = binary32_multiply;
  static constexpr bool per_field_table = true;  // __NCV_shortest_float_tbl
};

// Whether the positive value with pattern `bits` is an integer 1 <= v < 2^(p) (p =
// fraction_bits + 1, the precision): 0 <= q <= -(p - 1), i.e. e = field - bias from 0
// to p - 1, and no fraction bit below the integer part's p - 1 - e. The pattern shifted
// left past sign and field, then by e (two shifts: e = p - 1 would be a shift by the
// full width), holds exactly those fraction bits.
//
// Such a v is its own shortest decimal. Below 2^p the neighbours of v are at most 1
// away, so R lies within [v - 1/2, v + 1/2], where v is the only integer. Any other
// decimal D of R has a digit after the point, and its integer part, v or v - 1, has as
// many digits as v unless v is a power of ten: D has more significant digits than v
// without its trailing zeros, or v is a power of ten, one significant digit, which no
// decimal undercuts. v is exact, so also the closest of its length. The decimal is
// {v, 0}: its trailing zeros are the layout's to drop (they are not part of the digit
// string), as for any other result. The road skips the three products and the digit
// choice, and the layout writes the integer from the digits it already has in place of
// a second conversion (integers held in doubles: a quarter to a third of the
// instructions per call, callgrind).
template <class Layout>
NCV_ALWAYS_INLINE bool integer_value(typename Layout::bits_type bits) {
  using bits_type = typename Layout::bits_type;
  uint32_t e = Layout::field(bits) - uint32_t(Layout::bias);
  return e <= uint32_t(Layout::fraction_bits) &&
         bits_type(bits_type(bits << (Layout::exponent_bits + 1)) << e) == 0;
}

// The decimal {v, 0} of a value for which integer_value holds.
template <class Layout>
NCV_ALWAYS_INLINE decimal integer_decimal(typename Layout::bits_type bits) {
  uint64_t v = uint64_t((bits & Layout::fraction_mask) | Layout::hidden_bit);
  return {v >> (Layout::fraction_bits + Layout::bias - Layout::field(bits)), 0};
}

// The shortest, closest decimal of the positive finite nonzero value with the given
// pattern (sign bit clear) for which integer_value does not hold (it holds for none
// below 1 or from 2^p on, each of which takes this road).
template <class Layout>
NCV_ALWAYS_INLINE decimal scaled_decimal(typename Layout::bits_type bits) {
  using multiply = typename traits<Layout>::multiply;
  uint32_t field = Layout::field(bits);
  uint64_t fraction = bits & Layout::fraction_mask;
  uint64_t c = field != 0 ? fraction | Layout::hidden_bit : fraction;
  int32_t q = field != 0 ? int32_t(field) - Layout::bias - Layout::fraction_bits : Layout::min_binary_exponent;

  uint64_t out = c & 1;  // an odd significand's interval is open
  uint64_t cb = c << 2;
  uint64_t cbr = cb + 2;
  uint64_t cbl;
  int32_t k, h;
  const uint64_t* g;
  bool symmetric = fraction != 0 || field <= 1;
  if (traits<Layout>::per_field_table && __builtin_expect(symmetric, 1)) {
    const uint64_t* entry = __NCV_shortest_float_tbl + 2 * field;
    cbl = cb - 2;
    k = int32_t(uint32_t(entry[1]));
    h = int32_t(entry[1] >> 32);
    g = entry;  // its first word is g's upper half, all the float road reads
  } else {
    if (__builtin_expect(symmetric, 1)) {
      cbl = cb - 2;
      k = floor_log10_pow2(q);
    } else {
      cbl = cb - 1;  // a power of two: the value below is half as far
      k = floor_log10_three_quarters_pow2(q);
    }
    h = q + floor_log2_pow10(-k) + 1;
    g = __NCV_shortest_pow10_tbl + 2 * (-k - pow10_min);
  }
  uint64_t vb = multiply::round_to_odd(g, cb << h);
  uint64_t vbl = multiply::round_to_odd(g, cbl << h);
  uint64_t vbr = multiply::round_to_odd(g, cbr << h);

  uint64_t s = vb >> 2;
  if (__builtin_expect(s >= 10, 1)) {
    // (a): the multiples of 10^(k+1) around v
    uint64_t sp10 = s / 10 * 10;
    uint64_t tp10 = sp10 + 10;
    bool upin = vbl + out <= sp10 << 2;
    bool wpin = (tp10 << 2) + out <= vbr;
    if (upin != wpin) return {upin ? sp10 : tp10, k};
  }
  // (b): the neighbours on the grid 10^k
  uint64_t t = s + 1;
  bool uin = vbl + out <= s << 2;
  bool win = (t << 2) + out <= vbr;
  if (uin != win) return {uin ? s : t, k};
  // The nearer of the two, a tie to the even one: s or s + 1 by a sum, not a branch,
  // which is mispredicted half the time here.
  int64_t cmp = int64_t(vb - ((s + t) << 1));  // 4v 10^-k against the midpoint 4s + 2
  return {s + uint64_t((cmp > 0) | ((cmp == 0) & (s & 1))), k};
}

// The shortest, closest decimal of the positive finite nonzero value with the given
// pattern (sign bit clear).
template <class Layout>
NCV_ALWAYS_INLINE decimal to_decimal(typename Layout::bits_type bits) {
  return integer_value<Layout>(bits) ? integer_decimal<Layout>(bits) : scaled_decimal<Layout>(bits);
}

}  // namespace shortest
}  // namespace ncv

#endif
