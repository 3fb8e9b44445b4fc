/* SPDX-License-Identifier: MIT */
// White space for the zero-terminated parsers: the isspace class of the calling
// thread's locale, looked up with the unsigned byte value.
#ifndef NCV_COMMON_LOCALE_SPACE_H
#define NCV_COMMON_LOCALE_SPACE_H

#include <ctype.h>

#include "common/ncv.h"

namespace ncv {

// The zero byte is never white space, so the scan stops at the terminator at the latest.
NCV_ALWAYS_INLINE const char* skip_locale_space(const char* p) {
  const unsigned short* classes = *__ctype_b_loc();
  while (classes[(unsigned char)*p] & (unsigned short)_ISspace) ++p;
  return p;
}

}  // namespace ncv

#endif
