// SPDX-License-Identifier: MIT
// The portable decimal formatters under their directly callable _generic names.
#include "decimal/integer_format.h"
#include "decimal/decimal_names.h"

#define NCV_DEFINE_GENERIC_FORMATTER(base, T, disc)                              \
  NCV_EXPORT int32_t base##_generic(char* buf, size_t cap, T value) {           \
    return ncv::format_integer<T, 10, ncv::discipline::disc>(buf, cap, value);   \
  }
NCV_DECIMAL_FORMATTERS(NCV_DEFINE_GENERIC_FORMATTER)
