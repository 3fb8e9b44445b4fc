/* SPDX-License-Identifier: MIT */
// The formatters' exact road, for the precisions and magnitudes the short roads do not
// cover and for every long double: the exact decimal expansion rounded once at the cut
// (float_format/exact_decimal.h), laid out as glibc's printf lays it out. No
// allocation, no libc, no locale; at most 19 KiB of stack. The non-canonical x87
// patterns alone are printed by libc.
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

// f(conversion_is<C>{}) for the conversion c: callers that keep one procedure per
// conversion reach it from a run-time conversion with this one switch.
template <conversion C>
struct conversion_is {
  static constexpr conversion value = C;
};

template <class F>
NCV_ALWAYS_INLINE auto with_conversion(conversion c, F f) {
  switch (c) {
    case conversion::general: return f(conversion_is<conversion::general>{});
    case conversion::exponential: return f(conversion_is<conversion::exponential>{});
    default: return f(conversion_is<conversion::fixed>{});
  }
}

// glibc's text of value under the conversion with the precision argument (negative:
// 6), written under discipline D, with "." as the decimal point: returns its length L.
// A "%.*e" or "%.*f" text longer than INT_MAX is not written: the result is -1 with
// errno EOVERFLOW, and only the zero byte is written (terminated discipline, cap >= 1).
// The rounding direction is the x87 control word's, which glibc's printf reads
// (fesetround sets it and MXCSR alike); the x87 precision field plays no part.
// A non-canonical x87 pattern is printed by libc, under the C locale when the caller's
// point is another (the caller's locale in place again on return): the copy
// discipline prints straight into the buffer when the text and its zero byte fit,
// through a local area for a text below 256 bytes, else through a staging buffer from
// malloc (0 with the buffer untouched when it cannot be had); when the C locale cannot
// be had the terminated discipline returns -1 (only its zero byte written) and the
// copy discipline 0.
template <discipline D, class Value>
int32_t delegate_print(char* buf, size_t cap, conversion c, int32_t precision, Value value);

// The length of the text of "%.*e" / "%.*f" at a precision within a text's margin of
// INT_MAX, or -1 for the precisions that cannot overflow the int result (and for NaNs,
// infinities and non-canonical patterns, whose texts ignore the precision). Exposed
// for tests.
template <class Value>
int64_t long_text_length(conversion c, int32_t precision, Value value);

// At and above this precision every finite double and long double prints exactly:
// the longest exact expansion has 16445 decimals (2^-16445) and 11514 significant
// digits, so a larger precision only appends zeros to a "%.*e" or "%.*f" text.
inline constexpr int32_t exact_print_precision = 20000;

}  // namespace ncv

#endif
