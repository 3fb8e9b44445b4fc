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

// The writer of a text whose capacity holds it and its zero byte: no room to check,
// word stores (every discipline writes the whole text and the zero byte then).
NCV_ALWAYS_INLINE uint64_t load8(const char* s) {
  uint64_t w;
  __builtin_memcpy(&w, s, 8);
  return w;
}

class direct_writer {
 public:
  explicit direct_writer(char* buf) : p_(buf) {}
  NCV_ALWAYS_INLINE void put(char c) { *p_++ = c; }
  NCV_ALWAYS_INLINE void put_run(const char* s, size_t n) {
    if (n < 8) {
      put_short(s, n);
      return;
    }
    // 8-byte pieces, the last one overlapping its predecessor
    for (size_t i = 0; i + 8 < n; i += 8) store8(p_ + i, load8(s + i));
    store8(p_ + n - 8, load8(s + n - 8));
    p_ += n;
  }
  NCV_ALWAYS_INLINE void put_repeat(char, size_t n) {  // zeros only
    if (n < 8) {
      for (; n > 0; --n) *p_++ = '0';
      return;
    }
    for (size_t i = 0; i + 8 < n; i += 8) store8(p_ + i, ascii_zeros);
    store8(p_ + n - 8, ascii_zeros);
    p_ += n;
  }
  NCV_ALWAYS_INLINE void finish() { *p_ = '\0'; }
  NCV_ALWAYS_INLINE char* position() const { return p_; }
  NCV_ALWAYS_INLINE void skip_to(char* p) { p_ = p; }

 private:
  // n < 8 bytes in two overlapping pieces of the size class of n
  NCV_ALWAYS_INLINE void put_short(const char* s, size_t n) {
    if (n >= 4) {
      uint32_t a, b;
      __builtin_memcpy(&a, s, 4);
      __builtin_memcpy(&b, s + n - 4, 4);
      __builtin_memcpy(p_, &a, 4);
      __builtin_memcpy(p_ + n - 4, &b, 4);
    } else if (n >= 2) {
      uint16_t a, b;
      __builtin_memcpy(&a, s, 2);
      __builtin_memcpy(&b, s + n - 2, 2);
      __builtin_memcpy(p_, &a, 2);
      __builtin_memcpy(p_ + n - 2, &b, 2);
    } else if (n == 1) {
      *p_ = *s;
    }
    p_ += n;
  }

  char* p_;
};

// Places hi down to lo (hi >= lo - 1) of the rounded decimal d: its digits where it has
// them, zeros elsewhere.
template <class W>
void put_places(W& w, const decimal& d, int64_t hi, int64_t lo) {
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

// "e", the sign and at least two digits of |x| < 10^4, as one word.
template <class W>
void put_exponent_text(W& w, int64_t x) {
  uint32_t a = uint32_t(x < 0 ? -x : x);
  int n = int(exponent_length(x));
  // the four digits of a, most significant in the lowest byte, then the n - 2 wanted
  uint64_t digits = eight_digits(a) >> 32 | ascii_zeros;
  digits >>= 8 * (6 - n);
  uint64_t text = uint64_t('e') | uint64_t(x < 0 ? '-' : '+') << 8 | digits << 16;
  char bytes[8];
  store8(bytes, text);
  w.put_run(bytes, size_t(n));
}

// A text as laid out: the rounded decimal, exponential or fixed, with `decimals` digits
// after the point (none and no point for 0), and its length, which may pass INT_MAX.
struct text_plan {
  decimal d;
  bool negative;
  bool exponential;
  int64_t decimals;
  int64_t length;
};

text_plan exponential_plan(bool negative, const decimal& d, int64_t decimals) {
  int64_t a = d.x < 0 ? -d.x : d.x;
  int64_t length = int64_t(negative) + 1 + (decimals > 0 ? 1 + decimals : 0) + exponent_length(a);
  return {d, negative, true, decimals, length};
}

// d.count may be 0 here: the value rounded to zero.
text_plan fixed_plan(bool negative, const decimal& d, int64_t decimals) {
  int64_t x = d.count > 0 ? d.x : 0;
  int64_t length = int64_t(negative) + (x >= 0 ? x + 1 : 1) + (decimals > 0 ? 1 + decimals : 0);
  return {d, negative, false, decimals, length};
}

template <class W>
void put_text(W& w, const text_plan& t) {
  if (t.negative) w.put('-');
  const decimal& d = t.d;
  if (t.exponential) {
    put_places(w, d, d.x, d.x);
  } else {
    put_places(w, d, d.count > 0 && d.x > 0 ? d.x : 0, 0);
  }
  if (t.decimals > 0) {
    w.put('.');
    int64_t from = t.exponential ? d.x - 1 : -1;
    put_places(w, d, from, from - t.decimals + 1);
  }
  if (t.exponential) put_exponent_text(w, d.x);
}

// The digits kept after trailing zeros are dropped (the general style's rule).
int64_t without_trailing_zeros(const decimal& d) {
  int64_t n = d.count;
  while (n > 1 && d.digits[n - 1] == '0') --n;
  return n;
}

// The text of a finite value under conversion c at precision p (p >= 0, after a
// negative precision became 6), its digits in area.
text_plan plan_text(conversion c, int32_t p, binary_value v, exact_digits::digit_area_t& area) {
  direction dir = x87_direction();
  static constexpr char zero[] = "0";
  decimal d{zero, 1, 0};
  if (c == conversion::fixed) {
    if (v.m != 0) d = exact_digits::round_exact(v.m, v.e, cut_rule{true, p}, v.negative, dir, area);
    return fixed_plan(v.negative, d, p);
  }
  int64_t significant = c == conversion::exponential ? int64_t(p) + 1 : p == 0 ? 1 : p;
  if (v.m != 0) d = exact_digits::round_exact(v.m, v.e, cut_rule{false, significant}, v.negative, dir, area);
  if (c == conversion::exponential) return exponential_plan(v.negative, d, p);
  // "%.*g": exponential below 10^-4 and from 10^significant on, else fixed; trailing
  // zeros and a trailing point dropped
  int64_t kept = without_trailing_zeros(d);
  if (d.x < -4 || d.x >= significant) return exponential_plan(v.negative, d, kept - 1);
  return fixed_plan(v.negative, d, kept - 1 - d.x > 0 ? kept - 1 - d.x : 0);
}

// The text under discipline D: straight into the buffer when it holds the text and its
// zero byte, else through the discipline's writer. A text longer than INT_MAX is
// refused: -1, EOVERFLOW, and only the terminated discipline's zero byte.
template <discipline D>
int32_t write_text(char* buf, size_t cap, const text_plan& t) {
  if (t.length > INT_MAX) {
    set_eoverflow();
    if (D == discipline::terminated && cap > 0) buf[0] = '\0';
    return -1;
  }
  if (cap > size_t(t.length)) {
    direct_writer w(buf);
    put_text(w, t);
    w.finish();
  } else {
    writer<D> w(buf, cap);
    put_text(w, t);
    w.finish();
  }
  return int32_t(t.length);
}

// The n digits of v < 10^n (leading zeros included), 1 <= n <= 19, at q, in 8-digit
// pieces; the bytes up to q + 24 may be overwritten.
NCV_ALWAYS_INLINE void put_digits(char* q, uint64_t v, int n) {
  if (n > 16) {
    uint32_t top = uint32_t(v / 10000000000000000u);  // below 1000
    store4(q, (eight_digits(top) >> (8 * (24 - n))) | ascii_zeros);
    q += n - 16;
    v -= top * 10000000000000000u;
    n = 16;
  }
  if (n > 8) {
    uint64_t hi = v / 100000000;
    store8(q, eight_digits(uint32_t(hi)) >> (8 * (16 - n)) | ascii_zeros);
    q += n - 8;
    v -= hi * 100000000;
    n = 8;
  }
  store8(q, eight_digits(uint32_t(v)) >> (8 * (8 - n)) | ascii_zeros);
}

// The fixed style's short exact road: a value m x 2^e with 0 > e >= -127, or an
// integer below 2^64, at 0 <= p <= 19 decimals. The integer part w = m >> -e and the
// fraction f / 2^B (B = -e) are exact in 64 bits; the p decimals are
// floor(f x 10^p / 2^B), f x 10^p < 2^128 exactly, and the remainder's class against
// 2^(B-1) is exact too. One rounding decision as on the long road. Returns false for
// any other value.
bool short_fixed(const binary_value& v, int32_t p, char* text, int32_t& length) {
  static constexpr uint64_t tens[20] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                        1000000000, 10000000000, 100000000000, 1000000000000,
                                        10000000000000, 100000000000000, 1000000000000000,
                                        10000000000000000, 100000000000000000, 1000000000000000000,
                                        10000000000000000000u};
  if (p > 19 || v.m == 0) return false;
  uint64_t whole, decimals = 0;
  unsigned d1 = 0;
  bool sticky = false;
  if (v.e >= 0) {
    if (v.e >= __builtin_clzll(v.m)) return false;  // m x 2^e >= 2^63
    whole = v.m << v.e;
  } else {
    if (v.e < -127) return false;
    int b = -v.e;
    whole = b < 64 ? v.m >> b : 0;
    unsigned __int128 f = b < 64 ? v.m & ((uint64_t(1) << b) - 1) : v.m;
    unsigned __int128 scaled = f * tens[p];
    decimals = uint64_t(scaled >> b);
    unsigned __int128 rest = scaled - ((unsigned __int128)decimals << b), half = (unsigned __int128)1 << (b - 1);
    // the class of what lies beyond the last decimal as a first digit and a sticky bit
    d1 = rest > half ? 6 : rest == half ? 5 : rest != 0 ? 1 : 0;
  }
  unsigned last = unsigned(p > 0 ? decimals : whole) & 1;
  if (exact_digits::rounds_up(x87_direction(), v.negative, last, d1, sticky)) {
    if (++decimals == tens[p] && p > 0) decimals = 0, ++whole;
    if (p == 0) whole += decimals, decimals = 0;
  }
  char* q = text;
  *q = '-';
  q += v.negative;
  // whole < 2^63 and decimals < 10^p
  int n = whole == 0 ? 1 : exact_digits::decimal_length(whole);
  put_digits(q, whole, n);
  q += n;
  if (p > 0) {
    *q++ = '.';
    put_digits(q, decimals, p);
    q += p;
  }
  length = int32_t(q - text);
  return true;
}

// The fixed text of an integer m x 2^e below 2^tabled_integer_bits (the long doubles'
// integers; a double's take float_format/integer_fixed.h first): nothing to round,
// the chunks of the table's product, then the point and p zeros; straight into a
// buffer that holds the text and its zero byte, else through the discipline's writer,
// which keeps the bytes the exact road's writer would. Returns false (nothing written)
// for any other value or a text longer than INT_MAX.
template <discipline D>
bool fixed_integer(char* buf, size_t cap, const binary_value& v, int32_t p, int32_t& length) {
  if (v.e < 0 || v.m == 0 || v.e + 64 - __builtin_clzll(v.m) > exact_digits::tabled_integer_bits) return false;
  uint64_t chunks[exact_digits::tabled_integer_chunks];
  int count = exact_digits::tabled_chunks(v.m, v.e, chunks);
  int lead = exact_digits::decimal_length(chunks[count - 1]);
  int64_t len = int64_t(v.negative) + lead + int64_t(exact_digits::chunk_digits) * (count - 1) + (p > 0 ? 1 + int64_t(p) : 0);
  if (len > INT_MAX) return false;
  length = int32_t(len);
  char first[exact_digits::chunk_digits];
  exact_digits::put_chunk(first, chunks[count - 1]);
  if (cap > size_t(len)) {
    direct_writer w(buf);
    if (v.negative) w.put('-');
    w.put_run(first + exact_digits::chunk_digits - lead, size_t(lead));
    char* q = w.position();
    for (int i = count - 2; i >= 0; --i, q += exact_digits::chunk_digits) exact_digits::put_chunk(q, chunks[i]);
    w.skip_to(q);
    if (p > 0) {
      w.put('.');
      w.put_repeat('0', size_t(p));
    }
    w.finish();
    return true;
  }
  writer<D> w(buf, cap);
  if (v.negative) w.put('-');
  w.put_run(first + exact_digits::chunk_digits - lead, size_t(lead));
  int i = count - 2;
  // put_chunk stores exactly 19 bytes
  for (; i >= 0 && w.room() >= size_t(exact_digits::chunk_digits); --i) {
    exact_digits::put_chunk(w.pos(), chunks[i]);
    w.advance(exact_digits::chunk_digits);
  }
  if (i >= 0) {
    char digits[exact_digits::chunk_digits];
    exact_digits::put_chunk(digits, chunks[i]);
    w.put_run(digits, sizeof digits);
  }
  if (p > 0) {
    w.put('.');
    w.put_repeat('0', size_t(p));
  }
  w.finish();
  return true;
}

template <discipline D>
int32_t put_special(char* buf, size_t cap, bool negative, bool nan) {
  writer<D> w(buf, cap);
  if (negative) w.put('-');
  w.put_run(nan ? "nan" : "inf", 3);
  w.finish();
  return 3 + negative;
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
// A "%.*Le" or "%.*Lf" text longer than INT_MAX is refused before libc prints it: its
// length is the text's at exact_print_precision plus one zero per further digit (a text
// shorter than that precision, "nan", does not grow with it).
template <discipline D>
int32_t print_checked(char* buf, size_t cap, conversion c, int32_t precision, long double value) {
  constexpr int32_t fixed_margin = 4935, exponential_margin = 9;
  int32_t margin = c == conversion::fixed ? fixed_margin : exponential_margin;
  if (c != conversion::general && precision > INT_MAX - margin) {
    int len = print(nullptr, 0, format_of(c), exact_print_precision, value);
    if (len >= exact_print_precision && int64_t(len) + (int64_t(precision) - exact_print_precision) > INT_MAX) {
      set_eoverflow();
      return unprinted<D>(buf, cap);
    }
  }
  return print_under<D>(buf, cap, format_of(c), precision, value);
}

template <discipline D>
int32_t libc_print(char* buf, size_t cap, conversion c, int32_t precision, long double value) {
  if (radix_is_point()) return print_checked<D>(buf, cap, c, precision, value);
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  if (c_locale == locale_t(nullptr)) return D == discipline::copy ? 0 : unprinted<D>(buf, cap);
  locale_t caller = uselocale(c_locale);
  int32_t r = print_checked<D>(buf, cap, c, precision, value);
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
  exact_digits::digit_area_t area;
  return plan_text(c, precision, v, area).length;
}

template <discipline D, class Value>
int32_t delegate_print(char* buf, size_t cap, conversion c, int32_t precision, Value value) {
  binary_value v;
  kind k = split(value, v);
  if constexpr (sizeof(Value) > sizeof(double)) {
    if (__builtin_expect(k == kind::noncanonical, 0)) return libc_print<D>(buf, cap, c, precision, value);
  }
  if (k != kind::finite) return put_special<D>(buf, cap, v.negative, k == kind::nan);
  char text[72];  // the longest short text (41 bytes) and the digit stores' overrun
  int32_t length;
  if (c == conversion::fixed && fixed_integer<D>(buf, cap, v, precision < 0 ? 6 : precision, length))
    return length;
  if (c == conversion::fixed && short_fixed(v, precision < 0 ? 6 : precision, text, length)) {
    if (cap > size_t(length)) {
      direct_writer w(buf);
      w.put_run(text, size_t(length));
      w.finish();
    } else {
      writer<D> w(buf, cap);
      w.put_run(text, size_t(length));
      w.finish();
    }
    return length;
  }
  exact_digits::digit_area_t area;
  return write_text<D>(buf, cap, plan_text(c, precision < 0 ? 6 : precision, v, area));
}

template int32_t delegate_print<discipline::copy, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::terminated, double>(char*, size_t, conversion, int32_t, double);
template int32_t delegate_print<discipline::copy, long double>(char*, size_t, conversion, int32_t, long double);
template int32_t delegate_print<discipline::terminated, long double>(char*, size_t, conversion, int32_t,
                                                                       long double);
template int64_t long_text_length<double>(conversion, int32_t, double);
template int64_t long_text_length<long double>(conversion, int32_t, long double);

}  // namespace ncv
