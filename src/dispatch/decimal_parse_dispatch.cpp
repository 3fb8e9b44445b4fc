// SPDX-License-Identifier: MIT
// Dispatchers of the eight decimal parsers. Both continuations are tail calls through
// the dynamic binding of exported names: B.P on a processor with the whole dispatch
// mask, B.A on any other.
#include "dispatch/dispatched.h"
#include "dispatch/feature_word.h"

#define NCV_DEFINE_PARSE_DISPATCHER(base, T, form)                                       \
  NCV_DISPATCH(T, base, NCV_PARSER_PARAMS_##form, NCV_PARSER_ARGS_##form, base##_P, base##_A)
NCV_DECIMAL_PARSERS(NCV_DEFINE_PARSE_DISPATCHER)
