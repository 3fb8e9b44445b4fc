// SPDX-License-Identifier: MIT
// The decimal integer lists: a column of 64-bit integers from one counted text, each
// value exactly what __NCV_str_to_ll or __NCV_str_to_ull gives for the text at its
// start, and a column written as one text, each value's text that of
// __NCV_int64_to_string or __NCV_uint64_to_string (common/list.h has the frame). The
// portable procedures of those names run here: both of a dispatched name's
// procedures give the same values and texts, and a list pays the call once.
#include "common/digit_words.h"
#include "common/list.h"
#include "decimal/integer_format.h"
#include "decimal/integer_parse.h"
#include "numtext.h"

#include <type_traits>

namespace ncv {
namespace {

// The rest of a digit run at s (room bytes before the limit) of which k < 19 digits,
// of value x, were read, as parse_run ends it: to 19 digits with no test for
// wrap-around, the 20th with its test, longer runs by finish_long_run.
template <class T>
NCV_ALWAYS_INLINE T finish_run_by_bytes(const unsigned char* s, size_t room, size_t k, uint64_t x, bool negative,
                                        char** end) {
  using D = digit_traits<10>;
  constexpr size_t q = D::unchecked_digits;
  for (; k < q; ++k) {
    if (k == room || !D::is_digit(s[k])) return finish<T, 10>(x, negative, s + k, end);
    x = x * 10 + D::value(s[k]);
  }
  if (room == q || !D::is_digit(s[q])) return finish<T, 10>(x, negative, s + q, end);
  if (room != q + 1 && D::is_digit(s[q + 1])) return finish_long_run<T, 10, input::counted>(s, room, x, negative, end);
  bool over = __builtin_mul_overflow(x, uint64_t(10), &x);
  over |= __builtin_add_overflow(x, uint64_t(D::value(s[q])), &x);
  if (over) {
    store_end(end, reinterpret_cast<const char*>(s + q + 1));
    return range_error<T>(negative);
  }
  return finish<T, 10>(x, negative, s + q + 1, end);
}

// The digit run at s (a digit) read by eight-byte words, for a run whose first word
// lies before the limit and in the page of s. The run's bytes, value, end and range
// error are those of parse_run<T, 10, input::counted>(s, limit - s, ...), byte for byte:
//  1. Reads. s is part of the caller's text (the list reaches it over bytes that are not
//     zero), and a word is read at q only where limit - q >= 8 and the word lies in the
//     page of q, q being s or s + 8 after a word of eight digits; bytes after a zero
//     byte within the length are then read only in the page of a byte before them and
//     never used (they lie above the lowest flag).
//  2. The digits. The run ends at the lowest flagged byte of a word (non_digit_flags
//     is exact up to it), as the byte loop ends at the first non-digit.
//  3. The value. The n < 8 digits before that byte, shifted to the top of the word, read
//     as eight digits with leading zeros; up to 16 digits are below 10^16 and join with
//     no test for wrap-around.
//  4. The rest, from 8 or 16 digits, byte by byte as parse_run takes it: to 19 digits
//     with no test, the 20th with its wrap-around test, longer runs by finish_long_run.
// Checked against the single-value name at every offset from a page end and a limit
// (tests/lists/list_words_test.cpp) and by the random list tests and fuzz_lists.
template <class T>
NCV_ALWAYS_INLINE T parse_run_by_words(const unsigned char* s, const char* limit, bool negative, char** end) {
  const char* p = reinterpret_cast<const char*>(s);
  uint64_t w;
  __builtin_memcpy(&w, p, 8);
  uint64_t flags = non_digit_flags(w);
  // A run of fewer than eight digits: the byte steps, whose end the branches' prediction
  // gives, where the end from the word's flags makes the next value's address wait for
  // this one's load (0 to 9999: 2.7 -> 3.8 ms a column, bench/list_bench.cpp)
  if (flags != 0) return parse_run<T, 10, input::counted_ample>(s, size_t(limit - p), negative, end);
  uint64_t x = digit_word_value(w - ascii_zeros);
  size_t k = 8;
  if (limit - (p + 8) >= 8 && word_in_page(p + 8)) {
    __builtin_memcpy(&w, p + 8, 8);
    flags = non_digit_flags(w);
    if (flags != 0) {
      const int n = lowest_flagged_byte(flags);
      if (n != 0) x = x * powers_of_ten_below_8[n] + digit_word_value((w - ascii_zeros) << (64 - 8 * n));
      return finish<T, 10>(x, negative, s + 8 + n, end);
    }
    x = x * 100000000 + digit_word_value(w - ascii_zeros);
    k = 16;
  }
  return finish_run_by_bytes<T>(s, size_t(limit - p), k, x, negative, end);
}

// Away from the text's end, where the sign and the bytes that parse_run reads lie
// before the limit, a run whose first word lies in its page is read by words
// (parse_run_by_words); where it crosses into the next page, byte by byte with no test
// against the length; near the text's end, as __NCV_str_to_ll reads it.
template <class T>
NCV_ALWAYS_INLINE T read_integer(const char* p, const list::gaps& g, const char** stop) {
  char** end = const_cast<char**>(stop);
  if (size_t(g.limit - p) > ample_room) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(p);
    bool negative = false;
    if (!digit_traits<10>::is_digit(*s)) {
      // the counted texts' prefix: a sign, no white space. A branch: taking the sign
      // by arithmetic spares a column of random signs its mispredictions (uniform
      // int64: 10.5 -> 8.6 ms), but makes every digit's address wait for the first
      // byte's load (0 to 9999: 2.8 -> 3.7 ms; bench/list_bench.cpp)
      if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
      }
      if (!digit_traits<10>::is_digit(*s)) return no_number<T>(p, end);
    }
    if (word_in_page(reinterpret_cast<const char*>(s))) [[likely]]
      return parse_run_by_words<T>(s, g.limit, negative, end);
    return parse_run<T, 10, input::counted_ample>(s, size_t(g.limit - reinterpret_cast<const char*>(s)), negative,
                                                  end);
  }
  return parse_integer<T, 10, input::counted>(p, size_t(g.limit - p), end);
}

template <class T>
size_t parse_integer_list(const char* text, size_t length, int separator, T* values, size_t count, char** end) {
  return list::read_list(text, length, separator, values, count, end,
                         [](const char* p, const list::gaps& g, const char** stop) NCV_LAMBDA_INLINE {
                           return read_integer<T>(p, g, stop);
                         });
}

template <class T>
size_t format_integer_list(char* buf, size_t cap, const T* values, size_t count, const char* separator) {
  // 20 bytes at most: "-" and 19 digits, or 20 digits; the full road writes only the
  // text and its zero byte
  auto put = [values](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
    return format_integer<T, 10, discipline::terminated>(out, room, values[i]);
  };
  // The wide road: a "-" that a non-negative value's first digit covers, the digits
  // by whole words (put_decimal_words), then the separator as one word; no branch on
  // the sign, and on the digit count only between the word writers.
  auto put_wide = [values](char* out, size_t i, uint64_t separator_word, size_t separator_len) NCV_LAMBDA_INLINE {
    using U = std::make_unsigned_t<T>;
    U m = U(values[i]);
    size_t sign = 0;
    if constexpr (std::is_signed_v<T>) {
      // the magnitude by the sign's mask, not a branch: signs of a column are often
      // random
      U mask = U(values[i] >> (8 * sizeof(T) - 1));
      m = (m ^ mask) - mask;
      sign = size_t(mask & 1);
    }
    *out = '-';
    char* p = out + sign;
    size_t digits;
    if (m < 10000) {
      short_text t = four_digit_text(uint32_t(m));
      store8(p, t.chars);
      digits = size_t(t.digits);
    } else {
      digits = size_t(digit_count<10>(m));
      put_decimal_words(p, m, int32_t(digits));
    }
    store8(p + digits, separator_word);
    // one addition a value on the chain of the output position
    return out + (sign + digits + separator_len);
  };
  static_assert(1 + 20 + 8 <= decimal_word_window);
  return list::join<20, decimal_word_window>(buf, cap, count, separator, put, put_wide);
}

}  // namespace
}  // namespace ncv

NCV_EXPORT size_t __NCV_strn_to_ll_list(const char* text, size_t length, int separator, int64_t* values,
                                        size_t count, char** end) {
  return ncv::parse_integer_list(text, length, separator, values, count, end);
}

NCV_EXPORT size_t __NCV_strn_to_ull_list(const char* text, size_t length, int separator, uint64_t* values,
                                         size_t count, char** end) {
  return ncv::parse_integer_list(text, length, separator, values, count, end);
}

NCV_EXPORT size_t __NCV_int64_list_to_string(char* buf, size_t cap, const int64_t* values, size_t count,
                                             const char* separator) {
  return ncv::format_integer_list(buf, cap, values, count, separator);
}

NCV_EXPORT size_t __NCV_uint64_list_to_string(char* buf, size_t cap, const uint64_t* values, size_t count,
                                              const char* separator) {
  return ncv::format_integer_list(buf, cap, values, count, separator);
}
