/* SPDX-License-Identifier: MIT */
// The checks of the floating-point formatters, shared by the float, double and long
// double targets: under the rounding direction the input picks, a formatter's result
// and bytes against glibc's snprintf with the same conversion and precision, in an
// allocation of exactly the capacity (so ASan sees a write past it) whose bytes start
// as a marker. Bytes after the written run keep the marker. Precisions cover the whole
// int range: beyond exact_precision a "%.*e" or "%.*f" text is the text there with
// further zeros (before the exponent), longer than INT_MAX refused with EOVERFLOW, and
// a "%.*g" text that of exact_precision, so glibc prints at most that many digits. Only
// EOVERFLOW sets errno, outside the road that libc prints (non-canonical x87
// patterns); no path changes the rounding direction.
#ifndef NUMTEXT_FUZZ_FLOAT_FORMAT_CHECK_H
#define NUMTEXT_FUZZ_FLOAT_FORMAT_CHECK_H

#include <errno.h>

#include <limits.h>
#include <stdint.h>

#include <algorithm>
#include <string>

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
};

inline format_call read_format_call(reader& in, size_t capacity_limit) {
  format_call c;
  const uint8_t control = in.byte();
  c.mode = directions[control & 3];
  c.style = ((control >> 2) & 3) % 3;
  c.precision = int(int16_t(uint16_t(in.bytes(2)))) % 400;
  c.capacity = size_t(in.bytes(2)) % capacity_limit;
  // bit 4: a precision over the whole int range from two more bytes, the high half
  if (control & 0x10) c.precision = int(uint32_t(in.bytes(2)) << 16 | (uint32_t(c.precision) & 0xffff));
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

// At and beyond this precision every finite double and long double prints exactly
// (the longest expansion has 16445 decimals and 11514 significant digits).
inline constexpr int exact_precision = 20000;

// The text a formatter must give: its first bytes (all of them up to `limit`) and its
// full length, which may exceed INT_MAX.
struct expected_text {
  std::string prefix;
  int64_t length;
};

// glibc's text: "%.*g", "%.*e" or "%.*f" (with L for long double) of the value, the
// first `limit` bytes of it and its length; precisions beyond exact_precision derived
// from the text there.
template <class V, class Printed>
expected_text libc_text(char style, int precision, Printed v, size_t limit) {
  char conv[8] = {'%', '.', '*'};
  size_t n = 3;
  if constexpr (sizeof(Printed) > sizeof(double)) conv[n++] = 'L';
  conv[n++] = style;
  conv[n] = 0;
  int printed = precision > exact_precision ? exact_precision : precision;
  int len = snprintf(nullptr, 0, conv, printed, v);
  if (len < 0) return {};
  std::string s(size_t(len) + 1, '\0');
  snprintf(s.data(), s.size(), conv, printed, v);
  s.resize(size_t(len));
  if (printed == precision || style == 'g' || len < exact_precision) return {s, len};  // NaN, inf
  int64_t more = int64_t(precision) - exact_precision;
  size_t exponent = style == 'e' ? s.rfind('e') : s.size();
  std::string tail = s.substr(exponent);
  s.resize(exponent);
  if (s.size() < limit) s.append(std::min(size_t(more), limit - s.size()), '0');
  if (s.size() < limit) s += tail;
  return {s, int64_t(len) + more};
}

template <class V>
void check_format(const format_entry<V>& e, const format_call& c, V v, size_t cap, bool delegated,
                  const expected_text& text, const char* value_text) {
  char* buf = cap ? static_cast<char*>(malloc(cap)) : nullptr;
  if (cap) memset(buf, format_marker, cap);
  errno = 0;
  int32_t r;
  {
    rounding mode(c.mode);
    r = e.fn(buf, cap, c.precision, v);
    if (fegetround() != c.mode) fail("%s changed the rounding direction", e.name);
  }
  const int saved_errno = errno;
  const bool refused = text.length > INT32_MAX;
  auto describe = [&](const char* what) {
    std::string got = buf ? shown(buf, cap) : "(null)";
    fail("%s(cap %zu, precision %d, %s) %s, rounding %s: result %d, buffer \"%s\"; libc \"%s\" (%lld)", e.name, cap,
         c.precision, value_text, what, direction_name(c.mode), r, got.c_str(), shown(text.prefix).c_str(),
         (long long)text.length);
  };
  if (r != (refused ? -1 : int32_t(text.length))) describe("gave a result other than libc's length");
  if (refused && saved_errno != EOVERFLOW) describe("refused a long text without EOVERFLOW");
  if (!refused && !delegated && saved_errno != 0) describe("set errno");
  std::string want;
  const size_t full = size_t(text.length);
  if (refused) {
    if (!e.copy && cap > 0) want = std::string(1, '\0');
  } else if (e.copy) {
    want = (text.prefix + '\0').substr(0, std::min(cap, full + 1));
  } else if (cap > 0) {
    want = text.prefix.substr(0, std::min(cap - 1, full)) + '\0';
  }
  if (cap && memcmp(buf, want.data(), want.size()) != 0) describe("wrote other bytes than libc");
  for (size_t i = want.size(); i < cap; ++i)
    if (static_cast<unsigned char>(buf[i]) != format_marker) describe("changed a byte after the written run");
  free(buf);
}

// Both disciplines of one style: the input's capacity, capacity 0 with a null buffer,
// L and L + 1 (for texts that fit the input's capacity limit), and every capacity up to
// L + 1 for a short text.
template <class V, class Printed>
void check_style(const format_entry<V> (&pair)[2], const format_call& c, V v, Printed printed, bool delegated,
                 size_t capacity_limit) {
  expected_text text;
  {
    rounding mode(c.mode);
    text = libc_text<V>(styles[c.style], c.precision, printed, capacity_limit + 1);
  }
  char value_text[64];
  if constexpr (sizeof(Printed) > sizeof(double))
    snprintf(value_text, sizeof value_text, "%.21Lg", (long double)printed);
  else
    snprintf(value_text, sizeof value_text, "%a", (double)printed);
  const bool whole = text.length <= int64_t(capacity_limit);
  for (const format_entry<V>& e : pair) {
    check_format(e, c, v, c.capacity, delegated, text, value_text);
    check_format(e, c, v, 0, delegated, text, value_text);
    if (whole) {
      check_format(e, c, v, size_t(text.length), delegated, text, value_text);
      check_format(e, c, v, size_t(text.length) + 1, delegated, text, value_text);
    }
    if (text.length <= 40)
      for (size_t cap = 1; cap < size_t(text.length); ++cap) check_format(e, c, v, cap, delegated, text, value_text);
  }
}

}  // namespace fuzz

#endif
