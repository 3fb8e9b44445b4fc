/* SPDX-License-Identifier: MIT */
// The exact decimal expansion of a binary value m x 2^e, cut at a decimal place and
// rounded once in the caller's direction: the formatters' road for every precision and
// magnitude that the native styles do not cover, and for every long double.
//
// The method. The expansion is produced from its first digit on, 19 digits (one chunk)
// at a time:
// - a small integer part I = floor(m x 2^e) (below 2^140) is converted once to base
//   10^19 by repeated division and read from its top chunk down;
// - the fraction F / 2^B (F < 2^B) gives its next chunk as floor(F x 5^19 / 2^(B-19)),
//   keeping F x 5^19 mod 2^(B-19) with B lowered by 19: F x 10^19 / 2^B in other words,
//   with the factor 2^19 taken from B, so F shrinks as the digits come out;
// - a value below 1 first skips K leading zeros that a bound on its magnitude proves:
//   F x 5^K / 2^(B-K) is the value times 10^K (obligation 2);
// - a large integer part is first divided by 10^k, for k = X - 17, X its decimal
//   exponent: the quotient is its first chunk, the remainder over 5^k gives the rest
//   chunk by chunk (obligation 4), so that only the digits wanted are made.
// The powers 5^K and 5^k come from a table of 5^(128 j) (tools/gen_exact_format_tables.py)
// and a few factors of 5^27.
// The digits are collected down to the first one beyond the cut (d1); whether anything
// nonzero follows it (sticky) comes from the digits collected and from what remains of
// the expansion. One rounding decision in the caller's direction, glibc's: to nearest
// rounds up for d1 > 5, or d1 = 5 with sticky or an odd last kept digit; upward and
// downward round the magnitude up when anything is cut and the sign agrees; toward zero
// never rounds up. An increment carries through the trailing nines and may put a new 1
// before the first digit.
//
// Proof obligations:
// 1. Capacities. I < 2^64 x 2^16384 fits 257 limbs (expansion_limbs); F < 2^16445 and
//    F x 5^27 during the skip fits 258; a chunk's product F x 5^19 one limb more than F.
//    The integer part has at most 4933 digits, 260 chunks. The digits collected are at
//    most 18 leading zeros of the first chunk, the significant digits of the expansion
//    (at most 11514: (2^64 - 1) x 5^16445 has 11514 digits, the longest; checked by
//    tools/gen_exact_format_tables.py and by the longest texts' tests) and at most two
//    chunks beyond; every store checks the area and stops the program rather than
//    write past it.
// 2. The skip. For a value v < 1 with v < 2^E (E = e + bit length of m <= 0),
//    floor(log10 v) <= floor(E log10 2), so the digits at 10^-1 .. 10^-K are zero for
//    K = floor(-E x c) - 1 with c = 1292913986 / 2^32 < log10 2 (leading_zero_bound,
//    checked with exact integers for every E of the long double range by
//    tools/gen_exact_format_tables.py, as are decimal_exponent_floor and
//    decimal_length).
// 3. The class beyond the cut is exact: d1 and sticky are read from exact digits and the
//    exact remainder (zero or not), never estimated.
// 5. The tabled road. The column sums and the final carry: with x1 < 7.93 x 10^9 and
//    every digit below 10^19, a column is below 10^38 + 7.93 x 10^28 + 2^64 <
//    5.5 x 10^18 x 2^64, and the carry out of the last column is the product's top
//    digit: m x 2^e < 2^96 x 10^(19 n) < 10^(19 (n + 2)) for an entry of n digits.
// 4. The scaled road. For v = m x 2^e >= 2^(E-1), x = floor((E - 1) c) satisfies
//    x <= X = floor(log10 v) <= x + 1 for E <= 16448 (E log10 2 - (E - 1) c < 1;
//    checked for every E by the generator), so
//    with k = x - 17, v / 10^k < 10^19: one quotient chunk. k < e for every E above
//    the road's threshold, so m x 2^(e-k) is an integer. Each quotient chunk of r / 5^k
//    is estimated from the top limbs of the normalised divisor (Knuth's algorithm D: at
//    most two above the quotient) and corrected exactly. The divisor 5^k is at most
//    5^4916 (180 limbs after normalisation), the dividend below 10^19 times it.
// Stack: one digit area (11.6 KB) in the caller's frame and one expansion (6.3 KB) in
// round_exact's: gcc's -fstack-usage gives 11,984 bytes for delegate_print and 6,432
// for round_exact, under 19 KiB with the big-integer helpers below them.
#ifndef NCV_FLOAT_FORMAT_EXACT_DECIMAL_H
#define NCV_FLOAT_FORMAT_EXACT_DECIMAL_H

#include <stdint.h>

#include "common/big_integer.h"
#include "common/ncv.h"
#include "common/rounding_direction.h"
#include "float_format/decimal_layout.h"
#include "float_format/exact_format_tables.h"

namespace ncv::exact_digits {

inline constexpr uint64_t chunk_base = 10000000000000000000u;  // 10^19
inline constexpr uint64_t pow5_19 = 19073486328125u;           // 5^19
inline constexpr int chunk_digits = 19;
// 2^16448 / 2^64 = 257 limbs for the largest integer part, one more for a product.
inline constexpr int expansion_limbs = 259;
// ceil(4933 / 19) chunks of the largest integer part.
inline constexpr int integer_chunks = 260;
// 18 + 11514 + 2 x 19 digits and the carry digit in front, rounded up.
inline constexpr int64_t digit_area = 11648;

// floor(-E x c) - 1 digits below the point that are zero for every v < 2^E, E <= 0
// (obligation 2); negative when none are proven.
constexpr int64_t leading_zero_bound(int32_t binary_exponent) {
  return ((int64_t(-binary_exponent) * 1292913986) >> 32) - 1;
}

// floor((E - 1) x c) <= floor(log10 v) for every v >= 2^(E-1), and at most one below it
// for E <= 16448 (obligation 4).
constexpr int64_t decimal_exponent_floor(int32_t binary_exponent) {
  return (int64_t(binary_exponent - 1) * 1292913986) >> 32;
}

// Integer parts with a decimal exponent above this are scaled by 10^-k first (the
// scaled road); smaller ones, below 2^140, are converted by division.
inline constexpr int64_t scaled_integer_min_exponent = 40;

using big = big_integer<expansion_limbs>;

// *out = m x 5^k (m != 0, 0 <= k < 128 x pow5_table_entries): the table's 5^(128 j)
// times m, then the rest of k by factors of 5^27 and below.
void set_pow5_product(big& out, uint64_t m, int64_t k);

// The next quotient chunk of r / d and r the remainder: floor(r x 10^19 / d) with
// `scale`, floor(r / d) without; d normalised (its top bit set), r < 10^19 d on entry
// in both cases and r < d on return. One 128-by-64-bit estimate from the top limbs,
// at most two above the quotient (d normalised), then corrected by adding d back.
uint64_t divide_chunk(big& r, const big& d, bool scale);

// m x 2^e below 2^tabled_integer_bits (e >= 0) in base 10^19 from the table's
// 2^(32 i), i = e / 32, least significant chunk first; returns the chunks, the top one
// nonzero. x = m x 2^(e mod 32) < 2^96 is x1 x 10^19 + x0 with x1 < 2^96 / 10^19, so
// each column x0 P[j] + x1 P[j-1] + carry stays below 5.5 x 10^18 x 2^64 and its
// quotient by 10^19 fits 64 bits (obligation 5).
inline constexpr int tabled_integer_bits = pow2_table_step * (pow2_table_entries - 1) + 64;
inline constexpr int tabled_integer_chunks = 60;  // 2^1088 < 10^(19 x 60)

// (hi x 2^64 + lo) / 10^19 for hi < 10^19 (so the quotient fits 64 bits) by Moller and
// Granlund's division by an invariant integer ("Improved division by invariant
// integers", IEEE Trans. Computers 60(2), 2011, algorithm 4): 10^19 >= 2^63 is already
// normalised, v = floor((2^128 - 1) / 10^19) - 2^64 its reciprocal. The estimate
// q = floor((v hi + (hi, lo)) / 2^64) + 1 is at most one above the quotient and at most
// one below it after the first correction (the paper's theorem 2; the second correction
// is rare). Both corrections are selects: a divq costs 40 to 90 cycles of latency on
// the x86-64 cores we target, this about a dozen. Checked against the 128-bit division
// at the edges of its domain and on random operands by tests/float_format/layout_test.
struct chunk_division {
  uint64_t quotient, remainder;
};
inline constexpr uint64_t chunk_base_reciprocal =
    uint64_t(~(unsigned __int128)0 / chunk_base - ((unsigned __int128)1 << 64));
NCV_ALWAYS_INLINE constexpr chunk_division divide_by_chunk_base(uint64_t hi, uint64_t lo) {
  unsigned __int128 e = (unsigned __int128)chunk_base_reciprocal * hi + (((unsigned __int128)hi << 64) | lo);
  uint64_t q = uint64_t(e >> 64) + 1, q0 = uint64_t(e);
  uint64_t r = lo - q * chunk_base;
  bool over = r > q0;
  q -= over;
  r += over ? chunk_base : 0;
  bool under = r >= chunk_base;
  q += under;
  r -= under ? chunk_base : 0;
  return {q, r};
}

NCV_ALWAYS_INLINE int tabled_chunks(uint64_t m, int32_t e, uint64_t* chunks) {
  int i = e / pow2_table_step;
  const uint64_t* p = __exact_format_pow2_tbl + __exact_format_pow2_offsets[i];
  int n = __exact_format_pow2_offsets[i + 1] - __exact_format_pow2_offsets[i];
  unsigned __int128 x = (unsigned __int128)m << (e % pow2_table_step);
  // x < 2^96: its top limb is below 2^32 < 10^19
  chunk_division split = divide_by_chunk_base(uint64_t(x >> 64), uint64_t(x));
  uint64_t x1 = split.quotient, x0 = split.remainder;
  uint64_t carry = 0, previous = 0;
  for (int j = 0; j <= n; ++j) {
    uint64_t pj = j < n ? p[j] : 0;
    unsigned __int128 column = (unsigned __int128)x0 * pj + (unsigned __int128)x1 * previous + carry;
    // column < 5.5 x 10^18 x 2^64: its top limb is below 10^19 (obligation 5)
    chunk_division c = divide_by_chunk_base(uint64_t(column >> 64), uint64_t(column));
    chunks[j] = c.remainder;
    carry = c.quotient;
    previous = pj;
  }
  chunks[n + 1] = carry;
  int count = n + 2;
  while (count > 0 && chunks[count - 1] == 0) --count;
  return count;
}

// The digits of m x 2^e (m != 0), 19 at a time from the first chunk that holds a digit,
// by one of three roads:
// - a small integer part (e >= 0, decimal exponent up to scaled_integer_min_exponent):
//   converted to base 10^19 by division;
// - a large integer part: v / 10^k = (m x 2^(e-k)) / 5^k with k = X - 17 for the
//   estimate X of the decimal exponent, so that the quotient is one chunk (below 10^19)
//   and the remainder r / 5^k gives the k digits below it, chunk by chunk (obligation 4);
// - a fraction (e < 0): the integer part below 2^64 by division, then F / 2^B.
class expansion {
 public:
  // skip: how many leading zeros below the point to pass over when the integer part is
  // zero, at most leading_zero_bound of the value's binary exponent. every_digit: the
  // caller reads every digit of the integer part (the fixed style).
  expansion(uint64_t m, int32_t e, int64_t skip, bool every_digit) {
    if (e >= 0) {
      int32_t magnitude = e + 64 - __builtin_clzll(m);
      int64_t x = decimal_exponent_floor(magnitude);
      if (every_digit && magnitude <= tabled_integer_bits) {
        tabled_integer(m, e);
        return;
      }
      if (x > scaled_integer_min_exponent) {
        scaled_integer(m, e, x - 17);
        return;
      }
      integer_.set_u128(m);
      integer_.shift_left(e);
      while (integer_.size > 0) {
        integer_.check(count_ < integer_chunks);
        chunks_[count_++] = integer_.divide_small(chunk_base);
      }
      return;
    }
    uint64_t whole = e > -64 ? m >> -e : 0;
    uint64_t f = e > -64 ? m & ((uint64_t(1) << -e) - 1) : m;
    bits_ = -int64_t(e);
    if (whole != 0) {
      fraction_.set_u128(f);
      chunks_[count_++] = whole % chunk_base;
      if (whole >= chunk_base) chunks_[count_++] = whole / chunk_base;
    } else if (skip > 0) {
      set_pow5_product(fraction_, f, skip);
      bits_ -= skip;
      top_ = -1 - skip;
    } else {
      fraction_.set_u128(f);
    }
  }

  // The next chunk and the place of its first digit (10^top); false when every digit
  // left is zero.
  NCV_ALWAYS_INLINE bool next(uint64_t& chunk, int64_t& top) {
    if (count_ > 0) {
      --count_;
      chunk = chunks_[count_];
      top = base_ + int64_t(chunk_digits) * count_ + chunk_digits - 1;
      return true;
    }
    if (fraction_.size == 0) return false;
    top = top_;
    top_ -= chunk_digits;
    if (rational_) {
      chunk = divide_chunk(fraction_, integer_, true);
    } else if (bits_ >= chunk_digits) {
      chunk = fraction_.multiply_split(pow5_19, int(bits_ - chunk_digits));
      bits_ -= chunk_digits;
    } else {
      // F < 2^B < 2^19: F x 10^19 / 2^B is an integer below 10^19
      chunk = (fraction_.limb[0] * pow5_19) << (chunk_digits - bits_);
      fraction_.size = 0;
      bits_ = 0;
    }
    return true;
  }

  // Whether every digit not yet given is zero.
  bool rest_zero() const {
    for (int i = 0; i < count_; ++i)
      if (chunks_[i] != 0) return false;
    return fraction_.size == 0;
  }

 private:
  void tabled_integer(uint64_t m, int32_t e) { count_ = tabled_chunks(m, e, chunks_); }

  // v = m x 2^e, k > 0: the quotient chunk of (m x 2^(e-k)) / 5^k, its last digit at
  // 10^k, and the remainder over 5^k; both sides shifted so that 5^k is normalised.
  void scaled_integer(uint64_t m, int32_t e, int64_t k) {
    set_pow5_product(integer_, 1, k);
    int shift = __builtin_clzll(integer_.limb[integer_.size - 1]);
    integer_.shift_left(shift);
    fraction_.set_u128(m);
    fraction_.shift_left(e - k + shift);
    chunks_[count_++] = divide_chunk(fraction_, integer_, false);
    base_ = k;
    top_ = k - 1;
    rational_ = true;
  }

  big integer_;   // the integer part while it is converted; the divisor 5^k (scaled road)
  big fraction_;  // F (of F / 2^B), or the remainder over 5^k (scaled road)
  uint64_t chunks_[integer_chunks];
  int count_ = 0;      // integer chunks left, chunks_[count_ - 1] the next
  bool rational_ = false;
  int64_t base_ = 0;   // the place of the last digit of chunks_[0]
  int64_t bits_ = 0;   // B: the fraction is fraction_ / 2^B
  int64_t top_ = -1;   // the place of the next fraction chunk's first digit
};

// The 19 digits of a chunk (below 10^19) as characters at p: three, then sixteen in the
// SSE2 lanes.
NCV_ALWAYS_INLINE void put_chunk(char* p, uint64_t v) {
  uint64_t lead = v / 10000000000000000u, rest = v - lead * 10000000000000000u;
  uint32_t hi = uint32_t(rest / 100000000), lo = uint32_t(rest - uint64_t(hi) * 100000000);
  uint32_t hundreds = hundreds_below_1000(uint32_t(lead));
  p[0] = char('0' + hundreds);
  store2(p + 1, two_digits(uint32_t(lead) - 100 * hundreds) | 0x3030);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 3), _mm_or_si128(sixteen_digit_bytes(hi, lo), _mm_set1_epi8('0')));
}

// The decimal digits of 0 < v < 10^19.
int decimal_length(uint64_t v);

// The rounded decimal: count digits from `digits` on, the first standing for 10^x and
// nonzero; every other place is zero. count 0: the value rounded to zero.
struct decimal {
  const char* digits;
  int64_t count;
  int64_t x;
};

// Where the cut lies: after `n` significant digits (fixed false, n >= 1), or after n
// decimals, at 10^-n (fixed true, n >= 0).
struct cut_rule {
  bool fixed;
  int64_t n;
};

NCV_ALWAYS_INLINE bool rounds_up(direction dir, bool negative, unsigned last, unsigned d1, bool sticky) {
  switch (dir) {
    case to_nearest: return d1 > 5 || (d1 == 5 && (sticky || (last & 1) != 0));
    case upward: return !negative && (d1 != 0 || sticky);
    case downward: return negative && (d1 != 0 || sticky);
    default: return false;
  }
}

// The digit area of one call: the carry digit's place, then the collected digits.
struct digit_area_t {
  char c[digit_area];
};

// m x 2^e (m != 0) rounded at the cut in direction dir, the sign given for the directed
// roundings. The digits live in area.
decimal round_exact(uint64_t m, int32_t e, cut_rule rule, bool negative, direction dir, digit_area_t& area);

}  // namespace ncv::exact_digits

#endif
