// SPDX-License-Identifier: MIT
// numtext.hpp's from_chars for float and double: a decimal number of <charconv>'s grammar
// in [first, last) to the correctly rounded value, rounded to nearest with ties to even
// whatever the caller's rounding direction, read once and without errno:
//   [-] digits [. digits] [(e|E) [+-] digits]    at least one digit, "." the point
// The roads are the drop-in parsers' (decimal_to_binary.h), given the direction
// to_nearest instead of reading the caller's: each is proved for every direction it is
// given, so the value and the range error are those of __NCV_strntod / __NCV_strntof
// under round-to-nearest on the same digits. The SSE road for exact operands, which
// rounds in MXCSR's direction, is taken only where SSE rounds to nearest; under
// another direction its texts take the one-word road (or, at a midpoint, the wider
// ones), which rounds in integers. Neither FTZ/DAZ (no operand or result of the SSE
// road is subnormal) nor the x87 precision field changes a result; the overflow and
// underflow roads raise their flags as the drop-in's do.
#include <errno.h>
#include <float.h>

#include "exact_parse/drop_in_text.h"
#include "numtext.h"

namespace ncv::exact {
namespace {

// The format bits of std::chars_format: scientific (an exponent is read) and fixed
// (an exponent is not required).
constexpr int format_scientific = 1, format_fixed = 2;

// Everything but the inline road, to nearest: more than 19 digits, a power beyond the
// 128-bit table, a value the one-word product leaves undecided.
template <class T>
__attribute__((noinline)) T nearest_rest(const decimal_number& number, bool& range_error) {
  return decimal_to_binary_all<T, nearest_direction>(number, range_error);
}

// Out of range as <charconv> says, of a result with a range error: a number that is
// not zero rounded to zero or overflowed (the value is then infinity, or under another
// direction in MXCSR the overflow product's largest finite value). The other results
// with a range error are in range: subnormal ones, and the smallest normal value where
// a value below it rounds up to it.
template <class T>
NCV_ALWAYS_INLINE bool out_of_range(T v) {
  using layout = typename target<T>::layout;
  const auto magnitude = bit_cast<typename layout::bits_type>(v) & ~layout::sign_mask;
  return magnitude == 0 || magnitude >= layout::infinity - 1;
}

// The whole range [first, last) is the caller's to read: word reads of the digit runs
// go up to last itself. The first byte alone decides an empty run (the integer part of
// "0.5" once its zero is skipped), and a word that holds a non-digit leaves its digits
// to the byte loop: the runs here are mostly short (one integer digit before the
// point), where a byte a digit costs less than the partial word's value.
struct whole_range : counted {
  NCV_ALWAYS_INLINE const char* take_digits(const char* p, uint64_t& w) const {
    if (p == limit || !is_digit(*p)) return p;
    while (limit - p >= 8) {
      uint64_t x;
      __builtin_memcpy(&x, p, 8);
      const uint64_t bad = ((x - 0x3030303030303030) | (x + 0x4646464646464646)) & 0x8080808080808080;
      if (bad != 0) break;
      w = w * 100000000 + eight_digit_value(x - 0x3030303030303030);
      p += 8;
    }
    for (unsigned d; p != limit && (d = digit_value(*p)) < 10; ++p) w = w * 10 + d;
    return p;
  }
};

// The parts of a number as read_number finds them.
struct chars_number {
  uint64_t w;  // the digits as an integer, while there are at most 19
  const char* integer;
  size_t integer_count;  // after the leading zeros
  const char* fraction;
  size_t fraction_count;  // the zeros after the point included
  int64_t exponent;
  bool zero;
};

// The number at p (after the sign), or null when there is none of the grammar; else
// the end of the number.
template <class Text>
NCV_ALWAYS_INLINE const char* read_number(const char* p, Text at, int format, chars_number& n) {
  const char c = at(p);
  if (!is_digit(c) && !(c == '.' && is_digit(at(p + 1)))) return nullptr;
  while (at(p) == '0') ++p;
  n.w = 0;
  n.integer = p;
  p = at.take_digits(p, n.w);
  n.integer_count = size_t(p - n.integer);
  n.fraction = p;
  n.fraction_count = 0;
  n.zero = n.integer_count == 0;
  if (at(p) == '.') {
    n.fraction = ++p;
    if (n.zero) {
      while (at(p) == '0') ++p;
      n.zero = !is_digit(at(p));
    }
    p = at.take_digits(p, n.w);
    n.fraction_count = size_t(p - n.fraction);
  }
  n.exponent = 0;
  if (format & format_scientific) {
    const char* q = p;
    if (is_letter(at(p), 'e') && read_exponent(++q, at, n.exponent))
      p = q;
    else if (!(format & format_fixed))
      return nullptr;
  }
  return p;
}

// Whether SSE rounds to nearest: 1 plus and 1 minus the smallest normal value are both
// 1 only there (upward the sum rounds up, downward and toward zero the difference
// rounds down). Two additions, which may raise the inexact flag; stmxcsr would stall.
template <class T>
NCV_ALWAYS_INLINE bool sse_to_nearest() {
  T one = 1, tiny = sizeof(T) == 4 ? T(FLT_MIN) : T(DBL_MIN);
  __asm__("" : "+x"(tiny));  // not a constant: the sums happen at run time
  return one + tiny == one - tiny;
}

template <class T>
NCV_ALWAYS_INLINE int store(T v, bool range_error, T* value) {
  if (__builtin_expect(range_error, 0) && out_of_range(v)) return ERANGE;
  *value = v;
  return 0;
}

// Every number the inline road leaves: read again, then every road of the drop-in
// parsers, to nearest.
template <class T>
__attribute__((noinline)) int read_rest(const char* first, const char* last, int format, T* value) {
  const whole_range at{{last, last}};
  chars_number n{};
  const bool negative = at(first) == '-';
  read_number(first + negative, at, format, n);
  decimal_number d;
  d.integer = n.integer;
  d.integer_count = n.integer_count;
  d.fraction = n.fraction;
  d.fraction_count = n.fraction_count;
  d.exponent = n.exponent;
  d.negative = negative;
  bool range_error = false;
  const T v = nearest_rest<T>(d, range_error);
  return store(v, range_error, value);
}

// The inline road: at most 19 digits (so w holds them all and is not zero) and a power
// within the 128-bit table; there the exact operands (a significand and a power of ten
// that the type holds exactly: one SSE multiplication or division, the correctly
// rounded result when SSE rounds to nearest) or the one-word product.
template <class T>
NCV_ALWAYS_INLINE int read_chars(const char* first, const char* last, int format, T* value, const char** end) {
  using lim = decimal_limits<T>;
  const whole_range at{{last, last}};
  const bool negative = at(first) == '-';
  chars_number n;
  const char* p = read_number(first + negative, at, format, n);
  if (p == nullptr) {
    *end = first;
    return EINVAL;
  }
  *end = p;
  if (n.zero) {
    *value = special<T>::zero(negative);
    return 0;
  }
  const int64_t q = n.exponent - int64_t(n.fraction_count);
  if (__builtin_expect(n.integer_count + n.fraction_count <= 19, 1)) {
    if (n.w <= lim::max_exact_significand && q >= -lim::max_exact_power && q <= lim::max_exact_power &&
        sse_to_nearest<T>()) {
      T x = T(n.w);
      if (negative) x = -x;
      *value = q >= 0 ? x * lim::powers[q] : x / lim::powers[-q];
      return 0;
    }
    bool range_error = false;
    T v;
    if (q >= pow10_128_min && q <= pow10_128_max &&
        narrow_significand<T>(n.w, q, false, to_nearest, negative, v, range_error))
      return store(v, range_error, value);
  }
  return read_rest<T>(first, last, format, value);
}

}  // namespace
}  // namespace ncv::exact

NCV_EXPORT int __NCV_chars_to_d(const char* first, const char* last, int format, double* value, const char** end) {
  return ncv::exact::read_chars(first, last, format, value, end);
}

NCV_EXPORT int __NCV_chars_to_f(const char* first, const char* last, int format, float* value, const char** end) {
  return ncv::exact::read_chars(first, last, format, value, end);
}
