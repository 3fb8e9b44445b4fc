// SPDX-License-Identifier: MIT
// The SSE4.2 decimal parsers. A counted text need be readable only up to the byte that
// ends its digit run, like a terminated one, so no parser may load more than the byte
// it tests; each digit then costs one load, one test and one multiply-add, and a
// vector window only adds the work of gathering the bytes. These names therefore run
// the portable procedure, compiled for SSE4.2: the byte-filled window took more
// instructions at every digit count (callgrind, counted u64: 40 against 12 at one
// digit, 157 against 84 at ten, 257 against 174 at twenty; bench/integer_bench.cpp).
// Only this file is compiled for SSE4.2, and only through per-function target
// attributes, so the rest of the library runs on every x86-64.
#include "decimal/integer_parse.h"
#include "decimal/decimal_names.h"
#include "numtext.h"

#define NCV_SSE4 __attribute__((target("sse4.2,popcnt")))

#define NCV_DEFINE_SSE4_PARSER(base, T, form)                                            \
  NCV_EXPORT NCV_SSE4 T base##_sse4 NCV_PARSER_PARAMS_##form {                           \
    return ncv::parse_integer<T, 10, ncv::input::form> NCV_PARSER_CALL_##form;           \
  }
NCV_DECIMAL_PARSERS(NCV_DEFINE_SSE4_PARSER)
