/* SPDX-License-Identifier: MIT */
// The correctly rounded conversions behind the drop-in strtod, strtof and strtold: a
// decimal number as its text spells it, or a binary significand read from a hexadecimal
// text, to float, double or x87 long double, rounded once in the caller's rounding
// direction. Each also says whether glibc's parsers set ERANGE for the same number, so
// that the entry points can give glibc's errno. None allocates, calls libc or writes
// anything but its result; each reads only the digits it is given.
#ifndef NCV_EXACT_PARSE_EXACT_CORE_H
#define NCV_EXACT_PARSE_EXACT_CORE_H

#include <stddef.h>
#include <stdint.h>

namespace ncv::exact {

// Explicit exponents are saturated to +-exponent_limit by the reader: far beyond any
// exponent that can matter for any digit count a text can hold in memory, and small
// enough that adding a digit count to it cannot wrap.
inline constexpr int64_t exponent_limit = int64_t(1) << 60;

// A decimal number as the text spells it: the digits before the point and the digits
// after it (ASCII '0'..'9' only, either run may be empty but not both, leading and
// trailing zeros included), and the explicit exponent. Its value is
// (-1)^negative x integer.fraction x 10^exponent.
struct decimal_number {
  const char* integer;
  size_t integer_count;
  const char* fraction;
  size_t fraction_count;
  int64_t exponent;
  bool negative;
};

// The decimal number rounded to the target type in the caller's rounding direction.
// range_error is set to true exactly when glibc sets ERANGE for the same number
// (overflow, and underflow as glibc detects it), and left alone otherwise.
float to_float(const decimal_number& number, bool& range_error);
double to_double(const decimal_number& number, bool& range_error);
long double to_long_double(const decimal_number& number, bool& range_error);

// The value (-1)^negative x (high + (low + s) / 2^64) x 2^exponent, where high holds
// the leading 64 bits of the exact magnitude (bit 63 set; high == 0 only for zero), low
// the next 64 bits and 0 < s < 1 exactly when sticky (any further bit is non-zero),
// rounded to the target type in the caller's rounding direction; range_error as above.
// The hexadecimal reader's conversion, and the last step of the decimal ones. (long
// double needs the bit after its 64: a significand and a sticky bit alone cannot round
// it to nearest.)
template <class T>
T round_binary(bool negative, uint64_t high, uint64_t low, bool sticky, int64_t exponent,
               bool& range_error);

// The same from the leading 64 bits and a sticky bit alone: (significand + s) x
// 2^exponent, 0 < s < 1 exactly when sticky. Enough for float and double, whose rounding
// position lies within the 64 bits; not offered for long double.
template <class T>
T round_binary(bool negative, uint64_t significand, bool sticky, int64_t exponent, bool& range_error);
template <>
long double round_binary<long double>(bool, uint64_t, bool, int64_t, bool&) = delete;

}  // namespace ncv::exact

#endif
