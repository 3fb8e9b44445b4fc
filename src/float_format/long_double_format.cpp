// SPDX-License-Identifier: MIT
// The long double formatters. Every value takes the wide road (wide_format.h), and the
// exact road (delegate.h) where it declines; both read the x87 80-bit extended format
// as glibc's "L" conversions do. The precision argument passes unchanged (a negative
// one reads as 6); the two disciplines are the roads'.
#include "float_format/long_double_format.h"

#include "float_format/wide_format.h"
#include "numtext.h"

namespace ncv {

template <discipline D>
int32_t format_long_double(char* buf, size_t cap, conversion c, int32_t precision, long double value) {
  return print_wide_at<D>(buf, cap, c, precision, &value);
}

template int32_t format_long_double<discipline::copy>(char*, size_t, conversion, int32_t, long double);
template int32_t format_long_double<discipline::terminated>(char*, size_t, conversion, int32_t, long double);

}  // namespace ncv

// X(name, conversion, discipline)
#define NCV_LONG_DOUBLE_FORMATTERS(X)                      \
  X(__NCV_long_double_to_string, general, terminated)      \
  X(__NCV_long_double_to_string_e, exponential, terminated)    \
  X(__NCV_long_double_to_string_f, fixed, terminated)    \
  X(__NCV_ld_to_str, general, copy)                        \
  X(__NCV_ld_to_str_e, exponential, copy)                      \
  X(__NCV_ld_to_str_f, fixed, copy)

// The road reads the argument where the caller put it (no copy of it by value).
#define NCV_DEFINE_LONG_DOUBLE_FORMATTER(name, conv, disc)                                            \
  NCV_EXPORT int32_t name(char* buf, size_t cap, int32_t precision, long double value) {               \
    return ncv::print_wide_at_as<ncv::discipline::disc, ncv::conversion::conv>(buf, cap, precision, &value); \
  }
NCV_LONG_DOUBLE_FORMATTERS(NCV_DEFINE_LONG_DOUBLE_FORMATTER)
