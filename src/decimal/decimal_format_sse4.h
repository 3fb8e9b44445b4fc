/* SPDX-License-Identifier: MIT */
// The SSE4.2 decimal formatter (decimal_format_sse4.cpp) and its group conversion,
// visible to the tests.
#ifndef NCV_DECIMAL_DECIMAL_FORMAT_SSE4_H
#define NCV_DECIMAL_DECIMAL_FORMAT_SSE4_H

#include "common/ncv.h"

namespace ncv::sse4 {

// Converts four groups 0..9999 (one per 32-bit lane of `groups`) to their four digit
// values each, thousands first; out receives 16 bytes. Exact for every group.
void group_digits_for_test(const uint32_t groups[4], uint8_t out[16]);

// The careful road of the SSE4.2 formatter (right for every capacity) of formatter
// number `formatter` in the order of NCV_DECIMAL_FORMATTERS, with the value given as its
// bit pattern; -1 for a number out of range.
int32_t careful_format_for_test(int formatter, char* buf, size_t cap, uint64_t bits);

}  // namespace ncv::sse4

#endif
