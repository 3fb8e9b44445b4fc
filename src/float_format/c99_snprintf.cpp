// SPDX-License-Identifier: MIT
// c99_snprintf: libc's vsnprintf under the same fortified entry as the formatters'
// print of non-canonical x87 patterns, so that it behaves as the plain function.
#include <stdarg.h>

#include "float_format/delegate.h"
#include "numtext.h"

extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

NCV_EXPORT int32_t c99_snprintf(char* buf, size_t cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = __vsnprintf_chk(buf, cap, ncv::fortify_flag, ncv::no_object_size, format, ap);
  va_end(ap);
  return r;
}
