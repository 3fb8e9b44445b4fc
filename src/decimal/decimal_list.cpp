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

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

namespace ncv {
namespace {

// A digit run at s (a digit) with at least ample_room bytes before the limit, read as
// parse_run<T, 10, input::counted_ample> reads it, with the same bytes decisive, value,
// end and range error, except that digits 9 to 16 are taken as one eight-byte word:
//  1. Digits 1 to 8 and 17 to 19 by the byte steps: the end of a short run is where a
//     step's branch leaves, so the next value's address waits on that branch's
//     prediction, not on a load (ends from a word's flags: 0 to 9999 2.7 -> 3.8 ms a
//     column; every run below eight digits back to the steps after its word's flags
//     were taken: 2.7 -> 3.1; bench/list_bench.cpp).
//  2. The word at s + 8 is read only after eight digits, so s + 8 is part of the
//     caller's text (reached over bytes that are not zero), and only where it lies in
//     the page of s + 8 (word_before): bytes after a zero byte within the length are
//     then read only in the page of a byte before them. It lies before the limit:
//     limit - s >= 21.
//  3. The run ends at the word's lowest flagged byte (non_digit_flags is exact up to
//     it), as the steps end at the first non-digit; the n < 8 digits before it, shifted
//     to the top of the word, read as eight digits with leading zeros; 16 digits are
//     below 10^16 and join with no test for wrap-around.
//  4. Where the word would cross into the next page, the steps read digits 9 to 16.
// Measured and not taken: digits 1 to 8 by a word too while the run before had eight
// digits or more (uniform int64 9.9 -> 9.2 ms a column, but 0 to 9999 2.5 -> 3.0).
// Checked against the single-value name with runs at every offset from a page end,
// the limit and a zero byte (tests/lists/list_parse_test.cpp), by the random list
// tests and by fuzz_lists.
// Whether the word at q may be read (2. above): it lies in the page of q, and the limit
// lies at least eight bytes past q as a difference of at most PTRDIFF_MAX, the bound
// under which the drop-in lists read their words too. A length that runs past that,
// as SIZE_MAX for a zero-terminated text does, takes the steps alone, so that nothing
// after the zero byte is read at all.
NCV_ALWAYS_INLINE bool word_before(const char* q, const char* limit) {
  return ptrdiff_t(uintptr_t(limit) - uintptr_t(q)) >= 8 && word_in_page(q);
}

template <class T, size_t K>
NCV_ALWAYS_INLINE T finish_ample_run(const unsigned char* s, const char* limit, uint64_t x, bool negative,
                                     char** end) {
  using D = digit_traits<10>;
  constexpr size_t q = D::unchecked_digits;
  static_assert(q + 2 <= ample_room, "the bytes read here lie before the limit");
#pragma GCC unroll 16
  for (size_t k = K; k < q; ++k) {
    if (!D::is_digit(s[k])) return finish<T, 10>(x, negative, s + k, end);
    x = x * 10 + D::value(s[k]);
  }
  // as parse_run ends a run of 19 digits or more
  if (!D::is_digit(s[q])) [[likely]]
    return finish<T, 10>(x, negative, s + q, end);
  if (D::is_digit(s[q + 1]))
    return finish_long_run<T, 10, input::counted_ample>(s, size_t(limit - reinterpret_cast<const char*>(s)), x,
                                                        negative, end);
  bool over = __builtin_mul_overflow(x, uint64_t(10), &x);
  over |= __builtin_add_overflow(x, uint64_t(D::value(s[q])), &x);
  if (over) {
    store_end(end, reinterpret_cast<const char*>(s + q + 1));
    return range_error<T>(negative);
  }
  return finish<T, 10>(x, negative, s + q + 1, end);
}

template <class T>
NCV_ALWAYS_INLINE T parse_ample_run(const unsigned char* s, const char* limit, bool negative, char** end) {
  using D = digit_traits<10>;
  uint64_t x = D::value(s[0]);
#pragma GCC unroll 8
  for (size_t k = 1; k < 8; ++k) {
    if (!D::is_digit(s[k])) return finish<T, 10>(x, negative, s + k, end);
    x = x * 10 + D::value(s[k]);
  }
  const char* const q = reinterpret_cast<const char*>(s) + 8;
  if (!word_before(q, limit)) [[unlikely]]
    return finish_ample_run<T, 8>(s, limit, x, negative, end);
  uint64_t w;
  __builtin_memcpy(&w, q, 8);
  const uint64_t flags = non_digit_flags(w);
  w -= ascii_zeros;
  if (flags != 0) {
    const int n = lowest_flagged_byte(flags);
    if (n != 0) x = x * powers_of_ten_below_8[n] + digit_word_value(w << (64 - 8 * n));
    return finish<T, 10>(x, negative, s + 8 + n, end);
  }
  return finish_ample_run<T, 16>(s, limit, x * 100000000 + digit_word_value(w), negative, end);
}

// Away from the text's end, where the sign and the bytes that parse_run reads lie
// before the limit, the run is read with no test against the length and the sign in
// line (uniform int64: 206 -> 166 instructions a value, callgrind); near it, as
// __NCV_str_to_ll reads it. Measured and not taken (bench/list_bench.cpp, ms a column):
// the sign's road chosen per window of 64 values by the signs of the window before
// (uniform 9.4 -> 8.2, but 0 to 9999 2.5 -> 3.0, in a loop of its own as well); the
// digits at even and odd places in two accumulators (uniform 10.6 -> 11.4, 0 to 9999
// 2.8 -> 3.0); a one-byte gap before a digit by one test of each byte (callgrind: 65 ->
// 64 instructions a value, the float lists more).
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
    return parse_ample_run<T>(s, g.limit, negative, end);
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
