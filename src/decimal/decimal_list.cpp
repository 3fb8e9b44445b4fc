// SPDX-License-Identifier: MIT
// The decimal integer lists: a column of 64-bit integers from one counted text, each
// value exactly what __NCV_str_to_ll or __NCV_str_to_ull gives for the text at its
// start, and a column written as one text, each value's text that of
// __NCV_int64_to_string or __NCV_uint64_to_string (common/list.h has the frame). The
// portable procedures of those names run here: both of a dispatched name's
// procedures give the same values and texts, and a list pays the call once.
#include "common/list.h"
#include "decimal/integer_format.h"
#include "decimal/integer_parse.h"
#include "numtext.h"

#include <type_traits>

namespace ncv {
namespace {

// Word reads of the digit runs (page-checked, as the drop-in lists read theirs) were
// measured in this loop and left out, the byte steps staying (bench/list_bench.cpp, ms
// a column; callgrind, instructions a value): every run by words, its end from the
// word's non-digit flags, makes the next value's address wait for this one's load (0 to
// 9999: 2.7 -> 3.8; one branch per digit count: 4.3); a run below eight digits back to
// the steps after its word's flags: 2.7 -> 3.1; digits 9 to 16 alone by a word, the
// rest by the steps: uniform int64 166 -> 152 instructions but 10.3 -> 9.9 ms only, and
// 0 to 9999 2.7 -> 2.85 by the layout alone (out of line: 3.0); with digits 1 to 8 by a
// word too while the run before had eight or more: uniform 9.9 -> 9.2, 0 to 9999 2.5 ->
// 3.0. Away from the text's end, where the sign and the bytes that
// parse_run reads lie before the limit, the run is read with no test against the
// length and the sign in line (uniform int64: 206 -> 166 instructions a value,
// callgrind); near it, as __NCV_str_to_ll reads it. Measured and not taken
// (bench/list_bench.cpp, ms a column): the sign's road chosen per window of 64 values
// by the signs of the window before (uniform 9.4 -> 8.2, but 0 to 9999 2.5 -> 3.0, in
// a loop of its own as well); the digits at even and odd places in two accumulators
// (uniform 10.6 -> 11.4, 0 to 9999 2.8 -> 3.0); a one-byte gap before a digit by one
// test of each byte (callgrind: 65 -> 64 instructions a value, the float lists more).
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
