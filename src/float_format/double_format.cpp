// SPDX-License-Identifier: MIT
// The six double formatters: three styles under the two disciplines.
#include "float_format/double_format.h"

// Instantiates the formatter templates as exported functions with no logic of their own: arguments
// pass through unchanged, so the template resolves a negative precision and chooses between native
// digits and libc.
#define NCV_DEFINE_DOUBLE_FORMATTER(name, procedure, disc)                               \
  NCV_EXPORT int32_t name(char* buf, size_t cap, int32_t precision, double value) {      \
    return ncv::procedure<ncv::discipline::disc>(buf, cap, precision, value);            \
  }

// The discipline is a template argument, so functions sharing a procedure round and lay out digits
// identically.
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str, format_double_general, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_e, format_double_exponential, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_f, format_double_fixed, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string, format_double_general, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_e, format_double_exponential, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_f, format_double_fixed, terminated)
