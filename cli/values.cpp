// SPDX-License-Identifier: MIT
#include "values.h"

#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <string>

namespace cli {
namespace {

bool is_digit_of(char c, int base) {
  if (c >= '0' && c <= '9') return true;
  return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The largest magnitude of each sign, as unsigned.
uint64_t max_magnitude(type t, bool negative) {
  switch (t) {
    case type::i32:
      return negative ? 0x80000000u : 0x7fffffffu;
    case type::u32:
      return negative ? 0 : 0xffffffffu;
    case type::i64:
      return negative ? 0x8000000000000000u : 0x7fffffffffffffffu;
    default:
      return negative ? 0 : UINT64_MAX;
  }
}

const char* read_integer(type t, const char* s, value* v) {
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  int base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s += 2;
  }
  // strtoull would take white space and a second sign; only digits may follow here.
  if (!is_digit_of(*s, base)) return "not an integer";
  char* end;
  errno = 0;
  unsigned long long m = strtoull(s, &end, base);
  if (*end != '\0') return "not an integer";
  if (errno == ERANGE || m > max_magnitude(t, negative)) return "out of range";
  v->u = negative ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
  return nullptr;
}

// Overflow and underflow to zero are refused: the value would silently differ from the
// text. A subnormal result (glibc sets ERANGE for it too) is the value asked for.
template <typename T>
const char* check_float(T x, const char* s, const char* end, int err) {
  if (end == s || *end != '\0') return "not a number";
  if (err == ERANGE && (isinf(x) || x == 0)) return "out of range";
  return nullptr;
}

const char* read_float(type t, const char* s, value* v) {
  int saved = fegetround();
  if (saved != FE_TONEAREST) fesetround(FE_TONEAREST);
  char* end;
  errno = 0;
  const char* why;
  if (t == type::f32) {
    v->f = strtof(s, &end);
    why = check_float(v->f, s, end, errno);
  } else if (t == type::f64) {
    v->d = strtod(s, &end);
    why = check_float(v->d, s, end, errno);
  } else {
    v->ld = strtold(s, &end);
    why = check_float(v->ld, s, end, errno);
  }
  if (saved != FE_TONEAREST) fesetround(saved);
  return why;
}

}  // namespace

std::string_view without_space(std::string_view s) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

const char* read_value(type t, std::string_view s, value* v) {
  if (strlen(s.data()) != s.size()) return is_float(t) ? "not a number" : "not an integer";
  s = without_space(s);
  if (s.empty()) return is_float(t) ? "not a number" : "not an integer";
  std::string value_text(s);
  v->t = t;
  const char* why = is_float(t) ? read_float(t, value_text.c_str(), v)
                                : read_integer(t, value_text.c_str(), v);
  if (why != nullptr && strcmp(why, "out of range") == 0) {
    static thread_local char message[64];
    snprintf(message, sizeof message, "out of range for %s", name_of(t));
    return message;
  }
  return why;
}

void put_value(output& o, const value& v) {
  char text[64];
  std::to_chars_result r{};
  switch (v.t) {
    case type::f32:
      r = std::to_chars(text, text + sizeof text, v.f);
      break;
    case type::f64:
      r = std::to_chars(text, text + sizeof text, v.d);
      break;
    case type::f80:
      r = std::to_chars(text, text + sizeof text, v.ld);
      break;
    case type::i32:
    case type::i64:
      o.put_i64(v.i);
      return;
    case type::u32:
    case type::u64:
      o.put_u64(v.u);
      return;
  }
  o.put(std::string_view(text, static_cast<size_t>(r.ptr - text)));
}

namespace {

struct ld_parts {
  uint16_t sign_exponent;
  uint64_t significand;
};

ld_parts split(long double x) {
  unsigned char bytes[sizeof x];
  memcpy(bytes, &x, sizeof x);
  ld_parts p;
  memcpy(&p.significand, bytes, 8);
  memcpy(&p.sign_exponent, bytes + 8, 2);
  return p;
}

uint64_t pattern(const value& v) {
  uint64_t bits = 0;
  if (v.t == type::f32) {
    uint32_t b;
    memcpy(&b, &v.f, 4);
    bits = b;
  } else if (v.t == type::f64) {
    memcpy(&bits, &v.d, 8);
  } else {
    bits = v.u;
  }
  return v.t == type::i32 || v.t == type::u32 ? bits & 0xffffffffu : bits;
}

}  // namespace

void put_bits(output& o, const value& v) {
  o.put("0x");
  if (v.t == type::f80) {
    ld_parts p = split(v.ld);
    o.put_hex(p.sign_exponent, 4);
    o.put(':');
    o.put_hex(p.significand, 16);
    return;
  }
  o.put_hex(pattern(v), bit_width(v.t) / 4);
}

bool same_bits(const value& a, const value& b) {
  if (a.t != b.t) return false;
  if (a.t == type::f80) {
    ld_parts p = split(a.ld), q = split(b.ld);
    return p.sign_exponent == q.sign_exponent && p.significand == q.significand;
  }
  return pattern(a) == pattern(b);
}

}  // namespace cli
