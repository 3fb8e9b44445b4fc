// SPDX-License-Identifier: MIT
// The sixteen octal and hexadecimal parsers: the portable integer parser with the
// digits of the radix.
#include "numtext.h"
#include "radix/radix_traits.h"

// X(name, result type, radix, input form)
#define NCV_RADIX_PARSERS(X)                                 \
  X(__NCV_oct_str_to_i, int32_t, 8, counted)                 \
  X(__NCV_oct_str_to_u, uint32_t, 8, counted)                \
  X(__NCV_oct_str_to_ll, int64_t, 8, counted)                \
  X(__NCV_oct_str_to_ull, uint64_t, 8, counted)              \
  X(__NCV_oct_string_to_int, int32_t, 8, terminated)         \
  X(__NCV_oct_string_to_uint, uint32_t, 8, terminated)       \
  X(__NCV_oct_string_to_int64, int64_t, 8, terminated)       \
  X(__NCV_oct_string_to_uint64, uint64_t, 8, terminated)     \
  X(__NCV_hex_str_to_i, int32_t, 16, counted)                \
  X(__NCV_hex_str_to_u, uint32_t, 16, counted)               \
  X(__NCV_hex_str_to_ll, int64_t, 16, counted)               \
  X(__NCV_hex_str_to_ull, uint64_t, 16, counted)             \
  X(__NCV_hex_string_to_int, int32_t, 16, terminated)        \
  X(__NCV_hex_string_to_uint, uint32_t, 16, terminated)      \
  X(__NCV_hex_string_to_int64, int64_t, 16, terminated)      \
  X(__NCV_hex_string_to_uint64, uint64_t, 16, terminated)

#define NCV_DEFINE_RADIX_PARSER(name, T, radix, form)                                  \
  NCV_EXPORT T name NCV_PARSER_PARAMS_##form {                                         \
    return ncv::parse_integer<T, radix, ncv::input::form> NCV_PARSER_CALL_##form;      \
  }
NCV_RADIX_PARSERS(NCV_DEFINE_RADIX_PARSER)
