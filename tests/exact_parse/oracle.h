/* SPDX-License-Identifier: MIT */
// glibc's strtod, strtof and strtold as the oracle of the drop-in parsers: the result
// bits, the end pointer and errno of one call, in the calling thread's rounding
// direction, and the texts of every shape the parsers must read as glibc does.
#ifndef NUMTEXT_TEST_EXACT_PARSE_ORACLE_H
#define NUMTEXT_TEST_EXACT_PARSE_ORACLE_H

#include <errno.h>
#include <fenv.h>
#include <locale.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "numtext.h"
#include "support/random.h"
#include "support/rounding.h"

namespace test {

// errno is set to this before each call, so that an untouched errno is told apart.
inline constexpr int errno_marker = 4321;

// One call's outcome: the value's significant bytes, the end as an offset from the
// text (-1 for an end outside it), errno after the call.
struct outcome {
  unsigned char bits[10] = {};
  long end = 0;
  int error = 0;
  bool operator==(const outcome& o) const {
    return memcmp(bits, o.bits, sizeof bits) == 0 && end == o.end && error == o.error;
  }
};

template <class T>
constexpr size_t value_bytes = sizeof(T) > 8 ? 10 : sizeof(T);

template <class T>
outcome make_outcome(T v, const char* text, const char* end, int error) {
  outcome o;
  memcpy(o.bits, &v, value_bytes<T>);
  o.end = end - text;
  o.error = error;
  return o;
}

template <class T>
outcome glibc(const char* text) {
  char* end = nullptr;
  errno = errno_marker;
  T v;
  if constexpr (sizeof(T) == 4)
    v = strtof(text, &end);
  else if constexpr (sizeof(T) == 8)
    v = strtod(text, &end);
  else
    v = strtold(text, &end);
  return make_outcome(v, text, end, errno);
}

template <class T>
outcome drop_in(const char* text) {
  char* end = nullptr;
  errno = errno_marker;
  T v;
  if constexpr (sizeof(T) == 4)
    v = __NCV_strtof(text, &end);
  else if constexpr (sizeof(T) == 8)
    v = __NCV_strtod(text, &end);
  else
    v = __NCV_strtold(text, &end);
  return make_outcome(v, text, end, errno);
}

template <class T>
outcome drop_in_counted(const char* text, size_t length) {
  char* end = nullptr;
  errno = errno_marker;
  T v;
  if constexpr (sizeof(T) == 4)
    v = __NCV_strntof(text, length, &end);
  else if constexpr (sizeof(T) == 8)
    v = __NCV_strntod(text, length, &end);
  else
    v = __NCV_strntold(text, length, &end);
  return make_outcome(v, text, end, errno);
}

// numtext.hpp's helpers __NCV_chars_to_d / __NCV_chars_to_f: what they return, the end
// as an offset from the text (0 without a number) and the value's bits when stored.
struct chars_outcome {
  int rc;
  long end;
  uint64_t bits;
  bool operator==(const chars_outcome& o) const { return rc == o.rc && end == o.end && bits == o.bits; }
};

// <charconv>'s decimal grammar by a scanner of its own: the end of the number at p in
// [p, last) under format (std::chars_format's bits: 1 scientific, 2 fixed), or null
// when there is none.
inline const char* chars_grammar_end(const char* p, const char* last, int format) {
  auto digit = [&](const char* q) { return q < last && *q >= '0' && *q <= '9'; };
  if (p < last && *p == '-') ++p;
  bool any = false;
  while (digit(p)) ++p, any = true;
  if (p < last && *p == '.') {
    ++p;
    while (digit(p)) ++p, any = true;
  }
  if (!any) return nullptr;
  if (format & 1) {
    const char* q = p;
    if (q < last && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q < last && (*q == '+' || *q == '-')) ++q;
      if (digit(q)) {
        while (digit(q)) ++q;
        return q;
      }
    }
    if (!(format & 2)) return nullptr;
  }
  return p;
}

// The helpers' outcome by glibc: strtod / strtof of the number's text alone, to
// nearest and in the C locale (whatever the caller's direction and locale, which come
// back as they were); out of range where glibc sets ERANGE and the value is zero or
// infinite.
template <class T>
chars_outcome chars_expected(const char* text, size_t n, int format) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  const char* e = chars_grammar_end(text, text + n, format);
  if (e == nullptr) return {EINVAL, 0, 0};
  const std::string number(text, e);
  const int mode = fegetround();
  const int saved = errno;
  fesetround(FE_TONEAREST);
  errno = 0;
  T v;
  if constexpr (sizeof(T) == 4)
    v = strtof_l(number.c_str(), nullptr, c_locale);
  else
    v = strtod_l(number.c_str(), nullptr, c_locale);
  const bool out = errno == ERANGE && (v == 0 || v - v != 0);
  errno = saved;
  fesetround(mode);
  uint64_t bits = 0;
  if (!out) memcpy(&bits, &v, sizeof v);
  return {out ? ERANGE : 0, long(e - text), bits};
}

// The helper's outcome on [text, text + n), with errno and the value's sentinel
// checked: errno_ok and value_ok say whether errno came back unchanged and whether
// the value was left alone where nothing is stored.
template <class T>
chars_outcome chars_to(const char* text, size_t n, int format, bool& errno_ok, bool& value_ok) {
  const T sentinel = T(77.25);
  T value = sentinel;
  const char* end = nullptr;
  errno = errno_marker;
  int rc;
  if constexpr (sizeof(T) == 4)
    rc = __NCV_chars_to_f(text, text + n, format, &value, &end);
  else
    rc = __NCV_chars_to_d(text, text + n, format, &value, &end);
  errno_ok = errno == errno_marker;
  uint64_t bits = 0;
  memcpy(&bits, &value, sizeof value);
  uint64_t sentinel_bits = 0;
  memcpy(&sentinel_bits, &sentinel, sizeof sentinel);
  value_ok = rc == 0 || bits == sentinel_bits;
  return {rc, end - text, rc == 0 ? bits : 0};
}

// The correctly rounded outcome of (-1)^negative x m x 2^e in the calling thread's
// rounding direction, by integer arithmetic alone: the value bits, and ERANGE (errno) on
// overflow and when a result below the smallest normal value (tiny after rounding, as on
// x86) is inexact; the end is left 0.
template <class T>
outcome exact_outcome(bool negative, unsigned __int128 m, long e);

// glibc loses, for some results below the smallest normal value, a set bit right after
// the type's precision when no later bit is set, in the value and in its inexactness:
// "0x1.000001p-150" reads as 0 from strtof (not as 0x1p-149, the nearer value), and the
// exact decimal text of (1 + 2^-53) x 2^-1023 as 2^-1023 from strtod with no ERANGE.
// For a hexadecimal text whose significand has at most 32 significant digits (zeros
// after them aside), this
// gives the correctly rounded outcome instead, with the end of glibc's reading; false
// for other texts.
template <class T>
bool exact_hex_outcome(const std::string& text, outcome& o);

std::string describe(const outcome& o, size_t bytes);
// The text with its non-printing bytes escaped, cut to about 120 characters.
std::string printable(const std::string& text);

// A type's parameters for the texts.
struct format {
  int precision;            // significand bits
  int min_exponent;         // exponent of the smallest normal, as 2^min_exponent
  int max_exponent;         // exponent of the largest finite value's top bit
  int round_trip_digits;    // digits of a round-trip text
  int decimal_max, decimal_min;  // decimal exponents of the largest and the smallest subnormal
};
inline constexpr format float_format{24, -126, 127, 9, 38, -45};
inline constexpr format double_format{53, -1022, 1023, 17, 308, -324};
inline constexpr format long_double_format{64, -16382, 16383, 21, 4932, -4951};

template <class T>
constexpr const format& format_of() {
  if constexpr (sizeof(T) == 4)
    return float_format;
  else if constexpr (sizeof(T) == 8)
    return double_format;
  else
    return long_double_format;
}

// The exact decimal text of m x 2^e: every digit, in the "%.Ne" shape.
std::string exact_decimal(unsigned __int128 m, int e);

template <class T>
bool exact_hex_outcome(const std::string& text, outcome& o) {
  const char* p = text.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (p[0] != '0' || (p[1] | 0x20) != 'x') return false;
  p += 2;
  auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1; };
  unsigned __int128 m = 0;
  int significant = 0;
  long e = 0;
  bool point = false;
  for (;; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    int d = hex(*p);
    if (d < 0) break;
    if (significant > 0 || d != 0) ++significant;
    if (significant > 32) {  // only zeros may follow the 32 digits the model holds
      if (d != 0) return false;
      if (!point) e += 4;
      continue;
    }
    m = m << 4 | unsigned(d);
    if (point) e -= 4;
  }
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if ((*p | 0x20) == 'p' && (digit(p[1]) || ((p[1] == '+' || p[1] == '-') && digit(p[2])))) e += strtol(p + 1, nullptr, 10);
  if (m == 0 || e < -20000 || e > 20000) return false;
  o = exact_outcome<T>(negative, m, e);
  o.end = glibc<T>(text.c_str()).end;
  return true;
}

// Texts of one shape each: round-trip, short, halfway between neighbours (exact,
// a little below, a little above, cut), near the edges, long digit strings,
// hexadecimal, words and junk.
std::string round_trip_text(rng& r, const format& f);
std::string short_text(rng& r, const format& f);
std::string halfway_text(rng& r, const format& f);
std::string edge_text(rng& r, const format& f);
std::string long_text(rng& r, const format& f);
std::string hex_text(rng& r, const format& f);
std::string word_text(rng& r);
std::string junk_text(rng& r);

// One text of a shape chosen at random, every shape equally likely.
std::string any_text(rng& r, const format& f);

}  // namespace test

#endif
