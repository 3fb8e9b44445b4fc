// Printing through libc, for the precisions and magnitudes the native formatters do not
// cover and for every long double. One mechanism serves every delegated path.
#ifndef NCV_FLOAT_FORMAT_DELEGATE_H
#define NCV_FLOAT_FORMAT_DELEGATE_H

#include "common/ncv.h"

// libc's fortified print entry. Flag 1 and an object size of all ones make it behave
// as plain snprintf, subject only to libc's own checks for that flag.
extern "C" int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...);

namespace ncv {

inline constexpr int fortify_flag = 1;
inline constexpr size_t no_object_size = ~size_t(0);

// Terminated discipline: snprintf on the caller's buffer, whose rule it is.
int32_t print_terminated(char* buf, size_t cap, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Copy discipline: the first min(cap, L + 1) bytes of the text and its zero byte,
// through a staging buffer from malloc. Returns libc's result (L, or negative when
// libc fails, in which case nothing is copied), or 0 with the caller's buffer
// untouched when the staging buffer cannot be allocated. The staging buffer holds
// min(cap, L) + 1 bytes, so no capacity (SIZE_MAX included) wraps its size, and only
// bytes that libc wrote reach the caller; bytes after the terminator keep theirs.
int32_t print_copy(char* buf, size_t cap, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

template <discipline D, class Value>
NCV_ALWAYS_INLINE int32_t delegate_print(char* buf, size_t cap, const char* format, int32_t precision,
                                         Value value) {
  if constexpr (D == discipline::terminated)
    return __snprintf_chk(buf, cap, fortify_flag, no_object_size, format, int(precision), value);
  else
    return print_copy(buf, cap, format, int(precision), value);
}

}  // namespace ncv

#endif
