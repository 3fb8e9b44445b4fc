/* SPDX-License-Identifier: MIT */
// The sixteen decimal conversions that are dispatched by processor, and the
// declarations of their five names. Each conversion B is exported as B (the weak
// dispatcher), B.A (the portable target), B.P (the SSE4.2 target, forwarding to
// B_sse4), B_generic and B_sse4. The procedures here and the dispatchers in dispatch/
// both use these lists; dispatch/ builds on decimal/, never the other way.
#ifndef NCV_DECIMAL_DECIMAL_NAMES_H
#define NCV_DECIMAL_DECIMAL_NAMES_H

#include "common/ncv.h"
#include "decimal/integer_parse.h"

// X(base name, value type, discipline)
#define NCV_DECIMAL_FORMATTERS(X)             \
  X(__NCV_i_to_str, int32_t, copy)            \
  X(__NCV_u_to_str, uint32_t, copy)           \
  X(__NCV_ll_to_str, int64_t, copy)           \
  X(__NCV_ull_to_str, uint64_t, copy)         \
  X(__NCV_int_to_string, int32_t, terminated) \
  X(__NCV_uint_to_string, uint32_t, terminated) \
  X(__NCV_int64_to_string, int64_t, terminated) \
  X(__NCV_uint64_to_string, uint64_t, terminated)

// The C++ spellings B_A and B_P stand for the exported names "B.A" and "B.P".
#define NCV_DECLARE_FORMATTER_NAMES(base, T, disc)                                        \
  extern "C" int32_t base(char* buf, size_t cap, T value);                                \
  extern "C" int32_t base##_A(char* buf, size_t cap, T value) NCV_ASM_NAME(#base ".A");   \
  extern "C" int32_t base##_P(char* buf, size_t cap, T value) NCV_ASM_NAME(#base ".P");   \
  extern "C" int32_t base##_generic(char* buf, size_t cap, T value);                      \
  extern "C" int32_t base##_sse4(char* buf, size_t cap, T value);
NCV_DECIMAL_FORMATTERS(NCV_DECLARE_FORMATTER_NAMES)

// X(base name, result type, input form)
#define NCV_DECIMAL_PARSERS(X)                \
  X(__NCV_str_to_i, int32_t, counted)         \
  X(__NCV_str_to_u, uint32_t, counted)        \
  X(__NCV_str_to_ll, int64_t, counted)        \
  X(__NCV_str_to_ull, uint64_t, counted)      \
  X(__NCV_string_to_int, int32_t, terminated) \
  X(__NCV_string_to_uint, uint32_t, terminated) \
  X(__NCV_string_to_int64, int64_t, terminated) \
  X(__NCV_string_to_uint64, uint64_t, terminated)

#define NCV_DECLARE_PARSER_NAMES(base, T, form)                                        \
  extern "C" T base NCV_PARSER_PARAMS_##form;                                          \
  extern "C" T base##_A NCV_PARSER_PARAMS_##form NCV_ASM_NAME(#base ".A");             \
  extern "C" T base##_P NCV_PARSER_PARAMS_##form NCV_ASM_NAME(#base ".P");             \
  extern "C" T base##_generic NCV_PARSER_PARAMS_##form;                                \
  extern "C" T base##_sse4 NCV_PARSER_PARAMS_##form;
NCV_DECIMAL_PARSERS(NCV_DECLARE_PARSER_NAMES)

#endif
