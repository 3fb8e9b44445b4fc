/* SPDX-License-Identifier: MIT */
// Exact comparison of a decimal digit string with a dyadic number G x 2^F, in the
// fixed-capacity big integers of common/big_integer.h: the exact conversions' fallback,
// for the rare numbers whose rounding a 128-bit product cannot decide.
#ifndef NCV_EXACT_PARSE_BIG_DECIMAL_H
#define NCV_EXACT_PARSE_BIG_DECIMAL_H

#include <stddef.h>
#include <stdint.h>

#include "common/big_integer.h"
#include "common/ncv.h"

namespace ncv::exact {

// The significant digits of a decimal number: the concatenation of two runs of ASCII
// digits (the rest of the integer digits after the leading zeros, then the fraction
// digits), the first digit non-zero unless the string is empty.
struct digit_string {
  const char* first;
  size_t first_count;
  const char* second;
  size_t second_count;

  size_t size() const { return first_count + second_count; }
  unsigned at(size_t i) const {
    return unsigned(i < first_count ? first[i] : second[i - first_count]) - '0';
  }
  // Whether any digit at index from or beyond is non-zero.
  bool non_zero_from(size_t from) const {
    if (from < first_count && non_zero(first + from, first_count - from)) return true;
    size_t skip = from > first_count ? from - first_count : 0;
    return skip < second_count && non_zero(second + skip, second_count - skip);
  }

 private:
  // Whether any of the n digits at p is not '0', eight at a time.
  static bool non_zero(const char* p, size_t n) {
    for (; n >= 8; n -= 8, p += 8) {
      uint64_t v;
      __builtin_memcpy(&v, p, 8);
      if (v != 0x3030303030303030) return true;
    }
    for (; n != 0; --n, ++p)
      if (*p != '0') return true;
    return false;
  }
};

// The first n digits of s as an integer, 19 at a time.
template <int Limbs>
void set_digits(big_integer<Limbs>& v, const digit_string& s, size_t n) {
  v.size = 0;
  size_t i = 0;
  while (i < n) {
    size_t chunk = n - i < 19 ? n - i : 19;
    uint64_t d = 0, scale = 1;
    for (size_t j = 0; j < chunk; ++j) {
      d = d * 10 + s.at(i + j);
      scale *= 10;
    }
    i += chunk;
    if (v.size == 0) {
      if (d != 0) v.limb[v.size++] = d;
    } else {
      v.multiply_add(scale, d);
    }
  }
}

// The decimal value t = s x 10^q0 (all of s) against G x 2^F for several G with one F:
// prepared once, then one multiplication and one comparison per G. Only the first
// max_digits significant digits enter the integers, the rest decides only a sticky
// bit: valid when every G x 2^F compared is a multiple of 10^(position of the last
// digit used), which the caller proves for its digit bound.
template <int Limbs>
class decimal_comparison {
 public:
  decimal_comparison(const digit_string& s, int64_t q0, int64_t f, size_t max_digits) {
    size_t n = s.size() < max_digits ? s.size() : max_digits;
    sticky_ = n < s.size() && s.non_zero_from(n);
    int64_t q = q0 + int64_t(s.size() - n);  // t = digits(n) x 10^q + rest
    set_digits(value_, s, n);
    if (q >= 0) {
      // digits x 5^q x 2^q against G x 2^F
      value_.multiply_pow5(q);
      scale_.set_u128(1);
    } else {
      // digits x 2^q against G x 5^-q x 2^F
      scale_.set_u128(1);
      scale_.multiply_pow5(-q);
    }
    int64_t shift = q - f;  // the value side's binary exponent above the other's
    if (shift >= 0)
      value_.shift_left(shift);
    else
      scale_.shift_left(-shift);
  }

  // The sign of t - G x 2^F.
  int against(unsigned __int128 g) {
    other_.set_product(scale_, g);
    int c = compare(value_, other_);
    return c == 0 && sticky_ ? 1 : c;
  }

 private:
  big_integer<Limbs> value_, scale_, other_;
  bool sticky_;
};

}  // namespace ncv::exact

#endif
