/* SPDX-License-Identifier: MIT */
// Exact comparison of a decimal digit string with a dyadic number G x 2^F, in
// fixed-capacity big integers on the stack: the exact conversions' fallback, for the
// rare numbers whose rounding a 128-bit product cannot decide.
#ifndef NCV_EXACT_PARSE_BIG_DECIMAL_H
#define NCV_EXACT_PARSE_BIG_DECIMAL_H

#include <stddef.h>
#include <stdint.h>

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

// An unsigned integer of at most Limbs 64-bit limbs, least significant first; size
// limbs in use, the top one non-zero (size 0 for zero). Every operation keeps within
// the capacity its caller proves; an operation that would exceed it stops the program
// rather than write past the array.
template <int Limbs>
struct big_integer {
  uint64_t limb[Limbs];
  int size = 0;

  static NCV_ALWAYS_INLINE void check(bool fits) {
    if (!fits) __builtin_trap();
  }

  void multiply_add(uint64_t factor, uint64_t addend) {
    unsigned __int128 carry = addend;
    for (int i = 0; i < size; ++i) {
      carry += (unsigned __int128)limb[i] * factor;
      limb[i] = uint64_t(carry);
      carry >>= 64;
    }
    if (carry != 0) {
      check(size < Limbs);
      limb[size++] = uint64_t(carry);
    }
  }

  // *this x 5^k, by factors of 5^27 (the largest power of five below 2^64).
  void multiply_pow5(int64_t k) {
    constexpr uint64_t pow5_27 = 7450580596923828125u;
    for (; k >= 27; k -= 27) multiply_add(pow5_27, 0);
    uint64_t f = 1;
    for (; k > 0; --k) f *= 5;
    if (f != 1) multiply_add(f, 0);
  }

  void shift_left(int64_t bits) {
    if (size == 0 || bits == 0) return;
    int64_t words = bits / 64;
    int b = int(bits % 64);
    check(size + words + 1 <= Limbs);
    int w = int(words);
    if (b == 0) {
      for (int i = size - 1; i >= 0; --i) limb[i + w] = limb[i];
      limb[size + w] = 0;
    } else {
      limb[size + w] = limb[size - 1] >> (64 - b);
      for (int i = size - 1; i > 0; --i) limb[i + w] = limb[i] << b | limb[i - 1] >> (64 - b);
      limb[w] = limb[0] << b;
    }
    for (int i = 0; i < w; ++i) limb[i] = 0;
    size += w + 1;
    if (limb[size - 1] == 0) --size;
  }

  // *this = a x g for a 128-bit g.
  void set_product(const big_integer& a, unsigned __int128 g) {
    uint64_t g0 = uint64_t(g), g1 = uint64_t(g >> 64);
    check(a.size + 2 <= Limbs);
    unsigned __int128 carry = 0;
    for (int i = 0; i < a.size; ++i) {
      carry += (unsigned __int128)a.limb[i] * g0;
      limb[i] = uint64_t(carry);
      carry >>= 64;
    }
    limb[a.size] = uint64_t(carry);
    limb[a.size + 1] = 0;
    carry = 0;
    for (int i = 0; i < a.size; ++i) {
      carry += (unsigned __int128)a.limb[i] * g1 + limb[i + 1];
      limb[i + 1] = uint64_t(carry);
      carry >>= 64;
    }
    limb[a.size + 1] = uint64_t(carry);
    size = a.size + 2;
    while (size > 0 && limb[size - 1] == 0) --size;
  }

  void set_u128(unsigned __int128 v) {
    limb[0] = uint64_t(v);
    limb[1] = uint64_t(v >> 64);
    size = limb[1] ? 2 : limb[0] ? 1 : 0;
  }

  // The first n digits of s as an integer, 19 at a time.
  void set_digits(const digit_string& s, size_t n) {
    size = 0;
    size_t i = 0;
    while (i < n) {
      size_t chunk = n - i < 19 ? n - i : 19;
      uint64_t v = 0, scale = 1;
      for (size_t j = 0; j < chunk; ++j) {
        v = v * 10 + s.at(i + j);
        scale *= 10;
      }
      i += chunk;
      if (size == 0) {
        if (v != 0) limb[size++] = v;
      } else {
        multiply_add(scale, v);
      }
    }
  }
};

template <int Limbs>
int compare(const big_integer<Limbs>& a, const big_integer<Limbs>& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  return 0;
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
    value_.set_digits(s, n);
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
