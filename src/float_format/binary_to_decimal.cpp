// SPDX-License-Identifier: MIT
// The double and float binary-to-decimal cores under their internal names; the
// procedures are in binary_to_decimal_core.h, where the formatters inline them.
#include "float_format/binary_to_decimal.h"

#include "float_format/binary_to_decimal_core.h"

using namespace ncv;
using namespace ncv::core;

extern "C" NCV_HIDDEN uint64_t __NCV_binary64_to_decimal(uint64_t bits, int32_t* k_out, double* hint) {
  return binary64_to_decimal(bits, k_out, hint);
}

extern "C" NCV_HIDDEN uint32_t __NCV_binary32_to_decimal(uint32_t bits, int32_t* k_out, double* hint) {
  return binary32_to_decimal(bits, k_out, hint);
}
