// SPDX-License-Identifier: MIT
// The portable decimal parsers under their directly callable _generic names.
#include "decimal/integer_parse.h"
#include "decimal/decimal_names.h"
#include "numtext.h"

#define NCV_DEFINE_GENERIC_PARSER(base, T, form)                                         \
  NCV_EXPORT T base##_generic NCV_PARSER_PARAMS_##form {                                 \
    return ncv::parse_integer<T, 10, ncv::input::form> NCV_PARSER_CALL_##form;           \
  }
NCV_DECIMAL_PARSERS(NCV_DEFINE_GENERIC_PARSER)
