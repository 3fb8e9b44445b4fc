// SPDX-License-Identifier: MIT
// Dispatchers of the eight decimal formatters. A processor with the whole dispatch
// mask continues in B.P by a tail call through the dynamic binding of that exported
// name; any other runs the portable procedure in place, paying no second call.
#include "decimal/integer_format.h"
#include "dispatch/dispatched.h"
#include "dispatch/feature_word.h"

#define NCV_DEFINE_FORMAT_DISPATCHER(base, T, disc)                                 \
  NCV_DISPATCH(int32_t, base, (char* buf, size_t cap, T value), (buf, cap, value),  \
               base##_P,                     \
               (ncv::format_integer<T, 10, ncv::discipline::disc, ncv::careful_road::in_place>))
NCV_DECIMAL_FORMATTERS(NCV_DEFINE_FORMAT_DISPATCHER)
