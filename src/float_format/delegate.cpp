#include "float_format/delegate.h"

#include <stdarg.h>
#include <stdlib.h>

#include "orvlc.h"

extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

namespace ncv {

int32_t print_terminated(char* buf, size_t cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = __vsnprintf_chk(buf, cap, fortify_flag, no_object_size, format, ap);
  va_end(ap);
  return r;
}

int32_t print_copy(char* buf, size_t cap, const char* format, ...) {
  va_list ap, again;
  va_start(ap, format);
  va_copy(again, ap);
  // The first pass only measures: with capacity 0 libc writes nothing.
  int len = __vsnprintf_chk(nullptr, 0, fortify_flag, no_object_size, format, ap);
  va_end(ap);
  if (len < 0 || cap == 0) {
    va_end(again);
    return len;
  }
  size_t text = size_t(len) < cap ? size_t(len) : cap;  // text bytes the caller gets
  char* staging = static_cast<char*>(malloc(text + 1));
  if (staging == nullptr) {
    va_end(again);
    return 0;
  }
  int r = __vsnprintf_chk(staging, text + 1, fortify_flag, no_object_size, format, again);
  va_end(again);
  if (r >= 0) {
    // text bytes, and the zero byte when the capacity holds it
    _orvel_fast_memcpy(buf, staging, text < cap ? text + 1 : text);
  }
  free(staging);
  return r;
}

}  // namespace ncv
