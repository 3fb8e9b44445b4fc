/* SPDX-License-Identifier: MIT */
// The decimal readers shared by the float, double and long double parsers: a counted
// run of digits with a separate exponent, and a zero-terminated text with white space,
// sign, point, exponent and the infinity and NaN words. A Format supplies the digit
// budgets, its constants and the conversion of the digits it kept:
//
//   value, digits          result type; type of the head significand
//   head_digits            significant digits kept in the head (19 or 9)
//   tail_digits            further digits kept in a tail (19 for long double, else 0)
//   zero(neg), infinity(neg), nan(payload)
//   convert(neg, significand, a)   the value of the kept digits times 10^a, v != 0
#ifndef NCV_FLOAT_PARSE_DECIMAL_TEXT_H
#define NCV_FLOAT_PARSE_DECIMAL_TEXT_H

#include <ctype.h>
#include <stdlib.h>
#include <strings.h>

#include "common/locale_space.h"
#include "common/ncv.h"

namespace ncv {

// The significant digits of a number: the first head_digits digits from the first
// non-zero one on in v, then up to tail_digits more in w (zeros included). Every digit
// beyond the head, kept in the tail or dropped, raises the decimal exponent by one.
template <class Format>
struct significand {
  typename Format::digits v = 0;
  uint64_t w = 0;
  int head_left = Format::head_digits;
  int tail_left = Format::tail_digits;
  int64_t beyond_head = 0;  // counts every digit of the text: cannot overflow

  int tail_count() const { return Format::tail_digits - tail_left; }
};

NCV_ALWAYS_INLINE unsigned digit_value(char c) { return unsigned((unsigned char)c) - '0'; }
NCV_ALWAYS_INLINE bool is_digit(char c) { return digit_value(c) < 10; }

// Where a run of digits may end. A zero-terminated text is read one byte at a time: its
// terminator is not a digit, and a byte is read only after a digit before it. A counted
// run is also read eight bytes at a time while eight remain.
struct unlimited {};
struct limited {
  const char* limit;
};

// Eight characters as a word, the first in the lowest byte.
NCV_ALWAYS_INLINE uint64_t load_eight(const char* p) {
  uint64_t w;
  __builtin_memcpy(&w, p, 8);
  return w;
}

inline constexpr uint64_t eight_zeros = 0x3030303030303030;

// Whether every byte of w is a digit: a byte below '0' sets its top bit in w - '0...'
// (a borrow it passes on only follows such a byte), a byte above '9' in w + 0x46...
// (0x3A + 0x46 = 0x80; a byte that wraps is above 0xB9 and is caught by the first test).
NCV_ALWAYS_INLINE bool eight_digits(uint64_t w) {
  return (((w - eight_zeros) | (w + 0x4646464646464646)) & 0x8080808080808080) == 0;
}

// The value of eight digits, the first the most significant: pairs, then quadruples,
// then the whole, each step one multiplication of bytes, 16-bit and 32-bit lanes.
NCV_ALWAYS_INLINE uint32_t eight_digit_value(uint64_t w) {
  w -= eight_zeros;
  w = (w * 10 + (w >> 8)) & 0x00FF00FF00FF00FF;   // 10 d0 + d1 in bytes 0, 2, 4, 6
  w = (w * 100 + (w >> 16)) & 0x0000FFFF0000FFFF;  // four digits in 16-bit lanes 0 and 2
  return uint32_t((w * 10000 + (w >> 32)));        // the low 32 bits hold all eight
}

NCV_ALWAYS_INLINE const char* skip_zeros(const char* p, unlimited) {
  while (*p == '0') ++p;
  return p;
}
NCV_ALWAYS_INLINE const char* skip_zeros(const char* p, limited lim) {
  while (lim.limit - p >= 8 && load_eight(p) == eight_zeros) p += 8;
  while (p != lim.limit && *p == '0') ++p;
  return p;
}

// Four bytes per step, each read only after the one before it was a digit: one pointer
// increment per four bytes.
NCV_ALWAYS_INLINE const char* skip_digits(const char* p, unlimited) {
  for (;; p += 4) {
    if (!is_digit(p[0])) return p;
    if (!is_digit(p[1])) return p + 1;
    if (!is_digit(p[2])) return p + 2;
    if (!is_digit(p[3])) return p + 3;
  }
}
NCV_ALWAYS_INLINE const char* skip_digits(const char* p, limited lim) {
  while (lim.limit - p >= 8 && eight_digits(load_eight(p))) p += 8;
  while (p != lim.limit && is_digit(*p)) ++p;
  return p;
}

// 10^n for 0 <= n <= 8.
inline constexpr uint32_t group_powers[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
static_assert([] {
  uint32_t x = 1;
  for (uint32_t p : group_powers) {
    if (p != x) return false;
    x *= 10;
  }
  return true;
}());

// Appends up to `left` digits to acc. Digits come in groups of up to eight, each
// accumulated from zero and then joined to acc by one multiply-add: the groups' chains
// of multiply-adds do not wait for each other.
template <class U>
NCV_ALWAYS_INLINE const char* accumulate(const char* p, unlimited, U& acc, int& left) {
  while (left >= 8) {
    uint32_t group = 0;
    int n = 0;
    for (; n < 8 && is_digit(p[n]); ++n) group = group * 10 + digit_value(p[n]);
    acc = U(acc * group_powers[n] + group);
    p += n;
    left -= n;
    if (n < 8) return p;
  }
  for (; left > 0 && is_digit(*p); ++p, --left) acc = U(acc * 10 + digit_value(*p));
  return p;
}
// A counted run loads eight characters at once while eight remain: acc then has at
// most (budget - 8) digits, so acc x 10^8 + eight digits stays within the budget's width.
template <class U>
NCV_ALWAYS_INLINE const char* accumulate(const char* p, limited lim, U& acc, int& left) {
  while (left >= 8 && lim.limit - p >= 8) {
    uint64_t w = load_eight(p);
    if (!eight_digits(w)) break;
    acc = U(acc * 100000000 + eight_digit_value(w));
    p += 8;
    left -= 8;
  }
  // fewer than eight remain or may be appended: one group, bounded by both
  ptrdiff_t room = lim.limit - p;
  int m = room < left ? int(room) : left;
  if (m > 8) m = 8;  // a non-digit lies among the next eight
  uint32_t group = 0;
  int n = 0;
  for (; n < m && is_digit(p[n]); ++n) group = group * 10 + digit_value(p[n]);
  acc = U(acc * group_powers[n] + group);
  left -= n;
  return p + n;
}

// Consumes a whole run of digits into sig; zeros before the first significant digit
// cost no budget. A run that ends before the head's budget does leaves nothing for the
// tail and nothing to drop.
template <class Format, class Limit>
NCV_ALWAYS_INLINE const char* take_digits(const char* p, Limit lim, significand<Format>& sig) {
  if (sig.v == 0) p = skip_zeros(p, lim);
  p = accumulate(p, lim, sig.v, sig.head_left);
  if (__builtin_expect(sig.head_left > 0, 1)) return p;
  const char* head_end = p;
  if constexpr (Format::tail_digits > 0) p = accumulate(p, lim, sig.w, sig.tail_left);
  p = skip_digits(p, lim);
  sig.beyond_head += p - head_end;
  return p;
}

NCV_ALWAYS_INLINE void store_end(char** end, const char* p) {
  if (end) *end = const_cast<char*>(p);
}

// digits x 10^exponent for the digits at the start of the first `count` characters;
// nothing at or beyond digits + count is read. Never negative.
template <class Format>
typename Format::value parse_digit_run(const char* digits, int count, int exponent, char** end) {
  if (count <= 0) {
    store_end(end, digits);
    return Format::zero(0);
  }
  significand<Format> sig;
  const char* p = take_digits(digits, limited{digits + count}, sig);
  store_end(end, p);
  if (sig.v == 0) return Format::zero(0);
  return Format::convert(0, sig, int64_t(exponent) + sig.beyond_head);
}

// The written exponent after 'e' or 'E': seven digits at most are accumulated; an
// eighth makes it 2147483647 and marks it as overflowed. The letter and a sign are
// consumed even when no digit follows.
struct exponent_part {
  const char* end;
  int32_t value;
  bool overflow;
};

NCV_ALWAYS_INLINE exponent_part scan_exponent(const char* p) {
  exponent_part x{p, 0, false};
  if (*p != 'e' && *p != 'E') return x;
  ++p;
  // The sign without a branch: it is as often '-' as not in much of what is parsed.
  int32_t negative = *p == '-';
  p += negative | (*p == '+');
  const char* digits = p;
  for (int taken = 0; taken < 7 && is_digit(*p); ++p, ++taken) x.value = x.value * 10 + int32_t(digit_value(*p));
  if (__builtin_expect(p - digits == 7 && is_digit(*p), 0)) {
    while (is_digit(*p)) ++p;
    x.value = 2147483647;
    x.overflow = true;
  }
  x.value = (x.value ^ -negative) + negative;
  x.end = p;
  return x;
}

// The payload of "nan(...)": the run of digits, letters (by the locale's tolower) and
// '_' must end at ')'; strtoull in base 0 reads it, and counts only when it stops right
// at the ')'. Returns the position after the ')', or p when there is no such run.
NCV_ALWAYS_INLINE const char* scan_nan_payload(const char* p, uint64_t& payload) {
  if (*p != '(') return p;
  const int32_t* lower = *__ctype_tolower_loc();
  const char* q = p + 1;
  while (is_digit(*q) || unsigned(lower[(unsigned char)*q] - 'a') < 26 || *q == '_') ++q;
  if (*q != ')') return p;
  char* stop;
  unsigned long long n = strtoull(p + 1, &stop, 0);
  if (stop == q) payload = n;
  return q + 1;
}

// What is not a digit or a point before a digit: inf, infinity, nan, nan(...) in any
// case, or no number at all.
template <class Format>
typename Format::value parse_word(const char* text, const char* p, int negative, char** end) {
  if (strncasecmp(p, "inf", 3) == 0) {
    p += 3;
    if (strncasecmp(p, "inity", 5) == 0) p += 5;
    store_end(end, p);
    return Format::infinity(negative);
  }
  if (strncasecmp(p, "nan", 3) == 0) {
    uint64_t payload = 0;
    store_end(end, scan_nan_payload(p + 3, payload));
    return Format::nan(payload);
  }
  store_end(end, text);
  return Format::zero(0);
}

// A significand with at most one point and an optional exponent, from p, which is at a
// digit or at a point before a digit.
template <class Format>
NCV_ALWAYS_INLINE typename Format::value parse_number(const char* p, int negative, char** end) {
  significand<Format> sig;
  p = take_digits(p, unlimited{}, sig);
  int64_t fraction_digits = 0;
  if (*p == '.') {
    const char* fraction = ++p;
    p = take_digits(p, unlimited{}, sig);
    fraction_digits = p - fraction;
  }
  exponent_part x = scan_exponent(p);
  store_end(end, x.end);
  if (sig.v == 0) return Format::zero(negative);
  // Each digit after the point lowers the exponent by one, each digit beyond the head
  // raises it; an overflowed written exponent stands alone.
  int64_t a = x.overflow ? x.value : x.value + sig.beyond_head - fraction_digits;
  return Format::convert(negative, sig, a);
}

// White space of the locale (isspace) from p on, one sign, then a number or a word.
template <class Format>
__attribute__((noinline)) typename Format::value parse_signed_text(const char* text, const char* p, char** end) {
  p = skip_locale_space(p);
  int negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(*p) && !(*p == '.' && is_digit(p[1]))) return parse_word<Format>(text, p, negative, end);
  return parse_number<Format>(p, negative, end);
}

// ' ', '\t', '\n', '\v', '\f', '\r'.
NCV_ALWAYS_INLINE bool is_standard_space(char c) { return c == ' ' || unsigned(c - '\t') < 5; }

// The locale's white-space class is asked only where it can tell something. In every
// locale isspace accepts the six standard white-space characters and otherwise only
// characters that isalnum rejects (ISO C 7.4.1.10), so the digits are never white space
// (glibc's localedef also refuses a locale that puts one there). A text that reaches a
// digit over standard white space alone therefore needs no lookup; any other byte
// takes the road that asks the locale, kept apart so that the common road saves no
// registers for its calls.
template <class Format>
NCV_ALWAYS_INLINE typename Format::value parse_text(const char* text, char** end) {
  const char* p = text;
  if (__builtin_expect(!is_digit(*p), 0)) {
    while (is_standard_space(*p)) ++p;
    if (!is_digit(*p)) return parse_signed_text<Format>(text, p, end);
  }
  return parse_number<Format>(p, 0, end);
}

}  // namespace ncv

#endif
