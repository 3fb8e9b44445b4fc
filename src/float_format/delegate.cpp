// SPDX-License-Identifier: MIT
#include "float_format/delegate.h"

#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>

#include "common/ieee_traits.h"
#include "orvlc.h"

namespace ncv {
namespace {

template <class Value>
const char* format_of(conversion c) {
  constexpr bool extended = sizeof(Value) > sizeof(double);
  switch (c) {
    case conversion::general: return extended ? "%.*Lg" : "%.*g";
    case conversion::exponential: return extended ? "%.*Le" : "%.*e";
    default: return extended ? "%.*Lf" : "%.*f";
  }
}

template <class Value>
NCV_ALWAYS_INLINE int print(char* s, size_t n, const char* format, int32_t precision, Value value) {
  return __snprintf_chk(s, n, fortify_flag, no_object_size, format, int(precision), value);
}

// The print under discipline D, in whatever locale is current.
template <discipline D, class Value>
int32_t print_under(char* buf, size_t cap, const char* format, int32_t precision, Value value) {
  if constexpr (D == discipline::terminated) {
    return print(buf, cap, format, precision, value);
  } else {
    // The first pass only measures: with capacity 0 libc writes nothing.
    int len = print(nullptr, 0, format, precision, value);
    if (len < 0 || cap == 0) return len;
    // min(cap, L) + 1 bytes: no capacity (SIZE_MAX included) wraps the size, and only
    // bytes that libc wrote reach the caller; bytes after the terminator keep theirs.
    size_t text = size_t(len) < cap ? size_t(len) : cap;
    char* staging = static_cast<char*>(malloc(text + 1));
    if (staging == nullptr) return 0;
    int r = print(staging, text + 1, format, precision, value);
    if (r >= 0) _orvel_fast_memcpy(buf, staging, text < cap ? text + 1 : text);
    free(staging);
    return r;
  }
}

// A failure before anything is printed: -1 and only the terminated discipline's zero
// byte.
template <discipline D>
int32_t unprinted(char* buf, size_t cap) {
  if (D == discipline::terminated && cap > 0) buf[0] = '\0';
  return -1;
}

template <discipline D, class Value>
int32_t print_checked(char* buf, size_t cap, conversion c, int32_t precision, Value value) {
  const char* format = format_of<Value>(c);
  if (long_text_length(c, precision, value) > INT_MAX) {
    set_eoverflow();
    return unprinted<D>(buf, cap);
  }
  return print_under<D>(buf, cap, format, precision, value);
}

// NaNs and infinities by their exponent field (all ones), not by arithmetic.
bool finite(double v) { return (bit_cast<uint64_t>(v) & binary64_layout::infinity) != binary64_layout::infinity; }
bool finite(long double v) { return (fields_of(v).sign_exponent & x87_max_field) != x87_max_field; }

bool radix_is_point() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix[0] == '.' && radix[1] == '\0';
}

}  // namespace

template <class Value>
int64_t long_text_length(conversion c, int32_t precision, Value value) {
  // Besides the precision's digits a text holds at most a sign, 4933 integer digits
  // and the point ("%.*f" of a long double), or a sign, a digit, the point and an
  // exponent of up to 6 bytes ("%.*e"): below these margins no text reaches INT_MAX.
  constexpr int32_t fixed_margin = 4935, exponential_margin = 9;
  int32_t margin = c == conversion::fixed ? fixed_margin : exponential_margin;
  if (c == conversion::general || precision <= INT_MAX - margin || !finite(value)) return -1;
  // Exact from exact_print_precision on: the text there plus one zero per further digit.
  // A text shorter than the precision is no such text (an x87 pattern libc prints as
  // "nan"): its length does not grow with the precision.
  int len = print(nullptr, 0, format_of<Value>(c), exact_print_precision, value);
  if (len < exact_print_precision) return -1;
  return int64_t(len) + (int64_t(precision) - exact_print_precision);
}

template <discipline D, class Value>
int32_t delegate_print(char* buf, size_t cap, conversion c, int32_t precision, Value value) {
  if (radix_is_point()) return print_checked<D>(buf, cap, c, precision, value);
  // The C locale object is libc's: newlocale hands out the same read-only object on
  // every call without allocating, and freelocale leaves it be.
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  if (c_locale == locale_t(nullptr)) return D == discipline::copy ? 0 : unprinted<D>(buf, cap);
  locale_t caller = uselocale(c_locale);
  int32_t r = print_checked<D>(buf, cap, c, precision, value);
  uselocale(caller);
  freelocale(c_locale);
  return r;
}

template int32_t delegate_print<discipline::copy, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::terminated, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::copy, long double>(char*, size_t, conversion, int32_t, long double);
template int32_t delegate_print<discipline::terminated, long double>(char*, size_t, conversion, int32_t,
                                                                       long double);
template int64_t long_text_length<double>(conversion, int32_t, double);
template int64_t long_text_length<long double>(conversion, int32_t, long double);

}  // namespace ncv
