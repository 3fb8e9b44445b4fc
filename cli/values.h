/* SPDX-License-Identifier: MIT */
// The values the user asks to format, read with libc's own conversions, and the
// display of values and bit patterns.
#ifndef NUMTEXT_CLI_VALUES_H
#define NUMTEXT_CLI_VALUES_H

#include <string_view>

#include "io.h"
#include "table.h"

namespace cli {

// Reads s (zero-terminated at s.size()), without the white space around it, as a value
// of type t. Integers: an optional sign and decimal digits, or "0x" and hexadecimal
// digits; floating point: anything strtof/strtod/strtold accept as a whole, read in
// round-to-nearest. Returns null, or
// the reason the text is refused ("not a number", "out of range for int32").
const char* read_value(type t, std::string_view s, value* v);

// s without the white space (C locale) before and after it, which a value may carry as
// a parser's text may.
std::string_view without_space(std::string_view s);

// The value as the shortest text that reads back to it ("0.1", "-inf", "-nan").
void put_value(output& o, const value& v);
// The bit pattern: 0x and 8 or 16 hexadecimal digits; for long double the 16-bit sign
// and exponent field, a colon and the 64-bit significand.
void put_bits(output& o, const value& v);
// Whether two values have the same bit pattern (the padding of long double ignored).
bool same_bits(const value& a, const value& b);

}  // namespace cli

#endif
