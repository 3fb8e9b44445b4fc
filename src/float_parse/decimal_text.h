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

NCV_ALWAYS_INLINE bool is_digit(char c) { return unsigned(c - '0') < 10; }
NCV_ALWAYS_INLINE unsigned digit_value(char c) { return unsigned(c - '0'); }

// Where a run of digits may end. A zero-terminated text needs no limit: its terminator
// is not a digit, and a second character is read only after a first digit.
struct unlimited {
  NCV_ALWAYS_INLINE bool has(const char*, ptrdiff_t) const { return true; }
};
struct limited {
  const char* limit;
  NCV_ALWAYS_INLINE bool has(const char* p, ptrdiff_t n) const { return limit - p >= n; }
};

template <class Limit>
NCV_ALWAYS_INLINE const char* skip_zeros(const char* p, Limit lim) {
  while (lim.has(p, 2) && p[0] == '0' && p[1] == '0') p += 2;
  if (lim.has(p, 1) && *p == '0') ++p;
  return p;
}

template <class Limit>
NCV_ALWAYS_INLINE const char* skip_digits(const char* p, Limit lim) {
  while (lim.has(p, 2) && is_digit(p[0]) && is_digit(p[1])) p += 2;
  if (lim.has(p, 1) && is_digit(*p)) ++p;
  return p;
}

// Appends up to `left` digits to acc, two per step.
template <class U, class Limit>
NCV_ALWAYS_INLINE const char* accumulate(const char* p, Limit lim, U& acc, int& left) {
  while (left >= 2 && lim.has(p, 2) && is_digit(p[0]) && is_digit(p[1])) {
    acc = U(acc * 100 + digit_value(p[0]) * 10 + digit_value(p[1]));
    p += 2;
    left -= 2;
  }
  if (left >= 1 && lim.has(p, 1) && is_digit(*p)) {
    acc = U(acc * 10 + digit_value(*p));
    ++p;
    --left;
  }
  return p;
}

// Consumes a whole run of digits into sig; zeros before the first significant digit
// cost no budget.
template <class Format, class Limit>
NCV_ALWAYS_INLINE const char* take_digits(const char* p, Limit lim, significand<Format>& sig) {
  if (sig.v == 0) p = skip_zeros(p, lim);
  p = accumulate(p, lim, sig.v, sig.head_left);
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
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int taken = 0;
  for (; is_digit(*p); ++p) {
    if (taken < 7) {
      x.value = x.value * 10 + int32_t(digit_value(*p));
      ++taken;
    } else {
      x.overflow = true;
    }
  }
  if (x.overflow) x.value = 2147483647;
  if (negative) x.value = -x.value;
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

// White space of the locale (isspace), one sign, then a significand with at most one
// point and an optional exponent, or a word.
template <class Format>
typename Format::value parse_text(const char* text, char** end) {
  const char* p = skip_locale_space(text);
  int negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(*p) && !(*p == '.' && is_digit(p[1]))) return parse_word<Format>(text, p, negative, end);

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

}  // namespace ncv

#endif
