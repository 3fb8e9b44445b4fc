/* SPDX-License-Identifier: MIT */
// The last step of every exact conversion: a magnitude known by its leading 128 bits and
// a sticky bit, rounded to float, double or x87 long double in the caller's rounding
// direction, with glibc's rule for ERANGE:
// - overflow: the value rounded to the target's precision with an unbounded exponent is
//   at least 2^(max_exponent + 1); the result is then infinity where the direction
//   rounds away from zero, else the largest finite value;
// - underflow: the result is inexact and tiny, tininess detected after rounding (as x86
//   glibc does): the value rounded to the target's precision with an unbounded exponent
//   is below the smallest normal value.
// The rounding is made in integers; the direction is read from the x87 control word, as
// glibc's parsers read it for every type (the exact-operand road, one SSE operation,
// follows MXCSR; fesetround sets the two alike). Overflow and ERANGE underflow also
// raise the processor's flags, by the products glibc uses.
#ifndef NCV_EXACT_PARSE_BINARY_ROUNDING_H
#define NCV_EXACT_PARSE_BINARY_ROUNDING_H

#include <stdint.h>

#include "common/ieee_traits.h"
#include "common/ncv.h"
#include "common/rounding_direction.h"
#include "float_parse/round_and_signal.h"

namespace ncv::exact {

using u128 = unsigned __int128;

// Whether the x87 unit rounds its arithmetic to 64-bit significands: its control
// word's precision field (bits 8-9) at 3, the platform's default. Some programs and
// older runtimes set it to 53 or 24 bits; the x87 operations whose value is the result
// are then left out (long double's exact-operand road, the overflow product's value).
NCV_ALWAYS_INLINE bool x87_full_precision() { return (x87_control_word() & 0x300) == 0x300; }

// The target types: precision (significand bits, the integer bit included), the
// exponents of the smallest normal and the largest finite binade, and the assembly of
// a result from sign, biased field and significand.
template <class T>
struct target;

template <class Layout, class F>
struct ieee_target {
  using layout = Layout;
  using bits = typename Layout::bits_type;
  static constexpr int precision = Layout::fraction_bits + 1;
  static constexpr int min_exponent = 1 - Layout::bias;
  static constexpr int max_exponent = Layout::bias;
  static NCV_ALWAYS_INLINE direction current() { return x87_direction(); }
  // m < 2^precision: a normal significand with its leading bit for field >= 1, a
  // subnormal one (which may have carried into the leading bit) for field 0. The
  // leading bit then adds one to the field.
  static NCV_ALWAYS_INLINE F make(bool negative, unsigned field, uint64_t m) {
    bits b = bits(m);
    if (field != 0) b = bits(b + (bits(field - 1) << Layout::fraction_bits));
    if (negative) b |= Layout::sign_mask;
    return bit_cast<F>(b);
  }
  static NCV_ALWAYS_INLINE F infinity(bool negative) {
    return bit_cast<F>(bits(Layout::infinity | (negative ? Layout::sign_mask : 0)));
  }
  static NCV_ALWAYS_INLINE F max_finite(bool negative) {
    return bit_cast<F>(bits((Layout::infinity - 1) | (negative ? Layout::sign_mask : 0)));
  }
};

template <>
struct target<float> : ieee_target<binary32_layout, float> {};
template <>
struct target<double> : ieee_target<binary64_layout, double> {};

template <>
struct target<long double> {
  static constexpr int precision = 64;
  static constexpr int min_exponent = 1 - x87_bias;
  static constexpr int max_exponent = x87_bias;
  static NCV_ALWAYS_INLINE direction current() { return x87_direction(); }
  // The integer bit is explicit: a subnormal that carried into it is the smallest
  // normal, field 1.
  static NCV_ALWAYS_INLINE long double make(bool negative, unsigned field, uint64_t m) {
    if (field == 0 && (m & integer_bit)) field = 1;
    return make_x87((negative ? 0x8000u : 0u) | field, m);
  }
  static NCV_ALWAYS_INLINE long double infinity(bool negative) {
    return make_x87((negative ? 0x8000u : 0u) | x87_max_field, integer_bit);
  }
  static NCV_ALWAYS_INLINE long double max_finite(bool negative) {
    return make_x87((negative ? 0x8000u : 0u) | (x87_max_field - 1), ~uint64_t(0));
  }
};

// Whether a magnitude with these discarded bits is rounded up (away from zero).
NCV_ALWAYS_INLINE bool rounds_up(direction d, bool negative, bool odd, bool round_bit, bool sticky) {
  switch (d) {
    case to_nearest: return round_bit && (sticky || odd);
    case upward: return !negative && (round_bit || sticky);
    case downward: return negative && (round_bit || sticky);
    default: return false;
  }
}

// Overflow as glibc makes it: the largest finite value squared, which the processor
// rounds in the caller's direction to infinity or back to the largest finite value,
// raising overflow and inexact. Long double: the x87 unit would round the largest
// finite value to its precision field, so the product only raises the flags and the
// value is the one it gives at 64 bits, chosen by d (the x87 direction, which the
// product follows).
template <class T>
NCV_ALWAYS_INLINE T overflow_result(direction d, bool negative, bool& range_error) {
  range_error = true;
  T product = opaque(target<T>::max_finite(negative)) * opaque(target<T>::max_finite(false));
  if constexpr (target<T>::precision < 64) {
    (void)d;
    return product;
  } else {
    __asm__ volatile("" : : "f"(product));
    const bool away = d == to_nearest || (d == upward && !negative) || (d == downward && negative);
    return away ? target<T>::infinity(negative) : target<T>::max_finite(negative);
  }
}

// A tiny inexact result raises underflow and inexact as glibc's does (the smallest
// normal value squared, the product discarded).
template <class T>
NCV_ALWAYS_INLINE void signal_underflow() {
  T tiny = target<T>::make(false, 1, uint64_t(1) << (target<T>::precision - 1));
  T product = opaque(tiny) * opaque(tiny);
  if constexpr (sizeof(T) <= 8)
    __asm__ volatile("" : : "x"(product));
  else
    __asm__ volatile("" : : "f"(product));
}

// x = the magnitude's leading 128 bits (bit 127 set) and sticky; the value is
// x x 2^(exponent - 127), exponent the binade of its leading bit; d the caller's
// direction as target<T>::current() reads it.
template <class T>
NCV_ALWAYS_INLINE T round_magnitude(direction d, bool negative, u128 x, bool sticky, int64_t exponent,
                                    bool& range_error) {
  using tr = target<T>;
  constexpr int p = tr::precision;
  if (__builtin_expect(exponent >= tr::min_exponent && exponent <= tr::max_exponent, 1)) {
    // Normal: keep the leading p bits; the round bit is bit 127 - p.
    constexpr int shift = 128 - p;
    uint64_t m = uint64_t(x >> shift);
    bool round_bit = (x >> (shift - 1)) & 1;
    bool rest = sticky || (x & ((u128(1) << (shift - 1)) - 1)) != 0;
    if (rounds_up(d, negative, m & 1, round_bit, rest)) {
      ++m;
      if (p == 64 ? m == 0 : m == uint64_t(1) << p) {  // carried into the next binade
        m = uint64_t(1) << (p - 1);
        if (++exponent > tr::max_exponent) return overflow_result<T>(d, negative, range_error);
      }
    }
    return tr::make(negative, unsigned(exponent - tr::min_exponent + 1), m);
  }
  if (exponent > tr::max_exponent) return overflow_result<T>(d, negative, range_error);
  // Subnormal: the last kept bit has the weight of the smallest subnormal,
  // 2^(min_exponent - p + 1), which is bit 128 - p + (min_exponent - exponent) of x.
  int64_t shift = int64_t(128 - p) + (tr::min_exponent - exponent);
  uint64_t m = 0;
  bool round_bit = false, rest = true;  // below half the smallest subnormal: x != 0
  if (shift <= 128) {
    m = shift == 128 ? 0 : uint64_t(x >> shift);
    round_bit = (x >> (shift - 1)) & 1;
    rest = sticky || (x & ((u128(1) << (shift - 1)) - 1)) != 0;
  }
  bool inexact = round_bit || rest;
  if (rounds_up(d, negative, m & 1, round_bit, rest)) ++m;
  if (inexact) {
    // Tiny after rounding, unless the value lies in the binade below the smallest
    // normal and rounds up to it at the target's full precision.
    bool tiny = true;
    if (exponent == tr::min_exponent - 1) {
      constexpr int nshift = 128 - p;
      uint64_t mn = uint64_t(x >> nshift);
      bool nround = (x >> (nshift - 1)) & 1;
      bool nrest = sticky || (x & ((u128(1) << (nshift - 1)) - 1)) != 0;
      bool all_ones = p == 64 ? mn == ~uint64_t(0) : mn == (uint64_t(1) << p) - 1;
      tiny = !(all_ones && rounds_up(d, negative, true, nround, nrest));
    }
    if (tiny) {
      range_error = true;
      signal_underflow<T>();
    }
  }
  return tr::make(negative, 0, m);
}

// The same for a value known to lie strictly between its leading 64 bits top (bit 63
// set) and the next 64-bit pattern, in a normal binade (precision below 64, so that
// the round bit lies in top and the rest is non-zero).
template <class T>
NCV_ALWAYS_INLINE T round_inexact_normal(direction d, bool negative, uint64_t top, int64_t exponent, bool& range_error) {
  using tr = target<T>;
  constexpr int p = tr::precision;
  static_assert(p < 64);
  uint64_t m = top >> (64 - p);
  bool up = d == to_nearest ? (top >> (63 - p)) & 1 : d == upward ? !negative : d == downward && negative;
  m += up;
  if (m >> p) {
    m >>= 1;
    if (++exponent > tr::max_exponent) return overflow_result<T>(d, negative, range_error);
  }
  return tr::make(negative, unsigned(exponent - tr::min_exponent + 1), m);
}

template <class T>
NCV_ALWAYS_INLINE T round_binary_inline(bool negative, uint64_t high, uint64_t low, bool sticky, int64_t exponent,
                                        bool& range_error) {
  if (high == 0) return target<T>::make(negative, 0, 0);
  return round_magnitude<T>(target<T>::current(), negative, u128(high) << 64 | low, sticky, exponent + 63,
                            range_error);
}

}  // namespace ncv::exact

#endif
