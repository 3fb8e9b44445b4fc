/* SPDX-License-Identifier: MIT */
// Octal and hexadecimal for the integer formatter and parser templates: digit pairs by
// mask and shift, digits by table, and a range test that needs no last-digit check.
#ifndef NCV_RADIX_RADIX_TRAITS_H
#define NCV_RADIX_RADIX_TRAITS_H

#include "decimal/integer_format.h"
#include "decimal/integer_parse.h"
#include "radix/radix_tables.h"

namespace ncv {

template <>
struct radix_traits<8> {
  static constexpr unsigned pair_base = 64;
  static NCV_ALWAYS_INLINE const uint32_t* pairs() { return to_octdecimal_char_2; }
  static NCV_ALWAYS_INLINE const char* pair_chars() { return octal_pair_chars; }
  template <class U>
  static NCV_ALWAYS_INLINE unsigned low_pair(U m) { return unsigned(m & 63); }
  template <class U>
  static NCV_ALWAYS_INLINE U drop_pair(U m) { return U(m >> 6); }
};

template <>
struct radix_traits<16> {
  static constexpr unsigned pair_base = 256;
  static NCV_ALWAYS_INLINE const uint32_t* pairs() { return to_hexdecimal_char_2; }
  static NCV_ALWAYS_INLINE const char* pair_chars() { return hex_pair_chars; }
  template <class U>
  static NCV_ALWAYS_INLINE unsigned low_pair(U m) { return unsigned(m & 255); }
  template <class U>
  static NCV_ALWAYS_INLINE U drop_pair(U m) { return U(m >> 8); }
};

// The largest magnitude is the same after either sign: a negative text of magnitude
// 2^31 (2^63) is a range error for the signed types.
template <>
struct digit_traits<8> {
  static constexpr bool negative_takes_one_more = false;
  // 8^21 = 2^63
  static constexpr unsigned unchecked_digits = 21;
  // (c & 0xf8) == 0x30, as one subtraction that also gives the value
  static NCV_ALWAYS_INLINE bool is_digit(unsigned c) { return c - '0' < 8; }
  // the digit entries of ascii_8, without the load
  static NCV_ALWAYS_INLINE unsigned value(unsigned c) { return c - '0'; }
};

template <>
struct digit_traits<16> {
  static constexpr bool negative_takes_one_more = false;
  // 16^16 = 2^64
  static constexpr unsigned unchecked_digits = 16;
  static NCV_ALWAYS_INLINE bool is_digit(unsigned c) { return ascii_16[c] < 16; }
  static NCV_ALWAYS_INLINE unsigned value(unsigned c) { return ascii_16[c]; }
};

}  // namespace ncv

#endif
