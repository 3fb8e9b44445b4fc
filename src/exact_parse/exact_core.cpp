/* SPDX-License-Identifier: MIT */
// The exact conversions out of line, and their fallback.
#include "exact_parse/exact_core.h"

#include "exact_parse/big_decimal.h"
#include "exact_parse/binary_rounding.h"
#include "exact_parse/decimal_to_binary.h"

namespace ncv::exact {

// The fallback. The value t lies in [low, high]; every rounding boundary of the target
// there is a multiple of 2^f, f = scale + half_unit - 1 (half a unit in the last place
// of the finer of the at most two binades that [low, high] meets). The largest
// multiple j x 2^f not above t, and whether t equals it, decide the rounding: t rounds
// as j x 2^f itself when equal, else as any value strictly between j x 2^f and the
// next multiple. j is found by bisection over [low >> (f - scale), high >> (f - scale)]
// with one exact comparison per step. Few steps: P is at least 2^190 and the multiples
// are at least 2^125 of its units apart; the interval spans 2^96 (the power's error
// both ways) plus, with digits cut after the 19th, the successor's 2^(128 + z), z <= 4:
// at most 2^7 multiples for long double, 2 for double and float.
//
// Digit bound: G x 2^f < 2^(f + 68) (G < 2^67) and f >= min_exponent - precision - 1
// (-151, -1076, -16447). For f >= 0 every G x 2^f is an integer, and the digits down to
// the units (at most max_log10 + 2) suffice; for f < 0 G x 2^f is a multiple of 10^f,
// and the digits down to position f number at most log10(2^(f + 68)) - f + 1
// <= 21.5 - 0.699 f: 127.6, 774.1 and 11518.1, below max_digits (150, 800, 11600). With
// t truncated after those digits to t', no multiple of 10^f lies in (t', t], so t'
// compares with every G x 2^f as t does, the non-zero rest breaking ties upward.
// Capacity: the digits hold at most max_digits x log2(10) bits (499, 2658, 38535); the
// power 5^|q| at most (max_digits - min_log10) x log2(5) bits, with G 67 more (524,
// 2673, 38540); after the alignment shift both sides are within a factor 2 of
// t x 2^-min(q, f), so no side exceeds the larger of these by more than 2 bits: 12,
// 48 and 640 limbs hold them. Stack: three such integers, about 0.3, 1.2 and 15.4 KB,
// whatever the length of the text.
template <class T>
T decimal_fallback(const significant_digits& s, const located_value& v, direction d, bool negative,
                   bool& range_error) {
  using lim = decimal_limits<T>;
  const int rf = v.half_unit - 1;
  const int64_t f = v.scale + rf;
  decimal_comparison<lim::limbs> cmp(s.digits, s.exponent, f, lim::max_digits);
  u128 lo = shift_right(v.low, rf), hi = shift_right(v.high, rf);
  int c_lo = 2;  // the sign of t - lo x 2^f once known
  while (lo < hi) {
    u128 mid = lo + (hi - lo + 1) / 2;
    int c = cmp.against(mid);
    if (c >= 0) {
      lo = mid;
      c_lo = c;
      if (c == 0) break;
    } else {
      hi = mid - 1;
    }
  }
  if (c_lo == 2) c_lo = cmp.against(lo);
  if (lo == 0) return tiny_value<T>(d, negative, range_error);  // t below 2^f
  // lo x 2^rf has no bits below 64: its leading 128 bits are lo << (rf - 64).
  u128 x = lo << (rf - 64);
  int z = x >> 64 ? __builtin_clzll(uint64_t(x >> 64)) : 64 + __builtin_clzll(uint64_t(x));
  return round_magnitude<T>(d, negative, x << z, c_lo != 0, v.scale + 191 - z, range_error);
}

// for the conversions to nearest of chars_to_binary.cpp
template float decimal_fallback<float>(const significant_digits&, const located_value&, direction, bool, bool&);
template double decimal_fallback<double>(const significant_digits&, const located_value&, direction, bool, bool&);

template <class T>
__attribute__((noinline)) T decimal_to_binary_rest(const decimal_number& number, bool& range_error) {
  return decimal_to_binary_all<T>(number, range_error);
}

// for readers that take the short road inline (decimal_to_binary_short)
template float decimal_to_binary_rest<float>(const decimal_number&, bool&);
template double decimal_to_binary_rest<double>(const decimal_number&, bool&);
template long double decimal_to_binary_rest<long double>(const decimal_number&, bool&);

float to_float(const decimal_number& number, bool& range_error) {
  return decimal_to_binary<float>(number, range_error);
}

double to_double(const decimal_number& number, bool& range_error) {
  return decimal_to_binary<double>(number, range_error);
}

long double to_long_double(const decimal_number& number, bool& range_error) {
  return decimal_to_binary<long double>(number, range_error);
}

template <class T>
T round_binary(bool negative, uint64_t high, uint64_t low, bool sticky, int64_t exponent, bool& range_error) {
  return round_binary_inline<T>(negative, high, low, sticky, exponent, range_error);
}

template <class T>
T round_binary(bool negative, uint64_t significand, bool sticky, int64_t exponent, bool& range_error) {
  return round_binary_inline<T>(negative, significand, 0, sticky, exponent, range_error);
}

template float round_binary<float>(bool, uint64_t, bool, int64_t, bool&);
template double round_binary<double>(bool, uint64_t, bool, int64_t, bool&);
template float round_binary<float>(bool, uint64_t, uint64_t, bool, int64_t, bool&);
template double round_binary<double>(bool, uint64_t, uint64_t, bool, int64_t, bool&);
template long double round_binary<long double>(bool, uint64_t, uint64_t, bool, int64_t, bool&);

}  // namespace ncv::exact
