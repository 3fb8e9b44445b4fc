/* SPDX-License-Identifier: MIT */
// The bit layout of the IEEE binary formats, named once for every converter: the
// pattern of a value is sign | exponent field << fraction_bits | fraction, the field
// biased by `bias`; field 0 holds zero and the subnormals, the all-ones field the
// infinities (fraction 0) and the NaNs. The x87 extended format, which keeps its integer
// bit, is taken apart by its own fields at the end.
#ifndef NCV_COMMON_IEEE_TRAITS_H
#define NCV_COMMON_IEEE_TRAITS_H

#include <stdint.h>

#include "common/ncv.h"

namespace ncv {

template <class Bits, int FractionBits, int ExponentBits>
struct ieee_layout {
  using bits_type = Bits;
  static constexpr int total_bits = 8 * int(sizeof(Bits));
  static constexpr int fraction_bits = FractionBits;  // stored significand bits
  static constexpr int exponent_bits = ExponentBits;
  static constexpr int bias = (1 << (ExponentBits - 1)) - 1;
  static constexpr int max_field = (1 << ExponentBits) - 1;
  static constexpr Bits sign_mask = Bits(1) << (total_bits - 1);
  static constexpr Bits fraction_mask = (Bits(1) << FractionBits) - 1;
  static constexpr Bits hidden_bit = Bits(1) << FractionBits;  // the leading 1 of a normal value
  // The pattern of +infinity: every finite magnitude's pattern lies below it, every
  // NaN's above it.
  static constexpr Bits infinity = Bits(max_field) << FractionBits;
  // floor(log2 x) of the smallest subnormal: 1 - bias - fraction_bits.
  static constexpr int min_binary_exponent = 1 - bias - FractionBits;

  static constexpr uint32_t field(Bits bits) { return uint32_t((bits & ~sign_mask) >> FractionBits); }
  static constexpr bool negative(Bits bits) { return (bits & sign_mask) != 0; }
};

using binary64_layout = ieee_layout<uint64_t, 52, 11>;
using binary32_layout = ieee_layout<uint32_t, 23, 8>;

static_assert(binary64_layout::bias == 1023 && binary64_layout::infinity == 0x7ff0000000000000);
static_assert(binary64_layout::min_binary_exponent == -1074);
static_assert(binary32_layout::bias == 127 && binary32_layout::infinity == 0x7f800000);
static_assert(binary32_layout::min_binary_exponent == -149);

// x87 extended values are assembled and taken apart field by field: sign and 15-bit
// exponent field (bias x87_bias) in one word, the significand with its integer bit.
struct x87_fields {
  uint64_t significand;
  uint16_t sign_exponent;
  uint16_t padding[3];
};
static_assert(sizeof(x87_fields) == sizeof(long double));

inline constexpr int x87_bias = 16383;
inline constexpr unsigned x87_max_field = 0x7fff;
inline constexpr uint64_t integer_bit = uint64_t(1) << 63;

NCV_ALWAYS_INLINE long double make_x87(unsigned sign_exponent, uint64_t significand) {
  return bit_cast<long double>(x87_fields{significand, uint16_t(sign_exponent), {0, 0, 0}});
}

NCV_ALWAYS_INLINE x87_fields fields_of(long double v) { return bit_cast<x87_fields>(v); }

}  // namespace ncv

#endif
