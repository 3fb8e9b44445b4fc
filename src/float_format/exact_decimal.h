/* SPDX-License-Identifier: MIT */
// The exact decimal expansion of a binary value m x 2^e, cut at a decimal place and
// rounded once in the caller's direction: the formatters' road for every precision and
// magnitude that the native styles do not cover, and for every long double.
//
// The method. The expansion is produced from its first digit on, 19 digits (one chunk)
// at a time:
// - the integer part I = floor(m x 2^e) is converted once to base 10^19 by repeated
//   division (I < 2^16448: at most 260 chunks) and read from its top chunk down;
// - the fraction F / 2^B (F < 2^B) gives its next chunk as floor(F x 5^19 / 2^(B-19)),
//   keeping F x 5^19 mod 2^(B-19) with B lowered by 19: F x 10^19 / 2^B in other words,
//   with the factor 2^19 taken from B, so F shrinks as the digits come out;
// - a value below 1 first skips K leading zeros that a bound on its magnitude proves:
//   F x 5^K / 2^(B-K) is the value times 10^K (obligation 2).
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
//    tools/gen... and by the "%.16494Le" test) and at most two chunks beyond; every
//    store checks the area and stops the program rather than write past it.
// 2. The skip. For a value v < 1 with v < 2^E (E = e + bit length of m <= 0),
//    floor(log10 v) <= floor(E log10 2), so the digits at 10^-1 .. 10^-K are zero for
//    K = floor(-E x c) - 1 with c = 1292913986 / 2^32 < log10 2 (checked by the test of
//    leading_zero_bound against exact arithmetic over every E of the long double range).
// 3. The class beyond the cut is exact: d1 and sticky are read from exact digits and the
//    exact remainder F (zero or not), never estimated.
// Stack: one expansion (about 4.2 KB) and one digit area (11.8 KB) per call.
#ifndef NCV_FLOAT_FORMAT_EXACT_DECIMAL_H
#define NCV_FLOAT_FORMAT_EXACT_DECIMAL_H

#include <stdint.h>

#include "common/big_integer.h"
#include "common/ncv.h"
#include "common/rounding_direction.h"
#include "float_format/decimal_layout.h"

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

// The digits of m x 2^e (m != 0), 19 at a time from the first chunk that holds a digit.
class expansion {
 public:
  // skip: how many leading zeros below the point to pass over when the integer part is
  // zero, at most leading_zero_bound of the value's binary exponent.
  expansion(uint64_t m, int32_t e, int64_t skip) {
    if (e >= 0) {
      integer_.set_u128(m);
      integer_.shift_left(e);
      while (integer_.size > 0) {
        integer_.check(count_ < integer_chunks);
        chunks_[count_++] = integer_.divide_small(chunk_base);
      }
      return;
    }
    uint64_t whole = e > -64 ? m >> -e : 0;
    fraction_.set_u128(e > -64 ? m & ((uint64_t(1) << -e) - 1) : m);
    bits_ = -int64_t(e);
    if (whole != 0) {
      chunks_[count_++] = whole % chunk_base;
      if (whole >= chunk_base) chunks_[count_++] = whole / chunk_base;
    } else if (skip > 0) {
      fraction_.multiply_pow5(skip);
      bits_ -= skip;
      top_ = -1 - skip;
    }
  }

  // The next chunk and the place of its first digit (10^top); false when every digit
  // left is zero.
  NCV_ALWAYS_INLINE bool next(uint64_t& chunk, int64_t& top) {
    if (count_ > 0) {
      --count_;
      chunk = chunks_[count_];
      top = int64_t(chunk_digits) * count_ + chunk_digits - 1;
      return true;
    }
    if (fraction_.size == 0) return false;
    top = top_;
    top_ -= chunk_digits;
    if (bits_ >= chunk_digits) {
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
  big_integer<expansion_limbs> integer_;  // the integer part while it is converted
  big_integer<expansion_limbs> fraction_;
  uint64_t chunks_[integer_chunks];
  int count_ = 0;     // integer chunks left, chunks_[count_ - 1] the next
  int64_t bits_ = 0;  // B: the fraction is fraction_ / 2^B
  int64_t top_ = -1;  // the place of the next fraction chunk's first digit
};

// The 19 digits of a chunk (below 10^19) as characters at p.
NCV_ALWAYS_INLINE void put_chunk(char* p, uint64_t v) {
  uint64_t lead = v / 10000000000000000u, rest = v % 10000000000000000u;
  uint32_t hi = uint32_t(rest / 100000000), lo = uint32_t(rest % 100000000);
  p[0] = char('0' + lead / 100);
  p[1] = char('0' + lead / 10 % 10);
  p[2] = char('0' + lead % 10);
  store8(p + 3, eight_digits(hi) | ascii_zeros);
  store8(p + 11, eight_digits(lo) | ascii_zeros);
}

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
