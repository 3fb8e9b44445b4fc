// SPDX-License-Identifier: MIT
// The portable (B.A) and SSE4.2 (B.P) targets of the decimal parsers. B.P reaches
// B_sse4 through the dynamic binding of that exported name, so it lives apart from it.
#include "decimal/integer_parse.h"
#include "dispatch/dispatched.h"
#include "numtext.h"

#define NCV_DEFINE_PARSE_TARGETS(base, T, form)                                          \
  NCV_EXPORT T base##_A NCV_PARSER_PARAMS_##form {                                       \
    return ncv::parse_integer<T, 10, ncv::input::form> NCV_PARSER_CALL_##form;           \
  }                                                                                      \
  NCV_EXPORT T base##_P NCV_PARSER_PARAMS_##form { return base##_sse4 NCV_PARSER_ARGS_##form; }
NCV_DECIMAL_PARSERS(NCV_DEFINE_PARSE_TARGETS)
