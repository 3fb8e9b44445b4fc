/* SPDX-License-Identifier: MIT */
// The long double formatters' one procedure, for the exported names and for the other
// formatters that print a long double (c99_snprintf's "L" conversions).
#ifndef NCV_FLOAT_FORMAT_LONG_DOUBLE_FORMAT_H
#define NCV_FLOAT_FORMAT_LONG_DOUBLE_FORMAT_H

#include "common/ncv.h"
#include "float_format/delegate.h"

namespace ncv {

// The text of "%.*Lg", "%.*Le" or "%.*Lf" (by c) of value at precision (negative: 6),
// with "." as the decimal point, written under discipline D; returns its length L, or
// -1 with errno EOVERFLOW for a text longer than INT_MAX.
template <discipline D>
int32_t format_long_double(char* buf, size_t cap, conversion c, int32_t precision, long double value);

}  // namespace ncv

#endif
