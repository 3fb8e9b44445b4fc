/* SPDX-License-Identifier: MIT */
// Printing through libc, for the precisions and magnitudes the native formatters do not
// cover and for every long double. One mechanism serves every delegated path.
#ifndef NCV_FLOAT_FORMAT_DELEGATE_H
#define NCV_FLOAT_FORMAT_DELEGATE_H

#include "common/ncv.h"

// libc's fortified print entry. Flag 1 and an object size of all ones make it behave
// as plain snprintf, subject only to libc's own checks for that flag.
extern "C" int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...);

namespace ncv {

inline constexpr int fortify_flag = 1;
inline constexpr size_t no_object_size = ~size_t(0);

// The printf conversion of a style: "%.*g", "%.*e" or "%.*f" ("L" for long double).
enum class conversion { general, exponential, fixed };

// libc's text of value under the conversion with the precision argument, written under
// discipline D, with "." as the decimal point whatever the calling thread's locale:
// the print runs under the C locale when the caller's radix is another, and the
// caller's locale is in place again on return.
//   terminated: snprintf's own rule on the caller's buffer;
//   copy: the first min(cap, L + 1) bytes of the text and its zero byte, through a
//   staging buffer from malloc; 0 with the buffer untouched when that cannot be had.
// Returns libc's result: L, or negative when libc fails. A "%.*e" or "%.*f" text longer
// than INT_MAX (a precision near INT_MAX) is not printed: the result is -1 with errno
// EOVERFLOW, and only the zero byte is written (terminated discipline, cap >= 1). When
// the C locale cannot be had the terminated discipline returns -1 the same way (errno
// as newlocale left it) and the copy discipline 0 with nothing written.
template <discipline D, class Value>
int32_t delegate_print(char* buf, size_t cap, conversion c, int32_t precision, Value value);

// The length of the text of "%.*e" / "%.*f" at a precision of at least
// exact_print_precision, or -1 for the precisions that cannot overflow the int result
// (and for NaNs and infinities, whose text ignores the precision). Exposed for tests.
template <class Value>
int64_t long_text_length(conversion c, int32_t precision, Value value);

// At and above this precision every finite double and long double prints exactly:
// the longest exact expansion has 16445 decimals (2^-16445) and fewer than 11600
// significant digits, so a larger precision only appends zeros to a "%.*e" or "%.*f"
// text.
inline constexpr int32_t exact_print_precision = 20000;

}  // namespace ncv

#endif
