// The SSE4.2 decimal formatter (decimal_format_sse4.cpp) and its group conversion,
// visible to the tests.
#ifndef NCV_DECIMAL_DECIMAL_FORMAT_SSE4_H
#define NCV_DECIMAL_DECIMAL_FORMAT_SSE4_H

#include "common/ncv.h"

namespace ncv::sse4 {

// Converts four groups 0..9999 (one per 32-bit lane of `groups`) to their four digit
// values each, thousands first; out receives 16 bytes. Exact for every group.
void group_digits_for_test(const uint32_t groups[4], uint8_t out[16]);

}  // namespace ncv::sse4

#endif
