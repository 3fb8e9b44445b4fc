/* SPDX-License-Identifier: MIT */
// The final rounding of the decimal-to-binary parsers as inline procedures, so that a
// parser's common case (a result in the normal range) needs no call; the internal
// routines of round_and_signal.cpp are the same procedures out of line. Every rounding
// is one addition (or, for long double underflow, one multiplication) made by the
// processor in the target format, so that the result and the inexact flag follow the
// caller's rounding direction; float and double use SSE arithmetic, long double the x87
// unit.
#ifndef NCV_FLOAT_PARSE_FINAL_ROUNDING_H
#define NCV_FLOAT_PARSE_FINAL_ROUNDING_H

#include "float_parse/round_and_signal.h"

namespace ncv::rounding {

// float and double share one procedure; a format gives its thresholds on E (for the
// value (S + L / 2^64) x 2^E), its bit patterns and the tail operand's field.
struct float_format {
  using F = float;
  using U = uint32_t;
  static constexpr int frac_bits = 23;
  static constexpr int max_e = 64;             // above: overflow
  static constexpr int min_normal_e = -189;    // biased exponent E + 190 >= 1
  // From here on a non-zero tail t x 2^(23 + E) is normal: see round_scaled.
  static constexpr int min_scaled_e = -149;
  static constexpr int half_unit_e = -213;     // value in [1/2, 1) of the smallest subnormal
  static constexpr int subnormal_shift = -149;  // k = subnormal_shift - E, 41 to 63
  // The largest 24-bit significand as S, and half a unit of it.
  static constexpr uint64_t max_significand = 0xFFFFFF0000000000;
  static constexpr uint64_t half_unit = uint64_t(1) << 39;
  static constexpr U infinity = 0x7F800000, max_finite = 0x7F7FFFFF, smallest_normal = 0x00800000;
  static constexpr U one = 0x3F800000, two = 0x40000000;
  static constexpr U top_exponent = 0x5F000000;  // 2^63
  static constexpr U tail_biased = 0x56800000;   // 2^46: 2^46 + t x 2^23 holds t exactly
  static constexpr U tail_bias = 0xD6800000;     // -2^46
  // Rounding addends against a unit of 2^-23 in [1, 2).
  static constexpr U above_half = 0x33840000, exactly_half = 0x33800000, below_half = 0x32800000;

  // Bits 23 to 39 of S with bits 0 to 22 folded into a sticky bit 23: the rounding
  // position for 24 bits is bit 40, so the sum still rounds S correctly.
  static NCV_ALWAYS_INLINE U tail_field(uint64_t s, uint64_t) {
    return U((s >> 23) & 0x1FFFF) | U((s & 0x7FFFFF) != 0);
  }
};

struct double_format {
  using F = double;
  using U = uint64_t;
  static constexpr int frac_bits = 52;
  static constexpr int max_e = 960;
  static constexpr int min_normal_e = -1085;   // biased exponent E + 1086 >= 1
  // From here on a non-zero tail t x 2^(E - 41) is normal: see round_scaled.
  static constexpr int min_scaled_e = -981;
  static constexpr int half_unit_e = -1138;
  static constexpr int subnormal_shift = -1074;  // k = 12 to 63
  static constexpr uint64_t max_significand = 0xFFFFFFFFFFFFF800;
  static constexpr uint64_t half_unit = uint64_t(1) << 10;
  static constexpr U infinity = 0x7FF0000000000000, max_finite = 0x7FEFFFFFFFFFFFFF;
  static constexpr U smallest_normal = 0x0010000000000000;
  static constexpr U one = 0x3FF0000000000000, two = 0x4000000000000000;
  static constexpr U top_exponent = 0x43E0000000000000;  // 2^63
  static constexpr U tail_biased = 0x40A0000000000000;   // 2048: 2048 + t x 2^-41 holds t exactly
  static constexpr U tail_bias = 0xC0A0000000000000;     // -2048
  static constexpr U above_half = 0x3CA0800000000000, exactly_half = 0x3CA0000000000000;
  static constexpr U below_half = 0x3C80000000000000;

  // The low 11 bits of S, then bits 23 to 63 of L; bits 0 to 22 of L take no part.
  static NCV_ALWAYS_INLINE U tail_field(uint64_t s, uint64_t l) {
    return ((s << 41) | (l >> 23)) & 0xFFFFFFFFFFFFF;
  }
};

static_assert(__builtin_bit_cast(float, float_format::above_half) == 0x1.08p-24f);
static_assert(__builtin_bit_cast(float, float_format::exactly_half) == 0x1p-24f);
static_assert(__builtin_bit_cast(float, float_format::below_half) == 0x1p-26f);
static_assert(__builtin_bit_cast(float, float_format::tail_bias) == -0x1p46f);
static_assert(__builtin_bit_cast(double, double_format::above_half) == 0x1.08p-53);
static_assert(__builtin_bit_cast(double, double_format::exactly_half) == 0x1p-53);
static_assert(__builtin_bit_cast(double, double_format::below_half) == 0x1p-55);
static_assert(__builtin_bit_cast(double, double_format::tail_bias) == -2048.0);

template <class T>
NCV_ALWAYS_INLINE typename T::F from_bits(typename T::U u) {
  return bit_cast<typename T::F>(u);
}

template <class T>
NCV_ALWAYS_INLINE typename T::U to_bits(typename T::F f) {
  return bit_cast<typename T::U>(f);
}

template <class T>
NCV_ALWAYS_INLINE typename T::F overflow(typename T::U sign) {
  set_erange();
  return from_bits<T>(sign | T::infinity);
}

// E >= min_normal_e: S rounded to the format's precision by one addition of the top
// bits and the tail, then scaled by 2^E through the exponent field.
template <class T>
NCV_ALWAYS_INLINE typename T::U normal_bits(typename T::U sign, int e, uint64_t s, uint64_t l) {
  using U = typename T::U;
  constexpr U frac_mask = (U(1) << T::frac_bits) - 1;
  auto top = from_bits<T>(sign | T::top_exponent | U((s >> (63 - T::frac_bits)) & frac_mask));
  auto tail = from_bits<T>(T::tail_biased | T::tail_field(s, l)) + from_bits<T>(T::tail_bias);
  tail = from_bits<T>(to_bits<T>(tail) | sign);
  // The sum lies in [2^63, 2^64] in magnitude: exponent field 2^63's, or one more.
  return to_bits<T>(opaque(top) + opaque(tail)) + (U(e) << T::frac_bits);
}

template <class T>
NCV_ALWAYS_INLINE typename T::F round_normal(typename T::U sign, int e, uint64_t s, uint64_t l) {
  using U = typename T::U;
  U r = normal_bits<T>(sign, e, s, l);
  // At e = max_e the boundary test lets S = max_significand through; for double its
  // tail from L can carry a sum rounded away from zero to 2^64, which lands on
  // infinity: a range error like any other. (float has no tail there.)
  if ((r & ~(U(1) << (sizeof(U) * 8 - 1))) == T::infinity) set_erange();
  return from_bits<T>(r);
}

// min_normal_e - 1 >= E > half_unit_e, outside the boundary case: the fraction field
// of S / 2^k rounded by one addition to 1 + m x 2^-frac_bits in the current direction.
template <class T>
NCV_ALWAYS_INLINE typename T::U round_subnormal_field(typename T::U sign, int e, uint64_t s) {
  using U = typename T::U;
  int k = T::subnormal_shift - e;
  U m = U(s >> k);
  uint64_t rest = s & ((uint64_t(1) << k) - 1);
  if (rest == 0) return m;
  uint64_t half = uint64_t(1) << (k - 1);
  U addend = (rest & half) ? (rest == half ? T::exactly_half : T::above_half) : T::below_half;
  auto sum = opaque(from_bits<T>(sign | T::one | m)) + opaque(from_bits<T>(sign | addend));
  U magnitude = to_bits<T>(sum) & ~(U(1) << (sizeof(U) * 8 - 1));
  return magnitude >= T::two ? T::smallest_normal : magnitude & ((U(1) << T::frac_bits) - 1);
}

// E < min_normal_e. The results at the two ends (zero or the smallest subnormal below,
// the smallest normal at the top) are those of round-to-nearest-even, whatever the
// direction. The product by 1.0 sees any flush to zero the processor applies.
template <class T>
NCV_ALWAYS_INLINE typename T::F round_subnormal(typename T::U sign, int e, uint64_t s) {
  using U = typename T::U;
  U m;
  if (e <= T::half_unit_e)
    m = e == T::half_unit_e && s != uint64_t(1) << 63 ? 1 : 0;
  else if (e == T::min_normal_e - 1 && s >= T::max_significand)
    m = T::smallest_normal;
  else
    m = round_subnormal_field<T>(sign, e, s);
  auto r = from_bits<T>(m) * opaque(from_bits<T>(sign | T::one));
  if (r == 0) set_erange();
  return r;
}

template <class T>
NCV_ALWAYS_INLINE typename T::F round_and_signal(int sign, int e, uint64_t s, uint64_t l) {
  using U = typename T::U;
  const U sign_bit = U(sign & 1) << (sizeof(U) * 8 - 1);
  if (e > T::max_e) return overflow<T>(sign_bit);
  if (e == T::max_e && s > T::max_significand) {
    // Decided as round-to-nearest-even would; the low word is not consulted.
    if (s >= T::max_significand + T::half_unit) return overflow<T>(sign_bit);
    return from_bits<T>(sign_bit | T::max_finite);
  }
  if (e >= T::min_normal_e) return round_normal<T>(sign_bit, e, s, l);
  return round_subnormal<T>(sign_bit, e, s);
}

// Addends for a significand in [1, 2) (a unit of 2^-63), as floats.
constexpr uint32_t x87_above_half = 0x1F840000, x87_exactly_half = 0x1F800000;
constexpr uint32_t x87_below_half = 0x1E800000;
static_assert(__builtin_bit_cast(float, x87_above_half) == 0x1.08p-64f);
static_assert(__builtin_bit_cast(float, x87_exactly_half) == 0x1p-64f);
static_assert(__builtin_bit_cast(float, x87_below_half) == 0x1p-66f);
constexpr unsigned x87_tiny_exponent = 0x0002;    // 2^-16381
constexpr unsigned x87_near_unit_exponent = 0x3FBE;  // with 0xA000000000000000: 1.25 x 2^-65

// The largest finite value plus 2^(b - 16383) (b an exponent field of 0x7FBF and
// more): an overflow the x87 adder resolves by direction, raising overflow and inexact.
NCV_ALWAYS_INLINE long double x87_overflow(unsigned sign, unsigned b_exponent) {
  return opaque(make_x87(sign | 0x7FFE, ~uint64_t(0))) + opaque(make_x87(sign | b_exponent, integer_bit));
}

// E >= -16445: S + L / 2^64 rounded to 64 bits by the x87 adder, then scaled by 2^E in
// the exponent field. S alone has exponent field 0x403E; L / 2^64 is normalised.
NCV_ALWAYS_INLINE long double x87_round_normal(unsigned sign, int e, uint64_t s, uint64_t l) {
  long double b = make_x87(sign, 0);
  if (l != 0) {
    int n = __builtin_clzll(l);
    b = make_x87(sign | unsigned(0x3FFE - n), l << n);
  }
  x87_fields r = fields_of(opaque(make_x87(sign | 0x403E, s)) + opaque(b));
  unsigned field = r.sign_exponent & 0x7FFFu;  // 0x403F when the sum rounded up to 2^64
  // At E = 16320 that carry (away from zero only) leaves the range: let the adder
  // overflow so that the flags report it.
  if (e == 16320 && field == 0x403F) return x87_overflow(sign, 0x7FC1);
  return make_x87(sign | ((field + unsigned(e)) & 0x7FFFu), r.significand);
}

// E < -16445: a subnormal significand, rounded by one addition to 1 + m x 2^-63, or
// at the lower end a product that underflows in the x87 multiplier.
NCV_ALWAYS_INLINE long double x87_round_subnormal(unsigned sign, int e, uint64_t s, uint64_t l) {
  if (e <= -16509) {
    long double x = e == -16509 && s != integer_bit ? make_x87(sign | x87_near_unit_exponent, 0xA000000000000000)
                                                    : make_x87(sign | x87_tiny_exponent, integer_bit);
    return opaque(x) * opaque(make_x87(x87_tiny_exponent, integer_bit));
  }
  if (e == -16446 && s == ~uint64_t(0)) return make_x87(sign | 1, integer_bit);
  int k = -16445 - e;  // 1 to 63
  uint64_t m = s >> k, rest = s & ((uint64_t(1) << k) - 1);
  if (rest == 0) return make_x87(sign, m);
  uint64_t half = uint64_t(1) << (k - 1);
  uint32_t addend = (rest & half) ? (rest != half || l != 0 ? x87_above_half : x87_exactly_half) : x87_below_half;
  long double b = bit_cast<float>(addend);
  if (sign) b = -b;
  x87_fields r = fields_of(opaque(make_x87(sign | 0x3FFF, m | integer_bit)) + opaque(b));
  return make_x87(sign, r.significand & ~integer_bit);
}

NCV_ALWAYS_INLINE long double round_and_signal_x87(int sign, int e, uint64_t s, uint64_t l) {
  const unsigned sign_bit = unsigned(sign & 1) << 15;
  if (e > 16320) return x87_overflow(sign_bit, 0x7FC1);
  // At least half a unit above the largest finite value.
  if (e == 16320 && s == ~uint64_t(0) && l >= integer_bit)
    return x87_overflow(sign_bit, l < 0xC000000000000000 ? 0x7FBF : 0x7FC0);
  if (e >= -16445) return x87_round_normal(sign_bit, e, s, l);
  return x87_round_subnormal(sign_bit, e, s, l);
}


// The parsers' entry: the normal range below the overflow boundary inline, every other
// exponent through the out-of-line routine. Below max_e the sum of round_normal has an
// exponent field of at most max_e + bias + 1, one less than infinity's, so its
// infinity test is left out here.
//
// For min_scaled_e <= E < max_e the same addition is made on operands scaled by 2^E
// beforehand (their exponent fields moved by E), which leaves the result in a register
// with no integer step after the rounding. Every operand and the sum are then normal:
// the top is at least 2^(63 + E), the bias 2^(tail's bias exponent + E) and a non-zero
// tail at least its unit times 2^E, all at least the smallest normal from min_scaled_e
// on, and the sum stays below 2^(64 + max_e) (finite). Rounding to the format's
// precision commutes with scaling by 2^E when no operand and no result is subnormal,
// and the bias subtraction is exact, so the bits, the inexact flag and the absence of
// other flags are those of round_normal, also with subnormals flushed or treated as
// zero. The sign goes into both tail operands (the bias with the opposite sign), which
// makes the same exact tail.
template <class T>
NCV_ALWAYS_INLINE typename T::F round_scaled(typename T::U sign, int e, uint64_t s, uint64_t l) {
  using U = typename T::U;
  constexpr U frac_mask = (U(1) << T::frac_bits) - 1;
  const U shift = U(e) << T::frac_bits;  // modulo 2^width: moves an exponent field by E
  auto top = from_bits<T>(sign | (T::top_exponent + shift) | U((s >> (63 - T::frac_bits)) & frac_mask));
  auto tail = from_bits<T>(sign | (T::tail_biased + shift) | T::tail_field(s, l)) +
              from_bits<T>((T::tail_bias + shift) ^ sign);
  return opaque(top) + opaque(tail);
}

template <class T>
NCV_ALWAYS_INLINE typename T::F round_inline(int sign, int e, uint64_t s, uint64_t l) {
  using U = typename T::U;
  const U sign_bit = U(sign & 1) << (sizeof(U) * 8 - 1);
  if (__builtin_expect(e >= T::min_scaled_e && e < T::max_e, 1)) return round_scaled<T>(sign_bit, e, s, l);
  if (e >= T::min_normal_e && e < T::max_e) return from_bits<T>(normal_bits<T>(sign_bit, e, s, l));
  if constexpr (sizeof(U) == 4)
    return __NCV_round_and_signal_float(sign, e, s);
  else
    return __NCV_round_and_signal_double(sign, e, s, l);
}

}  // namespace ncv::rounding

#endif
