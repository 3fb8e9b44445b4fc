/* SPDX-License-Identifier: MIT */
// The text reader of the drop-in strtod, strtof and strtold: glibc's grammar, byte for
// byte. White space of the locale, one sign, then a decimal number (digits, the locale's
// decimal point, digits, an exponent after 'e'), a hexadecimal number ("0x", hex digits,
// the point, hex digits, a binary exponent after 'p'), or a word ("inf", "infinity",
// "nan", "nan(chars)" in any ASCII case, whatever the locale). The reader only finds
// the parts of the number; the correctly rounded conversion is the exact core's
// (exact_core.h).
//
// One procedure reads both text forms. A Text says where the text ends: a zero-
// terminated text at its zero byte, a counted one also at its length; every byte is
// read through it, and no byte is read after the first that ends the text.
#ifndef NCV_EXACT_PARSE_DROP_IN_TEXT_H
#define NCV_EXACT_PARSE_DROP_IN_TEXT_H

#include <ctype.h>
#include <langinfo.h>
#include <stdlib.h>

#include "common/ieee_traits.h"
#include "common/locale_space.h"
#include "common/ncv.h"
#include "exact_parse/decimal_to_binary.h"
#include "exact_parse/exact_core.h"

namespace ncv::exact {

NCV_ALWAYS_INLINE unsigned digit_value(char c) { return unsigned((unsigned char)c) - '0'; }
NCV_ALWAYS_INLINE bool is_digit(char c) { return digit_value(c) < 10; }
// A lower-case ASCII letter in either case, as the C locale folds it: c | 0x20 is the
// letter for the letter and its capital alone.
NCV_ALWAYS_INLINE bool is_letter(char c, char lower) { return (unsigned char)(c | 0x20) == (unsigned char)lower; }
// The value of a hexadecimal digit, or 16 and more for any other byte.
NCV_ALWAYS_INLINE unsigned hex_value(char c) {
  unsigned d = digit_value(c);
  if (d < 10) return d;
  unsigned l = unsigned((unsigned char)(c | 0x20)) - 'a';
  return l < 6 ? l + 10 : 16;
}

NCV_ALWAYS_INLINE const char* locale_point() { return nl_langinfo(RADIXCHAR); }

// What a Text gives the reader besides its bytes: the decimal point and the character
// classes of the caller's locale. The single-value texts ask libc at every use; a text
// read for many numbers in one call asks once (drop_in_list.cpp).
#define NCV_LOCALE_AT_EVERY_USE                                                              \
  NCV_ALWAYS_INLINE const char* point() const { return locale_point(); }                   \
  NCV_ALWAYS_INLINE const unsigned short* classes() const { return *__ctype_b_loc(); }

// A zero-terminated text.
struct terminated {
  NCV_LOCALE_AT_EVERY_USE
  NCV_ALWAYS_INLINE char operator()(const char* p) const { return *p; }
  // Four bytes per step, each read only after the one before it was a digit.
  NCV_ALWAYS_INLINE const char* skip_digits(const char* p) const {
    for (;; p += 4) {
      if (!is_digit(p[0])) break;
      if (!is_digit(p[1])) {
        p += 1;
        break;
      }
      if (!is_digit(p[2])) {
        p += 2;
        break;
      }
      if (!is_digit(p[3])) {
        p += 3;
        break;
      }
    }
    // The caller loads the byte at the end again: cheaper than a copy of every byte
    // kept for it in the loop (7% fewer instructions on a "%.17g" text).
    __asm__("" : "+r"(p));
    return p;
  }
  // The same, appending each digit to w (which wraps beyond 19 digits). Four digits
  // join w in one step, w x 10^4 + their value: one multiplication on the chain of
  // dependent steps instead of four (the value modulo 2^64 is that of four single
  // steps).
  NCV_ALWAYS_INLINE const char* take_digits(const char* p, uint64_t& w) const {
    for (;; p += 4) {
      const unsigned d0 = digit_value(p[0]);
      if (d0 >= 10) break;
      const unsigned d1 = digit_value(p[1]);
      if (d1 >= 10) {
        w = w * 10 + d0;
        p += 1;
        break;
      }
      const unsigned d2 = digit_value(p[2]);
      if (d2 >= 10) {
        w = w * 100 + (d0 * 10 + d1);
        p += 2;
        break;
      }
      const unsigned d3 = digit_value(p[3]);
      if (d3 >= 10) {
        w = w * 1000 + (d0 * 100 + d1 * 10 + d2);
        p += 3;
        break;
      }
      w = w * 10000 + (d0 * 1000 + d1 * 100 + d2 * 10 + d3);
    }
    // As in skip_digits: the caller loads the byte at the end again (one load, where a
    // copy of every byte kept for it costs one move per digit).
    __asm__("" : "+r"(p));
    return p;
  }
};

// The first bytes of a text up to `limit`: the byte at the limit reads as a zero byte
// and is never loaded. The caller may pass a length beyond the text's zero byte, which
// then ends it: the bytes after it may not exist. Bytes are loaded one at a time, each
// after the one before it was part of the number, except by the eight-byte word reads
// of the digit runs, which end at `words`: the limit, or the end of the page of the
// text's first byte when the limit lies beyond it. A word read then stays within that
// page, which holds a byte already read, and cannot fault whatever follows a zero byte
// inside it.
struct counted {
  const char* limit;
  const char* words;  // <= limit, within the text's first page
  NCV_LOCALE_AT_EVERY_USE
  NCV_ALWAYS_INLINE char operator()(const char* p) const { return p != limit ? *p : '\0'; }
  NCV_ALWAYS_INLINE const char* skip_digits(const char* p) const {
    return skip_digits_by(p, [this](const char* q) NCV_LAMBDA_INLINE { return words - q >= 8; });
  }
  NCV_ALWAYS_INLINE const char* take_digits(const char* p, uint64_t& w) const {
    return take_digits_by(p, w, [this](const char* q) NCV_LAMBDA_INLINE { return words - q >= 8; });
  }
  // The eight digits' value (the first the most significant): pairs, quadruples, then
  // the whole, one multiplication each.
  static NCV_ALWAYS_INLINE uint32_t eight_digit_value(uint64_t x) {
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
    return uint32_t(x * 10000 + (x >> 32));
  }
  // The digit loops: whole words while word_ok(p) allows a word read at p (a counted
  // text of its own: below `words`; a list's: in the page of p), then bytes.
  template <class WordOk>
  NCV_ALWAYS_INLINE const char* skip_digits_by(const char* p, WordOk word_ok) const {
    while (word_ok(p)) {
      uint64_t w;
      __builtin_memcpy(&w, p, 8);
      // a byte below '0' sets its top bit in w - '0...', a byte above '9' in
      // w + 0x46... (0x3A + 0x46 = 0x80; a byte that wraps was caught by the first)
      uint64_t bad = ((w - 0x3030303030303030) | (w + 0x4646464646464646)) & 0x8080808080808080;
      if (bad) break;  // a non-digit among the eight: the byte loop stops at it
      p += 8;
    }
    while (p != limit && is_digit(*p)) ++p;
    return p;
  }
  // Whole words: the digits of a word that holds a non-digit end at its first one (the
  // lowest flagged byte: borrows and carries run only upward from a non-digit byte),
  // and join w in one step, shifted to the top of the word so that the bytes below
  // them count as leading zeros.
  template <class WordOk>
  NCV_ALWAYS_INLINE const char* take_digits_by(const char* p, uint64_t& w, WordOk word_ok) const {
    static constexpr uint64_t pow10[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    while (word_ok(p)) {
      uint64_t x;
      __builtin_memcpy(&x, p, 8);
      const uint64_t bad = ((x - 0x3030303030303030) | (x + 0x4646464646464646)) & 0x8080808080808080;
      x -= 0x3030303030303030;
      if (bad == 0) {
        w = w * 100000000 + eight_digit_value(x);
        p += 8;
        continue;
      }
      // the digits before the first non-digit, from the lowest flag alone (bsr: the
      // library keeps to instructions that every x86-64 processor has)
      const int n = (63 - __builtin_clzll(bad & (0 - bad))) >> 3;
      if (n != 0) w = w * pow10[n] + eight_digit_value(x << (64 - 8 * n));
      return p + n;
    }
    for (unsigned d; p != limit && (d = digit_value(*p)) < 10; ++p) w = w * 10 + d;
    return p;
  }
};

// The length of the decimal point of the caller's locale at p, or 0 when p does not
// start with it. glibc's parsers match the locale's point byte for byte; "." is the
// point of the C locale and of most others.
template <class Text>
NCV_ALWAYS_INLINE size_t point_at(const char* p, Text at, const char* point) {
  if (__builtin_expect(point[0] == '.' && point[1] == '\0', 1)) return at(p) == '.';
  size_t n = 0;
  for (; point[n] != '\0'; ++n)
    if (at(p + n) != point[n]) return 0;
  return n;
}

// The special values of a result type, assembled from their bits.
template <class T>
struct special;

template <>
struct special<float> {
  static float zero(bool negative) { return bit_cast<float>(uint32_t(negative) << 31); }
  static float infinity(bool negative) { return bit_cast<float>(uint32_t(negative) << 31 | binary32_layout::infinity); }
  // The quiet NaN with glibc's payload: the low bits of the number below the quiet bit.
  static float nan(bool negative, uint64_t payload) {
    constexpr uint32_t quiet = binary32_layout::hidden_bit >> 1;
    return bit_cast<float>(uint32_t(negative) << 31 | binary32_layout::infinity | quiet |
                           (uint32_t(payload) & (quiet - 1)));
  }
};

template <>
struct special<double> {
  static double zero(bool negative) { return bit_cast<double>(uint64_t(negative) << 63); }
  static double infinity(bool negative) {
    return bit_cast<double>(uint64_t(negative) << 63 | binary64_layout::infinity);
  }
  static double nan(bool negative, uint64_t payload) {
    constexpr uint64_t quiet = binary64_layout::hidden_bit >> 1;
    return bit_cast<double>(uint64_t(negative) << 63 | binary64_layout::infinity | quiet | (payload & (quiet - 1)));
  }
};

template <>
struct special<long double> {
  static long double zero(bool negative) { return make_x87(unsigned(negative) << 15, 0); }
  static long double infinity(bool negative) { return make_x87(unsigned(negative) << 15 | x87_max_field, integer_bit); }
  // glibc sets the 62 bits below the integer and quiet bits; the top two stay set.
  static long double nan(bool negative, uint64_t payload) {
    return make_x87(unsigned(negative) << 15 | x87_max_field, integer_bit | integer_bit >> 1 | payload);
  }
};

inline constexpr uint64_t exponent_saturation = uint64_t(exponent_limit);

// The written exponent at p ('e' or 'p' already seen at p - 1): an optional sign and
// decimal digits, every digit consumed, the value saturated at +-exponent_limit. Without
// a digit nothing is consumed and the letter is not part of the number.
template <class Text>
NCV_ALWAYS_INLINE bool read_exponent(const char*& p, Text at, int64_t& exponent) {
  const char* q = p;
  char c = at(q);
  bool negative = c == '-';
  if (negative || c == '+') c = at(++q);
  unsigned d = digit_value(c);
  if (d >= 10) return false;
  // The first three digits need no look at the saturation (x stays below 1000); then
  // below it x x 10 + 9 stays below 2^64.
  uint64_t x = d;
  if ((d = digit_value(at(++q))) < 10) {
    x = x * 10 + d;
    if ((d = digit_value(at(++q))) < 10) {
      x = x * 10 + d;
      for (; (d = digit_value(at(++q))) < 10;)
        if (x < exponent_saturation) x = x * 10 + d;
    }
  }
  if (x > exponent_saturation) x = exponent_saturation;
  exponent = negative ? -int64_t(x) : int64_t(x);
  p = q;
  return true;
}

NCV_ALWAYS_INLINE void store_end(char** end, const char* p) {
  if (end) *end = const_cast<char*>(p);
}

// Match of a lower-case ASCII word at p in either case, ASCII case folding alone as
// glibc's parsers match their words whatever the locale (in Turkish, 'I' does not lower
// to 'i'); stops at the first byte that differs (the zero byte always does).
template <class Text>
NCV_ALWAYS_INLINE bool word_at(const char* p, Text at, const char* word, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!is_letter(at(p + i), word[i])) return false;
  return true;
}

// The byte class of glibc's NaN payload: ASCII digits, letters and '_'.
NCV_ALWAYS_INLINE bool is_payload_char(char c) {
  return is_digit(c) || unsigned((unsigned char)(c | 0x20)) - 'a' < 26 || c == '_';
}

// The words, from p after the sign. No number at all gives +0 and the end at the text.
template <class T, class Text>
__attribute__((noinline, cold)) T read_word(const char* text, const char* p, bool negative, Text at,
                                            char** end) {
  char c = at(p);
  if (is_letter(c, 'i') && word_at(p, at, "inf", 3)) {
    p += 3;
    if (word_at(p, at, "inity", 5)) p += 5;
    store_end(end, p);
    return special<T>::infinity(negative);
  }
  if (is_letter(c, 'n') && word_at(p, at, "nan", 3)) {
    p += 3;
    uint64_t payload = 0;
    if (at(p) == '(') {
      const char* q = p + 1;
      while (is_payload_char(at(q))) ++q;
      if (at(q) == ')') {
        // strtoull stops at the ')' at the latest; like glibc's parsers it sets ERANGE
        // for a number beyond 64 bits and gives the largest value
        char* stop;
        unsigned long long n = strtoull(p + 1, &stop, 0);
        if (stop == q) payload = n;
        p = q + 1;
      }
    }
    store_end(end, p);
    return special<T>::nan(negative, payload);
  }
  store_end(end, text);
  return special<T>::zero(false);
}

// The correctly rounded conversions by result type.
NCV_ALWAYS_INLINE float convert(const decimal_number& n, bool& range_error, float*) { return to_float(n, range_error); }
NCV_ALWAYS_INLINE double convert(const decimal_number& n, bool& range_error, double*) {
  return to_double(n, range_error);
}
NCV_ALWAYS_INLINE long double convert(const decimal_number& n, bool& range_error, long double*) {
  return to_long_double(n, range_error);
}

// The leading bits of a hexadecimal significand: the first 32 significant digits, then
// at the 33rd the top 128 bits normalised and the rest gathered in the sticky bit.
struct hex_significand {
  unsigned __int128 bits = 0;
  int kept = 0;    // significant digits taken, up to 33
  int shift = -1;  // the normalising shift, once 33 digits are in
  bool sticky = false;
  int64_t beyond = 0;  // significant digits after the 32nd

  static int leading_zeros(unsigned __int128 x) {
    uint64_t high = uint64_t(x >> 64);
    return high ? __builtin_clzll(high) : 64 + __builtin_clzll(uint64_t(x));
  }

  NCV_ALWAYS_INLINE void add(unsigned d) {
    if (kept < 32) {
      if (kept != 0 || d != 0) {
        bits = bits << 4 | d;
        ++kept;
      }
      return;
    }
    ++beyond;
    if (kept == 32) {
      // the first digit is not zero, so at most its three top bits are clear
      shift = leading_zeros(bits);
      bits = bits << shift | d >> (4 - shift);
      sticky = (d & ((1u << (4 - shift)) - 1)) != 0;
      kept = 33;
    } else {
      sticky |= d != 0;
    }
  }
};

template <class Text>
NCV_ALWAYS_INLINE const char* take_hex(const char* p, Text at, hex_significand& sig) {
  for (unsigned d; (d = hex_value(at(p))) < 16; ++p) sig.add(d);
  return p;
}

// After "0x" (at p); `zero` is the position after the "0". Like glibc: "0x" followed by
// no hex digit, or by a point and none, is the number 0 ending after the "0".
template <class T, class Text>
__attribute__((noinline)) T read_hex(const char* zero, const char* p, bool negative, Text at, char** end) {
  const char* digits = p;
  while (at(p) == '0') ++p;
  const char* point = at.point();
  size_t k = point_at(p, at, point);
  bool any = hex_value(at(p)) < 16 || p != digits ||
             (k != 0 && hex_value(at(p + k)) < 16);
  if (!any) {
    store_end(end, zero);
    return special<T>::zero(negative);
  }
  hex_significand sig;
  p = take_hex(p, at, sig);
  int64_t fraction_digits = 0;
  if ((k = point_at(p, at, point)) != 0) {
    const char* fraction = p + k;
    p = take_hex(fraction, at, sig);
    fraction_digits = p - fraction;
  }
  int64_t exponent = 0;
  if (is_letter(at(p), 'p')) {
    const char* q = p + 1;
    if (read_exponent(q, at, exponent)) p = q;
  }
  store_end(end, p);
  if (sig.kept == 0) return special<T>::zero(negative);
  if (sig.shift < 0) {
    sig.shift = sig.leading_zeros(sig.bits);
    sig.bits <<= sig.shift;
  }
  // value = (digits as an integer) x 2^(exponent - 4 x fraction digits); the bits hold
  // its leading 128 bits, beyond x 4 - shift bits below them
  int64_t binary = exponent - 4 * fraction_digits + 4 * sig.beyond - sig.shift + 64;
  bool range_error = false;
  T v = round_binary<T>(negative, uint64_t(sig.bits >> 64), uint64_t(sig.bits), sig.sticky, binary, range_error);
  if (range_error) set_erange();
  return v;
}

// A decimal number from p, at a digit or at a point before a digit. The parts stay in
// locals; the decimal_number is assembled only for the out-of-line roads.
template <class T, class Text>
NCV_ALWAYS_INLINE T read_decimal(const char* p, bool negative, Text at, char** end) {
  while (at(p) == '0') ++p;
  uint64_t w = 0;  // the digits as an integer, while there are at most 19
  const char* const integer = p;
  p = at.take_digits(p, w);
  const size_t integer_count = size_t(p - integer);
  const char* fraction = p;
  size_t fraction_count = 0;
  int64_t exponent = 0;
  bool zero = integer_count == 0;
  char c = at(p);
  // the locale's point cannot start with the zero byte: a text ending here needs no look
  if (c != '\0') {
    size_t k = point_at(p, at, at.point());
    if (k != 0) {
      p += k;
      fraction = p;
      if (zero) {
        while (at(p) == '0') ++p;
        zero = !is_digit(at(p));
      }
      p = at.take_digits(p, w);
      fraction_count = size_t(p - fraction);
      c = at(p);
    }
    if (is_letter(c, 'e')) {
      const char* q = p + 1;
      if (read_exponent(q, at, exponent)) p = q;
    }
  }
  store_end(end, p);
  if (zero) return special<T>::zero(negative);
  auto number_of = [=] {
    decimal_number n;
    n.integer = integer;
    n.integer_count = integer_count;
    n.fraction = fraction;
    n.fraction_count = fraction_count;
    n.exponent = exponent;
    n.negative = negative;
    return n;
  };
  bool range_error = false;
  T v;
  // Up to 19 digits the core's short road takes the digits' value as scanned (the zeros
  // after the point count, each a factor 10 in w); longer texts go out of line, straight
  // to the roads that take them (the conversions of exact_core.h would only pass them on).
  if (__builtin_expect(integer_count + fraction_count <= 19, 1))
    v = decimal_to_binary_short<T>(negative, w, exponent - int64_t(fraction_count), number_of, range_error);
  else
    v = decimal_to_binary_rest<T>(number_of(), range_error);
  if (__builtin_expect(range_error, 0)) set_erange();
  return v;
}

// ' ', '\t', '\n', '\v', '\f', '\r': white space in every locale (ISO C 7.4.1.10).
NCV_ALWAYS_INLINE bool is_standard_space(char c) { return c == ' ' || unsigned((unsigned char)c) - '\t' < 5; }

// The locale's white space, sign, and a number or a word, from p (after the standard
// white space). Kept apart so that the road of a text that starts with a digit saves
// no registers for these calls.
template <class T, class Text>
__attribute__((noinline)) T read_signed(const char* text, const char* p, Text at, char** end) {
  const unsigned short* classes = at.classes();
  while (classes[(unsigned char)at(p)] & (unsigned short)_ISspace) ++p;
  char c = at(p);
  bool negative = c == '-';
  if (negative || c == '+') c = at(++p);
  if (!is_digit(c)) {
    size_t k = point_at(p, at, at.point());
    if (k == 0 || !is_digit(at(p + k))) return read_word<T>(text, p, negative, at, end);
  } else if (c == '0' && is_letter(at(p + 1), 'x')) {
    return read_hex<T>(p + 1, p + 2, negative, at, end);
  }
  return read_decimal<T>(p, negative, at, end);
}

// In every locale the digits are not white space (isspace excludes what isalnum
// accepts), so a text that reaches a digit over standard white space alone needs no
// look at the locale's classes.
// A sign followed by a digit is read here too (half of all numbers are negative), once
// the locale's classes say that the sign byte is not white space.
template <class T, class Text>
NCV_ALWAYS_INLINE T read_text(const char* text, Text at, char** end) {
  const char* p = text;
  char c = at(p);
  bool negative = false;
  if (__builtin_expect(!is_digit(c), 0)) {
    while (is_standard_space(c)) c = at(++p);
    if (!is_digit(c)) {
      negative = c == '-';
      if (!(negative || c == '+') || !is_digit(at(p + 1)) ||
          (at.classes()[(unsigned char)c] & (unsigned short)_ISspace) != 0)
        return read_signed<T>(text, p, at, end);
      c = at(++p);
    }
  }
  if (__builtin_expect(c == '0', 0) && is_letter(at(p + 1), 'x')) return read_hex<T>(p + 1, p + 2, negative, at, end);
  return read_decimal<T>(p, negative, at, end);
}

// The counted text's end (text_limit) and the end of its word reads. 4096 bytes: the
// smallest page of x86-64.
NCV_ALWAYS_INLINE counted counted_text(const char* text, size_t length) {
  const uintptr_t start = uintptr_t(text), limit = uintptr_t(text_limit(text, length));
  const uintptr_t page_end = (start | 4095) + 1;  // 0 in the last page: no word reads
  return counted{reinterpret_cast<const char*>(limit),
                 reinterpret_cast<const char*>(limit < page_end ? limit : page_end)};
}

}  // namespace ncv::exact

#endif
