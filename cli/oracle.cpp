// SPDX-License-Identifier: MIT
#include "oracle.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <string>
#include <vector>

namespace cli {
namespace {

int32_t print_integer(char* buf, size_t cap, type t, layout l, const value& v) {
  bool negative = is_signed(t) && v.i < 0;
  uint64_t m = negative ? 0 - v.u : v.u;
  unsigned long long x = m;
  const char* sign = negative ? "-" : "";
  switch (l) {
    case layout::oct:
      return snprintf(buf, cap, "%s%llo", sign, x);
    case layout::hex:
      return snprintf(buf, cap, "%s%llx", sign, x);
    default:
      return snprintf(buf, cap, "%s%llu", sign, x);
  }
}

template <typename T>
int32_t print_float(char* buf, size_t cap, layout l, int32_t p, T x) {
  if constexpr (sizeof(T) > sizeof(double)) {
    if (l == layout::e) return snprintf(buf, cap, "%.*Le", p, x);
    if (l == layout::f) return snprintf(buf, cap, "%.*Lf", p, x);
    return snprintf(buf, cap, "%.*Lg", p, x);
  } else {
    double d = x;
    if (l == layout::e) return snprintf(buf, cap, "%.*e", p, d);
    if (l == layout::f) return snprintf(buf, cap, "%.*f", p, d);
    return snprintf(buf, cap, "%.*g", p, d);
  }
}

// The shortest style's reference: std::to_chars without format or precision, written
// under snprintf's rule.
template <typename T>
int32_t print_shortest(char* buf, size_t cap, T x) {
  char text[64];
  std::to_chars_result r = std::to_chars(text, text + sizeof text, x);
  size_t len = static_cast<size_t>(r.ptr - text);
  if (cap > 0) {
    size_t n = len < cap - 1 ? len : cap - 1;
    memcpy(buf, text, n);
    buf[n] = '\0';
  }
  return static_cast<int32_t>(len);
}

int32_t print(char* buf, size_t cap, type t, layout l, int32_t precision, const value& v) {
  if (l == layout::s) return t == type::f32 ? print_shortest(buf, cap, v.f) : print_shortest(buf, cap, v.d);
  switch (t) {
    case type::f32:
      return print_float(buf, cap, l, precision, v.f);
    case type::f64:
      return print_float(buf, cap, l, precision, v.d);
    case type::f80:
      return print_float(buf, cap, l, precision, v.ld);
    default:
      return print_integer(buf, cap, t, l, v);
  }
}

}  // namespace

const char* glibc_format_name(type t, layout l) {
  switch (l) {
    case layout::dec:
      return t == type::i32 ? "%d" : t == type::u32 ? "%u" : t == type::i64 ? "%lld" : "%llu";
    case layout::oct:
      return is_signed(t) ? "-%o" : "%o";
    case layout::hex:
      return is_signed(t) ? "-%x" : "%x";
    case layout::g:
      return t == type::f80 ? "%.*Lg" : "%.*g";
    case layout::e:
      return t == type::f80 ? "%.*Le" : "%.*e";
    case layout::f:
      return t == type::f80 ? "%.*Lf" : "%.*f";
    case layout::s:
      return "std::to_chars";
  }
  return "?";
}

int32_t glibc_format(char* buf, size_t cap, bool copy, type t, layout l, int32_t precision,
                     const value& v) {
  if (!copy) return print(buf, cap, t, l, precision, v);
  std::vector<char> staging(cap + 1);
  int32_t len = print(staging.data(), cap + 1, t, l, precision, v);
  if (len < 0) return len;
  size_t n = static_cast<size_t>(len) + 1 < cap ? static_cast<size_t>(len) + 1 : cap;
  memcpy(buf, staging.data(), n);
  return len;
}

const char* glibc_parse_name(type t) {
  switch (t) {
    case type::i32:
    case type::i64:
      return "strtoll";
    case type::u32:
    case type::u64:
      return "strtoull";
    case type::f32:
      return "strtof";
    case type::f64:
      return "strtod";
    case type::f80:
      return "strtold";
  }
  return "?";
}

namespace {

// The text glibc reads, and how much of it counts as consumed at most.
std::string oracle_text(type t, family fam, std::string_view text, const parse_input& in,
                        size_t* limit) {
  *limit = SIZE_MAX;
  if (fam == family::string || fam == family::strto) return std::string(text.data());
  if (fam != family::str || !is_float(t))
    return std::string(text.substr(0, in.length < text.size() ? in.length : text.size()));
  size_t run = 0;
  int64_t count = static_cast<int32_t>(in.length);
  while (static_cast<int64_t>(run) < count && run < text.size() &&
         isdigit(static_cast<unsigned char>(text[run])))
    ++run;
  *limit = run;
  if (run == 0) return std::string();
  return std::string(text.substr(0, run)) + "e" + std::to_string(in.exponent);
}

int64_t saturate_32(long long x, int* err) {
  if (x > INT32_MAX || x < INT32_MIN) *err = ERANGE;
  return x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : x;
}

// strtoul where unsigned long has 32 bits: the magnitude is range-checked and '-'
// negates modulo 2^32.
uint64_t wrap_u32(const char* s, unsigned long long x, int* err) {
  if (*err == ERANGE) return UINT32_MAX;
  while (isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = *s == '-';
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(x) : x;
  if (magnitude > UINT32_MAX) {
    *err = ERANGE;
    return UINT32_MAX;
  }
  return negative ? static_cast<uint32_t>(0 - static_cast<uint32_t>(magnitude)) : magnitude;
}

}  // namespace

parse_answer glibc_parse(type t, layout l, family fam, std::string_view text,
                         const parse_input& in) {
  size_t limit;
  std::string s = oracle_text(t, fam, text, in, &limit);
  int base = l == layout::oct ? 8 : l == layout::hex ? 16 : 10;
  parse_answer a;
  a.v.t = t;
  char* end;
  errno = 0;
  switch (t) {
    case type::i32:
    case type::i64: {
      long long x = strtoll(s.c_str(), &end, base);
      int err = errno;
      a.v.i = t == type::i32 ? saturate_32(x, &err) : x;
      errno = err;
      break;
    }
    case type::u32:
    case type::u64: {
      unsigned long long x = strtoull(s.c_str(), &end, base);
      int err = errno;
      a.v.u = t == type::u32 ? wrap_u32(s.c_str(), x, &err) : x;
      errno = err;
      break;
    }
    case type::f32:
      a.v.f = strtof(s.c_str(), &end);
      break;
    case type::f64:
      a.v.d = strtod(s.c_str(), &end);
      break;
    case type::f80:
      a.v.ld = strtold(s.c_str(), &end);
      break;
  }
  a.err = errno;
  size_t consumed = static_cast<size_t>(end - s.c_str());
  a.consumed = consumed < limit ? consumed : limit;
  return a;
}

}  // namespace cli
