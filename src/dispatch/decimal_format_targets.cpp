// SPDX-License-Identifier: MIT
// The portable (B.A) and SSE4.2 (B.P) targets of the decimal formatters. B.P reaches
// B_sse4 through the dynamic binding of that exported name, so it lives apart from it.
#include "decimal/integer_format.h"
#include "dispatch/dispatched.h"

#define NCV_DEFINE_FORMAT_TARGETS(base, T, disc)                                 \
  NCV_EXPORT int32_t base##_A(char* buf, size_t cap, T value) {                 \
    return ncv::format_integer<T, 10, ncv::discipline::disc>(buf, cap, value);   \
  }                                                                              \
  NCV_EXPORT int32_t base##_P(char* buf, size_t cap, T value) { return base##_sse4(buf, cap, value); }
NCV_DECIMAL_FORMATTERS(NCV_DEFINE_FORMAT_TARGETS)
