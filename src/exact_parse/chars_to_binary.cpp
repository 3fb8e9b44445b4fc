// SPDX-License-Identifier: MIT
// numtext.hpp's from_chars for float and double: a decimal number of <charconv>'s grammar
// in [first, last) to the correctly rounded value, rounded to nearest with ties to even
// whatever the caller's rounding direction, read once and without errno:
//   [-] digits [. digits] [(e|E) [+-] digits]    at least one digit, "." the point
// The roads are the drop-in parsers' (decimal_to_binary.h), given the direction
// to_nearest instead of reading the caller's: each is proved for every direction it is
// given, so the value and the range error are those of __NCV_strntod / __NCV_strntof
// under round-to-nearest on the same digits. The SSE road for exact operands, which
// would round in MXCSR's direction, is left out; its texts take the one-word road (or,
// at a midpoint, the wider ones), which rounds in integers. No SSE or x87 operation
// gives the result, so neither the direction nor FTZ/DAZ nor the x87 precision field
// changes it; the overflow and underflow roads raise their flags as the drop-in's do.
#include <errno.h>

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

template <class T>
NCV_ALWAYS_INLINE int read_chars(const char* first, const char* last, int format, T* value, const char** end) {
  // The whole range may be read: word reads of the digit runs up to last itself.
  const counted at{last, last};
  const char* p = first;
  const bool negative = at(p) == '-';
  p += negative;
  const char c = at(p);
  if (!is_digit(c) && !(c == '.' && is_digit(at(p + 1)))) {
    *end = first;
    return EINVAL;
  }
  while (at(p) == '0') ++p;
  uint64_t w = 0;  // the digits as an integer, while there are at most 19
  const char* const integer = p;
  p = at.take_digits(p, w);
  const size_t integer_count = size_t(p - integer);
  const char* fraction = p;
  size_t fraction_count = 0;
  bool zero = integer_count == 0;
  if (at(p) == '.') {
    fraction = ++p;
    if (zero) {
      while (at(p) == '0') ++p;
      zero = !is_digit(at(p));
    }
    p = at.take_digits(p, w);
    fraction_count = size_t(p - fraction);
  }
  int64_t exponent = 0;
  if (format & format_scientific) {
    const char* q = p;
    if (is_letter(at(p), 'e') && read_exponent(++q, at, exponent)) {
      p = q;
    } else if (!(format & format_fixed)) {
      *end = first;
      return EINVAL;
    }
  }
  *end = p;
  if (zero) {
    *value = special<T>::zero(negative);
    return 0;
  }
  bool range_error = false;
  T v;
  const int64_t q = exponent - int64_t(fraction_count);
  // Up to 19 digits (the zeros after the point included) w holds them all and is not
  // zero.
  if (!(integer_count + fraction_count <= 19 && q >= pow10_128_min && q <= pow10_128_max &&
        narrow_significand<T>(w, q, false, to_nearest, negative, v, range_error))) {
    decimal_number n;
    n.integer = integer;
    n.integer_count = integer_count;
    n.fraction = fraction;
    n.fraction_count = fraction_count;
    n.exponent = exponent;
    n.negative = negative;
    v = nearest_rest<T>(n, range_error);
  }
  if (__builtin_expect(range_error, 0) && out_of_range(v)) return ERANGE;
  *value = v;
  return 0;
}

}  // namespace
}  // namespace ncv::exact

NCV_EXPORT int __NCV_chars_to_d(const char* first, const char* last, int format, double* value, const char** end) {
  return ncv::exact::read_chars(first, last, format, value, end);
}

NCV_EXPORT int __NCV_chars_to_f(const char* first, const char* last, int format, float* value, const char** end) {
  return ncv::exact::read_chars(first, last, format, value, end);
}
