/* SPDX-License-Identifier: MIT */
// The library's one big-integer engine: unsigned integers of a fixed capacity on the
// stack, with the few operations the exact conversions need (the parsers' comparison of
// a digit string with a dyadic number, the formatters' exact decimal expansion).
#ifndef NCV_COMMON_BIG_INTEGER_H
#define NCV_COMMON_BIG_INTEGER_H

#include <stdint.h>

#include "common/ncv.h"

namespace ncv {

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

  // *this / d in place, 0 < d; returns the remainder. One 128-by-64-bit division
  // instruction per limb: its quotient fits 64 bits because the running remainder stays
  // below d.
  uint64_t divide_small(uint64_t d) {
    uint64_t r = 0;
    for (int i = size - 1; i >= 0; --i) {
      uint64_t q;
      __asm__("divq %[d]" : "=a"(q), "+d"(r) : "0"(limb[i]), [d] "r"(d) : "cc");
      limb[i] = q;
    }
    while (size > 0 && limb[size - 1] == 0) --size;
    return r;
  }

  // For *this < 2^bits (bits >= 0): *this x factor split at bit `bits`; *this keeps the
  // part below, the part above (below factor) is returned.
  uint64_t multiply_split(uint64_t factor, int bits) {
    multiply_add(factor, 0);
    int w = bits / 64, b = bits % 64;
    if (w >= size) return 0;
    // the product is below factor x 2^bits < 2^(bits + 64): limbs w and w + 1 at most
    uint64_t lo = limb[w], hi = w + 1 < size ? limb[w + 1] : 0;
    uint64_t above = b == 0 ? lo : (lo >> b) | (hi << (64 - b));
    limb[w] = b == 0 ? 0 : lo & ((uint64_t(1) << b) - 1);
    size = w + 1;
    while (size > 0 && limb[size - 1] == 0) --size;
    return above;
  }
};

template <int Limbs>
int compare(const big_integer<Limbs>& a, const big_integer<Limbs>& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i)
    if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
  return 0;
}

}  // namespace ncv

#endif
