/* SPDX-License-Identifier: MIT */
// glibc's answer to the same question, for --compare.
#ifndef NUMTEXT_CLI_ORACLE_H
#define NUMTEXT_CLI_ORACLE_H

#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "table.h"

namespace cli {

// snprintf with the conversion of the type and layout: "%d", "%u", PRId64, PRIu64,
// "%o" and "%x" (a negative signed value as "-" and the digits of its magnitude, the
// text this library writes; glibc has no signed octal or hexadecimal conversion),
// "%.*g", "%.*e", "%.*f" (a float widened to double) and "%.*Lg" and kin; for the
// shortest style not glibc but libstdc++'s std::to_chars(first, last, value).
const char* glibc_format_name(type t, layout l);
// Writes under the discipline: terminated, snprintf itself; copy, snprintf into a
// staging buffer of cap + 1 bytes and the first min(cap, L + 1) of them.
int32_t glibc_format(char* buf, size_t cap, bool copy, type t, layout l, int32_t precision,
                     const value& v);

struct parse_answer {
  value v;
  size_t consumed;
  int err;
};

// strtol and kin (a 32-bit type read as the 64-bit function would read it on a
// platform where long has 32 bits: saturation and ERANGE at the 32-bit limits, "-1"
// wrapping for the unsigned type), strtof, strtod, strtold. The counted forms read a
// zero-terminated copy of the first length bytes; the digit-run forms read the digits
// of the run followed by "e" and the exponent.
const char* glibc_parse_name(type t);
parse_answer glibc_parse(type t, layout l, family fam, std::string_view text,
                         const parse_input& in);

}  // namespace cli

#endif
