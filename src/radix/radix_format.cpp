// SPDX-License-Identifier: MIT
// The sixteen octal and hexadecimal formatters: the portable integer formatter with
// the digit pairs of the radix.
#include "numtext.h"
#include "radix/radix_traits.h"

// X(name, value type, radix, discipline)
#define NCV_RADIX_FORMATTERS(X)                              \
  X(__NCV_i_to_oct_str, int32_t, 8, copy)                    \
  X(__NCV_u_to_oct_str, uint32_t, 8, copy)                   \
  X(__NCV_ll_to_oct_str, int64_t, 8, copy)                   \
  X(__NCV_ull_to_oct_str, uint64_t, 8, copy)                 \
  X(__NCV_i_to_hex_str, int32_t, 16, copy)                   \
  X(__NCV_u_to_hex_str, uint32_t, 16, copy)                  \
  X(__NCV_ll_to_hex_str, int64_t, 16, copy)                  \
  X(__NCV_ull_to_hex_str, uint64_t, 16, copy)                \
  X(__NCV_int_to_oct_string, int32_t, 8, terminated)         \
  X(__NCV_uint_to_oct_string, uint32_t, 8, terminated)       \
  X(__NCV_int64_to_oct_string, int64_t, 8, terminated)       \
  X(__NCV_uint64_to_oct_string, uint64_t, 8, terminated)     \
  X(__NCV_int_to_hex_string, int32_t, 16, terminated)        \
  X(__NCV_uint_to_hex_string, uint32_t, 16, terminated)      \
  X(__NCV_int64_to_hex_string, int64_t, 16, terminated)      \
  X(__NCV_uint64_to_hex_string, uint64_t, 16, terminated)

#define NCV_DEFINE_RADIX_FORMATTER(name, T, radix, disc)                          \
  NCV_EXPORT int32_t name(char* buf, size_t cap, T value) {                      \
    return ncv::format_integer<T, radix, ncv::discipline::disc>(buf, cap, value); \
  }
NCV_RADIX_FORMATTERS(NCV_DEFINE_RADIX_FORMATTER)
