/* SPDX-License-Identifier: MIT */
// The integer parsers' rules, modelled apart from the library, and the checks that the
// decimal and the octal/hexadecimal parse targets share: a parser against the model on
// a text placed at the end of an allocation of its exact size, for the text's own
// length, a cut of it and huge lengths, with and without an end argument; glibc's
// strtoll/strtoull as a second oracle where the grammars agree; and printing a parsed
// value and reading it back.
#ifndef NUMTEXT_FUZZ_INTEGER_PARSE_CHECK_H
#define NUMTEXT_FUZZ_INTEGER_PARSE_CHECK_H

#include <errno.h>
#include <inttypes.h>

#include <type_traits>

#include "fuzz_support.h"

namespace fuzz {

struct int_kind {
  unsigned radix;  // 8, 10 or 16
  int width;       // 32 or 64
  bool is_signed;
  bool counted;  // "_str" form: text and length, no white space
};

struct int_outcome {
  uint64_t value;  // signed results sign-extended
  bool erange;
  size_t end;  // offset from the text
};

inline int digit_value(unsigned char c, unsigned radix) {
  int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
  return d < int(radix) ? d : -1;
}

// The rules, over the first len bytes (a zero-terminated text stops at its zero byte):
// C-locale white space ("_string" only), one sign, a run of digits of the radix, the
// magnitude's range tested exactly, saturation, negation modulo 2^N for unsigned types.
inline int_outcome model_parse(const int_kind& k, const unsigned char* t, size_t len) {
  size_t i = 0;
  auto more = [&] { return i < len && (k.counted || t[i] != 0); };
  if (!k.counted)
    while (more() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
  bool negative = false;
  if (more() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (!more() || digit_value(t[i], k.radix) < 0) return {0, false, 0};
  const unsigned __int128 top = (unsigned __int128)1 << (k.is_signed ? k.width - 1 : k.width);
  // Decimal signed types take one more in magnitude after '-'; the power-of-two
  // radices take the same largest magnitude for both signs.
  const unsigned __int128 largest = top - (k.is_signed && negative && k.radix == 10 ? 0 : 1);
  unsigned __int128 v = 0;
  bool over = false;
  for (; more() && digit_value(t[i], k.radix) >= 0; ++i) {
    if (!over) v = v * k.radix + unsigned(digit_value(t[i], k.radix));
    if (v > largest) over = true;
  }
  const uint64_t mask = k.width == 64 ? ~uint64_t(0) : 0xffffffffu;
  uint64_t r;
  if (over) {
    r = k.is_signed ? (negative ? uint64_t(-int64_t((uint64_t)(top - 1)) - 1) : uint64_t(top - 1)) : mask;
  } else {
    r = negative ? (uint64_t(0) - uint64_t(v)) & mask : uint64_t(v);
    if (k.is_signed && k.width == 32) r = uint64_t(int64_t(int32_t(uint32_t(r))));
  }
  return {r, over, i};
}

using int_call = uint64_t (*)(const char* text, size_t len, char** end);

struct int_parser {
  const char* name;
  int_kind kind;
  int_call call;
};

template <class T>
uint64_t widen(T v) {
  if constexpr (std::is_signed_v<T>) return uint64_t(int64_t(v));
  else return uint64_t(v);
}
template <class T, T (*F)(const char*, size_t, char**)>
uint64_t call_counted(const char* t, size_t n, char** e) { return widen(F(t, n, e)); }
template <class T, T (*F)(const char*, char**)>
uint64_t call_terminated(const char* t, size_t, char** e) { return widen(F(t, e)); }

inline constexpr int errno_marker = 12345;

// One call with an end argument and one without, against the model's outcome for
// the bytes at text (len of them readable, or up to the zero byte).
inline void expect(const int_parser& p, const char* text, size_t len, const int_outcome& want, const char* what) {
  for (int with_end = 1; with_end >= 0; --with_end) {
    char* end = reinterpret_cast<char*>(uintptr_t(1));
    errno = errno_marker;
    uint64_t v = p.call(text, len, with_end ? &end : nullptr);
    int e = errno;
    const bool erange = e == ERANGE;
    if (!erange && e != errno_marker) fail("%s on \"%s\" (%s): errno %d", p.name, shown(text, 64).c_str(), what, e);
    if (v != want.value || erange != want.erange ||
        (with_end && end != text + want.end))
      fail("%s on \"%s\" (%s, len %zu%s): value %" PRIu64 " erange %d end %td; expected %" PRIu64
           " erange %d end %zu",
           p.name, shown(text, std::min<size_t>(len, 80)).c_str(), what, len, with_end ? "" : ", null end", v,
           erange, with_end ? end - text : -1, want.value, want.erange, want.end);
  }
}

// The parser on the whole text, a cut of it and, for a counted parser, lengths far
// beyond a text that ends in a zero byte (which ends any digit run).
inline void check_parser(const int_parser& p, const std::string& text, size_t cut) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(text.data());
  if (p.kind.counted) {
    {
      exact_copy c(text.data(), text.size());
      expect(p, c.data(), text.size(), model_parse(p.kind, u, text.size()), "exact length");
    }
    {
      exact_copy c(text.data(), cut);
      expect(p, c.data(), cut, model_parse(p.kind, u, cut), "cut");
    }
    exact_copy c(text.c_str(), text.size() + 1);
    const int_outcome w = model_parse(p.kind, u, text.size() + 1);
    expect(p, c.data(), SIZE_MAX, w, "largest length");
    expect(p, c.data(), size_t(1) << 32, w, "length 2^32");
  } else {
    exact_copy c(text.c_str(), text.size() + 1);
    expect(p, c.data(), text.size() + 1, model_parse(p.kind, u, text.size() + 1), "terminated");
  }
}

// The value printed in the parser's radix (a "-" and the magnitude for a negative
// signed value) reads back as itself, the end pointer after the last digit.
inline void check_round_trip(const int_parser& p, uint64_t value) {
  char b[40];
  const char* conv = p.kind.radix == 8 ? "%s%" PRIo64 : p.kind.radix == 16 ? "%s%" PRIx64 : "%s%" PRIu64;
  const bool negative = p.kind.is_signed && int64_t(value) < 0;
  uint64_t magnitude = negative ? uint64_t(0) - value : value;
  if (!p.kind.is_signed && p.kind.width == 32) magnitude &= 0xffffffffu;
  int n = snprintf(b, sizeof b, conv, negative ? "-" : "", magnitude);
  const int_kind& k = p.kind;
  if (k.is_signed && negative && k.radix != 10 &&
      magnitude == (uint64_t(1) << (k.width - 1)))
    return;  // the most negative value has no text in the power-of-two radices
  exact_copy c(b, size_t(n) + 1);
  expect(p, c.data(), size_t(n), {value, false, size_t(n)}, "printed value read back");
}

// Every parser on the text: the checks above, and a parsed value read back.
template <size_t N>
void check_parsers(const int_parser (&parsers)[N], const std::string& text, size_t cut) {
  for (const int_parser& p : parsers) {
    check_parser(p, text, cut);
    const int_outcome m =
        model_parse(p.kind, reinterpret_cast<const unsigned char*>(text.c_str()), text.size() + 1);
    if (m.end != 0 && !m.erange) check_round_trip(p, m.value);
  }
}

// glibc's strtoll or strtoull in the kind's radix on the zero-terminated text, beside
// the model (64-bit kinds whose grammar is strtol's).
inline void check_model_against_glibc(const int_kind& k, const std::string& text) {
  exact_copy c(text.c_str(), text.size() + 1);
  char* end = nullptr;
  errno = errno_marker;
  const int base = int(k.radix);
  uint64_t v = k.is_signed ? uint64_t(strtoll(c.data(), &end, base)) : strtoull(c.data(), &end, base);
  const bool erange = errno == ERANGE;
  const int_outcome m = model_parse(k, reinterpret_cast<const unsigned char*>(c.data()), text.size() + 1);
  if (v != m.value || erange != m.erange || size_t(end - c.data()) != m.end)
    fail("%s base %u on \"%s\": glibc gives %" PRIu64 " erange %d end %td, the model %" PRIu64 " erange %d end %zu",
         k.is_signed ? "strtoll" : "strtoull", k.radix, shown(text).c_str(), v, erange, end - c.data(), m.value,
         m.erange, m.end);
}

}  // namespace fuzz

#endif
