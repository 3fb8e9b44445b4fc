/* SPDX-License-Identifier: MIT */
// The checks of the floating-point formatters, shared by the float, double and long
// double targets: under the rounding direction the input picks, a formatter's result
// and bytes against glibc's snprintf with the same conversion and precision, in an
// allocation of exactly the capacity (so ASan sees a write past it) whose bytes start
// as a marker. Bytes after the written run keep the marker, except on the path that
// prints through libc into a staging buffer, where a copy-discipline formatter copies
// the staging buffer's unspecified bytes behind the terminator. The native path sets
// no errno; no path changes the rounding direction.
#ifndef NUMTEXT_FUZZ_FLOAT_FORMAT_CHECK_H
#define NUMTEXT_FUZZ_FLOAT_FORMAT_CHECK_H

#include <errno.h>

#include <algorithm>
#include <vector>

#include "float_format/wide_format.h"
#include "fuzz_support.h"

namespace fuzz {

inline constexpr unsigned char format_marker = 0xa5;
inline constexpr char styles[3] = {'g', 'e', 'f'};

// The formatter's arguments as the input chose them.
struct format_call {
  int mode;       // rounding direction
  int style;      // index into styles
  int precision;  // passed unchanged, negative ones included
  size_t capacity;
  // The x87 control word's precision field (0: 24 bits, 2: 53, 3: 64) and, when
  // x87_apart, a rounding field (0 to 3) set apart from MXCSR's direction, which
  // glibc's print follows; both set after the direction, for the oracle and the call.
  unsigned x87_precision = 3;
  bool x87_apart = false;
  unsigned x87_rounding = 0;
};

// The optional control byte at the end of an input: bits 0-1 the precision field (1
// reads as 3), bit 2 a rounding field apart from MXCSR, bits 3-4 that field.
inline void read_x87_control(reader& in, format_call& c) {
  const uint8_t control = in.byte();
  c.x87_precision = (control & 3) == 1 ? 3 : control & 3;
  c.x87_apart = (control & 4) != 0;
  c.x87_rounding = (control >> 3) & 3;
}

// The rounding direction of the call, then the x87 fields it asks for; all restored.
class call_environment {
 public:
  explicit call_environment(const format_call& c) : mode_(c.mode) {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    uint16_t cw = uint16_t((saved_ & ~0x0300u) | c.x87_precision << 8);
    if (c.x87_apart) cw = uint16_t((cw & ~0x0c00u) | c.x87_rounding << 10);
    __asm__ volatile("fldcw %0" : : "m"(cw));
  }
  ~call_environment() {
    __asm__ volatile("fldcw %0" : : "m"(saved_));
    fesetround(FE_TONEAREST);
  }
  call_environment(const call_environment&) = delete;
  call_environment& operator=(const call_environment&) = delete;

 private:
  struct direction_first {
    explicit direction_first(int mode) { fesetround(mode); }
  } mode_;
  uint16_t saved_ = 0;
};

inline format_call read_format_call(reader& in, size_t capacity_limit) {
  format_call c;
  const uint8_t control = in.byte();
  c.mode = directions[control & 3];
  c.style = ((control >> 2) & 3) % 3;
  c.precision = int(int16_t(uint16_t(in.bytes(2)))) % 400;
  c.capacity = size_t(in.bytes(2)) % capacity_limit;
  return c;
}

template <class V>
using formatter = int32_t (*)(char*, size_t, int32_t, V);

template <class V>
struct format_entry {
  const char* name;
  formatter<V> fn;
  bool copy;  // copy discipline, else terminated
};

// glibc's text: "%.*g", "%.*e" or "%.*f" (with L for long double) of the value.
template <class V, class Printed>
std::string libc_text(char style, int precision, Printed v) {
  char conv[8] = {'%', '.', '*'};
  size_t n = 3;
  if constexpr (sizeof(Printed) > sizeof(double)) conv[n++] = 'L';
  conv[n++] = style;
  conv[n] = 0;
  int len = snprintf(nullptr, 0, conv, precision, v);
  if (len < 0) return {};
  std::string s(size_t(len) + 1, '\0');
  snprintf(s.data(), s.size(), conv, precision, v);
  s.resize(size_t(len));
  return s;
}

template <class V>
void check_format(const format_entry<V>& e, const format_call& c, V v, size_t cap, bool delegated,
                  const std::string& text, const char* value_text) {
  char* buf = cap ? static_cast<char*>(malloc(cap)) : nullptr;
  if (cap) memset(buf, format_marker, cap);
  errno = 0;
  int32_t r;
  {
    call_environment env(c);
    uint16_t before, after;
    __asm__ volatile("fnstcw %0" : "=m"(before));
    r = e.fn(buf, cap, c.precision, v);
    __asm__ volatile("fnstcw %0" : "=m"(after));
    if (before != after) fail("%s changed the x87 control word", e.name);
  }
  if (fegetround() != FE_TONEAREST) fail("%s changed the rounding direction", e.name);
  const int saved_errno = errno;
  auto describe = [&](const char* what) {
    std::string got = buf ? shown(buf, cap) : "(null)";
    fail("%s(cap %zu, precision %d, %s) %s, rounding %s: result %d, buffer \"%s\"; libc \"%s\" (%zu)", e.name, cap,
         c.precision, value_text, what, direction_name(c.mode), r, got.c_str(), shown(text).c_str(), text.size());
  };
  if (r != int32_t(text.size())) describe("gave a result other than libc's length");
  if (!delegated && saved_errno != 0) describe("set errno on the native path");
  std::string want;
  if (e.copy) {
    want = (text + '\0').substr(0, std::min(cap, text.size() + 1));
  } else if (cap > 0) {
    want = text.substr(0, std::min(cap - 1, text.size())) + '\0';
  }
  if (cap && memcmp(buf, want.data(), want.size()) != 0) describe("wrote other bytes than libc");
  const bool staged_tail = delegated && e.copy;
  if (!staged_tail)
    for (size_t i = want.size(); i < cap; ++i)
      if (static_cast<unsigned char>(buf[i]) != format_marker) describe("changed a byte after the written run");
  free(buf);
}

// The wide road's own text of a value it takes, which must be glibc's: whether it took
// the call (otherwise the call goes to libc).
template <class Printed>
bool wide_road_takes(const format_call& c, Printed v, const std::string& text) {
  std::vector<char> buf(text.size() + 1);
  int32_t r;
  {
    call_environment env(c);
    r = ncv::wide_format<ncv::discipline::copy>(buf.data(), buf.size(), ncv::conversion(c.style), c.precision,
                                                ncv::wide_value_of(v));
  }
  if (r == ncv::wide_declined) return false;
  if (r != int32_t(text.size()) || memcmp(buf.data(), text.data(), text.size()) != 0)
    fail("the wide road gives \"%s\" for \"%s\" (precision %d, rounding %s)",
         shown(std::string(buf.data(), size_t(r >= 0 && size_t(r) <= text.size() ? r : 0))).c_str(),
         shown(text).c_str(), c.precision, direction_name(c.mode));
  return true;
}

// Both disciplines of one style: the input's capacity, capacity 0 with a null buffer,
// L and L + 1, and every capacity up to L + 1 for a short text.
// A call beyond the native paths goes to the wide road, and to libc where that declines;
// only there may the x87 rounding field stand apart from MXCSR's (the native paths
// follow MXCSR).
template <class V, class Printed>
void check_style(const format_entry<V> (&pair)[2], const format_call& call, V v, Printed printed,
                 bool beyond_native) {
  format_call c = call;
  if (!beyond_native) c.x87_apart = false;
  std::string text;
  {
    call_environment env(c);
    text = libc_text<V>(styles[c.style], c.precision, printed);
  }
  const bool delegated = beyond_native && !wide_road_takes(c, printed, text);
  char value_text[64];
  if constexpr (sizeof(Printed) > sizeof(double))
    snprintf(value_text, sizeof value_text, "%.21Lg", (long double)printed);
  else
    snprintf(value_text, sizeof value_text, "%a", (double)printed);
  for (const format_entry<V>& e : pair) {
    check_format(e, c, v, c.capacity, delegated, text, value_text);
    check_format(e, c, v, 0, delegated, text, value_text);
    check_format(e, c, v, text.size(), delegated, text, value_text);
    check_format(e, c, v, text.size() + 1, delegated, text, value_text);
    if (text.size() <= 40)
      for (size_t cap = 1; cap < text.size(); ++cap) check_format(e, c, v, cap, delegated, text, value_text);
  }
}

// Whether a double or float formatter hands the call to libc: beyond the native
// precision of its style, or, in the fixed style, beyond precision 6 or for a
// magnitude of at least 10^(18 - P) (NaN and infinity included).
inline bool delegated_call(int style, int precision, double v, int general_limit, int exponential_limit) {
  const int p = precision < 0 ? 6 : precision;
  if (style == 0) return precision > general_limit;
  if (style == 1) return precision > exponential_limit;
  static const double fixed_limits[7] = {1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12};
  return p > 6 || !(v < fixed_limits[p] && -v < fixed_limits[p]);
}

}  // namespace fuzz

#endif
