// SPDX-License-Identifier: MIT
// The formatters' exact road: the value's exact decimal expansion rounded at the cut
// (float_format/exact_decimal.h) and laid out as glibc's "%.*g", "%.*e" and "%.*f" lay
// it out, written front to back through the discipline's writer; runs of zeros are
// counted, never materialised. The non-canonical x87 patterns alone go to libc.
#include "float_format/delegate.h"

#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>

#include "common/ieee_traits.h"
#include "common/rounding_direction.h"
#include "float_format/exact_decimal.h"
#include "orvlc.h"

namespace ncv {
namespace {

using exact_digits::cut_rule;
using exact_digits::decimal;

// A finite value as sign, m and e of m x 2^e (m = 0 for zero).
struct binary_value {
  bool negative;
  uint64_t m;
  int32_t e;
};

// Places hi down to lo (hi >= lo - 1) of the rounded decimal d: its digits where it has
// them, zeros elsewhere.
template <discipline D>
void put_places(writer<D>& w, const decimal& d, int64_t hi, int64_t lo) {
  int64_t top = d.x, bottom = d.x - d.count + 1;
  int64_t p = hi;
  if (p > top) {
    int64_t n = p - (top > lo - 1 ? top : lo - 1);
    w.put_repeat('0', size_t(n));
    p -= n;
  }
  if (p >= lo && p >= bottom) {
    int64_t n = p - (bottom > lo ? bottom : lo) + 1;
    w.put_run(d.digits + (top - p), size_t(n));
    p -= n;
  }
  if (p >= lo) w.put_repeat('0', size_t(p - lo + 1));
}

int64_t exponent_length(int64_t x) {
  int64_t a = x < 0 ? -x : x;
  return 2 + (a >= 1000 ? 4 : a >= 100 ? 3 : 2);
}

template <discipline D>
void put_exponent_text(writer<D>& w, int64_t x) {
  char text[8];
  int64_t a = x < 0 ? -x : x;
  int n = int(exponent_length(x));
  text[0] = 'e';
  text[1] = x < 0 ? '-' : '+';
  for (int i = n - 1; i >= 2; --i, a /= 10) text[i] = char('0' + a % 10);
  w.put_run(text, size_t(n));
}

// The texts' lengths and layouts: exponential with `decimals` digits after the point,
// fixed with `decimals` decimals. d.count may be 0 only for the fixed style.
int64_t exponential_length(bool negative, int64_t decimals, int64_t x) {
  return int64_t(negative) + 1 + (decimals > 0 ? 1 + decimals : 0) + exponent_length(x);
}

template <discipline D>
void put_exponential(writer<D>& w, bool negative, const decimal& d, int64_t decimals) {
  if (negative) w.put('-');
  put_places(w, d, d.x, d.x);
  if (decimals > 0) {
    w.put('.');
    put_places(w, d, d.x - 1, d.x - decimals);
  }
  put_exponent_text(w, d.x);
}

int64_t fixed_length(bool negative, int64_t decimals, int64_t x) {
  return int64_t(negative) + (x >= 0 ? x + 1 : 1) + (decimals > 0 ? 1 + decimals : 0);
}

template <discipline D>
void put_fixed(writer<D>& w, bool negative, const decimal& d, int64_t decimals) {
  if (negative) w.put('-');
  put_places(w, d, d.count > 0 && d.x > 0 ? d.x : 0, 0);
  if (decimals > 0) {
    w.put('.');
    put_places(w, d, -1, -decimals);
  }
}

// A text longer than INT_MAX is refused: -1, EOVERFLOW, and only the terminated
// discipline's zero byte.
template <discipline D>
int32_t refused(writer<D>& w) {
  set_eoverflow();
  if (D == discipline::terminated) w.finish();
  return -1;
}

template <discipline D>
int32_t finished(writer<D>& w, int64_t length) {
  w.finish();
  return int32_t(length);
}

// The digits kept after trailing zeros are dropped (the general style's rule).
int64_t without_trailing_zeros(const decimal& d) {
  int64_t n = d.count;
  while (n > 1 && d.digits[n - 1] == '0') --n;
  return n;
}

// The text of a finite value under conversion c at precision p (p >= 0, after a
// negative precision became 6), or its length only when Write is false.
template <discipline D>
int64_t exact_text(writer<D>& w, conversion c, int32_t p, binary_value v, bool write) {
  exact_digits::digit_area_t area;
  direction dir = x87_direction();
  static constexpr char zero[] = "0";
  decimal d{zero, 1, 0};
  int64_t length;
  if (c == conversion::fixed) {
    if (v.m != 0) d = exact_digits::round_exact(v.m, v.e, cut_rule{true, p}, v.negative, dir, area);
    length = fixed_length(v.negative, p, d.count > 0 ? d.x : 0);
    if (write && length <= INT_MAX) put_fixed(w, v.negative, d, p);
    return length;
  }
  int64_t significant = c == conversion::exponential ? int64_t(p) + 1 : p == 0 ? 1 : p;
  if (v.m != 0) d = exact_digits::round_exact(v.m, v.e, cut_rule{false, significant}, v.negative, dir, area);
  if (c == conversion::exponential) {
    length = exponential_length(v.negative, p, d.x);
    if (write && length <= INT_MAX) put_exponential(w, v.negative, d, p);
    return length;
  }
  // "%.*g": exponential below 10^-4 and from 10^significant on, else fixed; trailing
  // zeros and a trailing point dropped
  int64_t kept = without_trailing_zeros(d);
  if (d.x < -4 || d.x >= significant) {
    length = exponential_length(v.negative, kept - 1, d.x);
    if (write) put_exponential(w, v.negative, d, kept - 1);
  } else {
    int64_t decimals = kept - 1 - d.x > 0 ? kept - 1 - d.x : 0;
    length = fixed_length(v.negative, decimals, d.x);
    if (write) put_fixed(w, v.negative, d, decimals);
  }
  return length;
}

template <discipline D>
int32_t put_special(writer<D>& w, bool negative, bool nan) {
  if (negative) w.put('-');
  w.put_run(nan ? "nan" : "inf", 3);
  return finished(w, 3 + negative);
}

// The fields of a value: finite (m and e), NaN, infinity, or a non-canonical x87
// pattern.
enum class kind { finite, nan, infinity, noncanonical };

kind split(double value, binary_value& v) {
  uint64_t bits = bit_cast<uint64_t>(value);
  using L = binary64_layout;
  v.negative = L::negative(bits);
  uint32_t field = L::field(bits);
  uint64_t fraction = bits & L::fraction_mask;
  if (field == L::max_field) return fraction != 0 ? kind::nan : kind::infinity;
  v.m = field == 0 ? fraction : fraction | L::hidden_bit;
  v.e = (field == 0 ? 1 : int32_t(field)) - L::bias - L::fraction_bits;
  return kind::finite;
}

// The x87 patterns: the integer bit set exactly for the nonzero exponent fields. The
// others (pseudo-denormals, unnormals, pseudo-infinities and pseudo-NaNs) libc prints
// by rules of its own.
kind split(long double value, binary_value& v) {
  x87_fields f = fields_of(value);
  unsigned field = f.sign_exponent & x87_max_field;
  v.negative = (f.sign_exponent & 0x8000) != 0;
  bool integer = (f.significand & integer_bit) != 0;
  if (integer != (field != 0)) return kind::noncanonical;
  if (field == x87_max_field) return f.significand << 1 != 0 ? kind::nan : kind::infinity;
  v.m = f.significand;
  v.e = (field == 0 ? 1 : int32_t(field)) - x87_bias - 63;
  return kind::finite;
}

// libc's road, for the non-canonical x87 patterns only.

const char* format_of(conversion c) {
  switch (c) {
    case conversion::general: return "%.*Lg";
    case conversion::exponential: return "%.*Le";
    default: return "%.*Lf";
  }
}

int print(char* s, size_t n, const char* format, int32_t precision, long double value) {
  return __snprintf_chk(s, n, fortify_flag, no_object_size, format, int(precision), value);
}

// The print under discipline D, in whatever locale is current. The copy discipline
// prints straight into the caller's buffer when the text and its zero byte fit, and
// through a local area when the text is short; only a long text cut by a short capacity
// (a pseudo-denormal at a large precision) is staged in a heap buffer.
template <discipline D>
int32_t print_under(char* buf, size_t cap, const char* format, int32_t precision, long double value) {
  if constexpr (D == discipline::terminated) {
    return print(buf, cap, format, precision, value);
  } else {
    int len = print(nullptr, 0, format, precision, value);
    if (len < 0 || cap == 0) return len;
    if (size_t(len) < cap) return print(buf, cap, format, precision, value);
    char local[256];
    char* staging = size_t(len) < sizeof local ? local : static_cast<char*>(malloc(cap + 1));
    if (staging == nullptr) return 0;
    int r = print(staging, cap + 1, format, precision, value);
    if (r >= 0) _orvel_fast_memcpy(buf, staging, cap);
    if (staging != local) free(staging);
    return r;
  }
}

template <discipline D>
int32_t unprinted(char* buf, size_t cap) {
  if (D == discipline::terminated && cap > 0) buf[0] = '\0';
  return -1;
}

bool radix_is_point() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix[0] == '.' && radix[1] == '\0';
}

// libc's text with "." as the point whatever the locale: under the C locale when the
// caller's point is another (newlocale hands out libc's read-only C locale object
// without allocating).
template <discipline D>
int32_t libc_print(char* buf, size_t cap, conversion c, int32_t precision, long double value) {
  if (radix_is_point()) return print_under<D>(buf, cap, format_of(c), precision, value);
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  if (c_locale == locale_t(nullptr)) return D == discipline::copy ? 0 : unprinted<D>(buf, cap);
  locale_t caller = uselocale(c_locale);
  int32_t r = print_under<D>(buf, cap, format_of(c), precision, value);
  uselocale(caller);
  freelocale(c_locale);
  return r;
}

}  // namespace

template <class Value>
int64_t long_text_length(conversion c, int32_t precision, Value value) {
  constexpr int32_t fixed_margin = 4935, exponential_margin = 9;
  int32_t margin = c == conversion::fixed ? fixed_margin : exponential_margin;
  binary_value v;
  if (c == conversion::general || precision <= INT_MAX - margin || split(value, v) != kind::finite) return -1;
  writer<discipline::copy> none(nullptr, 0);
  return exact_text(none, c, precision, v, false);
}

template <discipline D, class Value>
int32_t delegate_print(char* buf, size_t cap, conversion c, int32_t precision, Value value) {
  binary_value v;
  kind k = split(value, v);
  if constexpr (sizeof(Value) > sizeof(double)) {
    if (__builtin_expect(k == kind::noncanonical, 0)) return libc_print<D>(buf, cap, c, precision, value);
  }
  writer<D> w(buf, cap);
  if (k != kind::finite) return put_special(w, v.negative, k == kind::nan);
  int32_t p = precision < 0 ? 6 : precision;
  int64_t length = exact_text(w, c, p, v, true);
  if (length > INT_MAX) return refused(w);
  return finished(w, length);
}

template int32_t delegate_print<discipline::copy, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::terminated, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::copy, long double>(char*, size_t, conversion, int32_t, long double);
template int32_t delegate_print<discipline::terminated, long double>(char*, size_t, conversion, int32_t,
                                                                       long double);
template int64_t long_text_length<double>(conversion, int32_t, double);
template int64_t long_text_length<long double>(conversion, int32_t, long double);

}  // namespace ncv
