/* SPDX-License-Identifier: MIT */
// The portable integer parser: one procedure for every width, signedness, radix and
// input form, and the conventions that every integer parser of the library shares
// (white space, sign, end pointer, range errors). The SSE4.2 decimal names run it too
// (decimal_parse_sse4.cpp says why).
//
// Grammar: [white space, zero-terminated texts only] [one '+' or '-'] digits. The
// number ends at the first byte that is not a digit of the radix, or at the length of
// a counted text. No prefix is recognised and leading zeros are ordinary digits.
#ifndef NCV_DECIMAL_INTEGER_PARSE_H
#define NCV_DECIMAL_INTEGER_PARSE_H

#include <type_traits>

#include "common/locale_space.h"
#include "common/ncv.h"
#include "decimal/decimal_parse_tables.h"

// The parameter and argument lists of a parser of each input form, and the arguments
// of the parser templates (text, length, end), where a terminated text has length 0.
#define NCV_PARSER_PARAMS_counted (const char* text, size_t len, char** end)
#define NCV_PARSER_ARGS_counted (text, len, end)
#define NCV_PARSER_CALL_counted (text, len, end)
#define NCV_PARSER_PARAMS_terminated (const char* text, char** end)
#define NCV_PARSER_ARGS_terminated (text, end)
#define NCV_PARSER_CALL_terminated (text, 0, end)

namespace ncv {

// counted: a pointer and a byte count (the "_str" parsers); terminated: a zero-
// terminated text (the "_string" parsers); counted_ample: a counted digit run with at
// least ample_room bytes before its length (the lists, away from their text's end),
// read as a counted one but with no test against the length for its first ample_room
// bytes.
enum class input { counted, terminated, counted_ample };

// The bytes of a digit run that parse_run reads before finish_long_run: s[0] to
// s[unchecked_digits + 1] (checked by a static_assert in parse_run).
inline constexpr size_t ample_room = 21;

// Whether the steps of parse_run test the room left, and whether finish_long_run does.
template <input F>
inline constexpr bool tests_room_early = F == input::counted;
template <input F>
inline constexpr bool tests_room_late = F != input::terminated;

// The digits of one radix. Specialised per radix (8 and 16 in radix/radix_traits.h).
// value(c) is only asked of bytes for which is_digit(c) holds. unchecked_digits is the
// longest digit run whose value always fits in 64 bits, so that it is accumulated with
// no test for wrap-around.
template <unsigned Radix>
struct digit_traits;

template <>
struct digit_traits<10> {
  // After '-' a signed type takes one more in magnitude, as two's complement does.
  static constexpr bool negative_takes_one_more = true;
  // 10^19 - 1 < 2^64 <= 10^20 - 1
  static constexpr unsigned unchecked_digits = 19;
  static NCV_ALWAYS_INLINE bool is_digit(unsigned c) { return c - '0' < 10; }
  // the digit entries of ascii_10, without the load
  static NCV_ALWAYS_INLINE unsigned value(unsigned c) { return c - '0'; }
};

// The largest value of T as a magnitude: 2^31 - 1, 2^32 - 1, 2^63 - 1 or 2^64 - 1.
template <class T>
inline constexpr std::make_unsigned_t<T> largest_magnitude =
    std::is_signed_v<T> ? std::make_unsigned_t<T>(~std::make_unsigned_t<T>(0)) >> 1 : ~std::make_unsigned_t<T>(0);

// The largest magnitude after '+' or no sign, and after '-'.
template <class T, unsigned Radix>
struct magnitude_limit {
  using U = std::make_unsigned_t<T>;
  static constexpr U largest = largest_magnitude<T>;
  static constexpr bool gains_one_after_minus = std::is_signed_v<T> && digit_traits<Radix>::negative_takes_one_more;

  // The largest magnitude that the sign allows.
  static NCV_ALWAYS_INLINE U for_sign(bool negative) { return U(largest + (gains_one_after_minus && negative)); }
};

NCV_ALWAYS_INLINE void store_end(char** end, const char* pos) {
  if (end) *end = const_cast<char*>(pos);
}

// A text without a number: 0, the end pointer at the text as passed, errno untouched.
template <class T>
NCV_ALWAYS_INLINE T no_number(const char* text, char** end) {
  store_end(end, text);
  return 0;
}

// A magnitude beyond the range: ERANGE and the extreme value of the sign's side; an
// unsigned type saturates at its largest value whatever the sign.
template <class T>
__attribute__((noinline, cold)) T range_error(bool negative) {
  set_erange();
  using U = std::make_unsigned_t<T>;
  constexpr U largest = largest_magnitude<T>;
  if constexpr (std::is_signed_v<T>) return negative ? T(U(largest + 1)) : T(largest);
  return T(largest);
}

// An in-range magnitude with its sign; '-' negates modulo 2^N, so "-1" gives the
// largest unsigned value and -2^31 (-2^63) the most negative signed one.
template <class T, class U>
NCV_ALWAYS_INLINE T apply_sign(U m, bool negative) {
  using TU = std::make_unsigned_t<T>;
  TU v = TU(m);
  return T(negative ? TU(TU(0) - v) : v);
}

// Where the digits may start: past the white space (zero-terminated texts) and one
// '+' or '-', with `room` (counted texts) reduced by the sign. Taken only when the first
// byte is not a digit: a digit is never in the space class of any locale (white space
// excludes alphanumerics), so a text that starts with one needs no look-up. A sign has
// no such guarantee (a locale definition may leave '+' or '-' out of the punctuation
// and list it as white space), so it is looked up like any other byte.
template <input F>
NCV_ALWAYS_INLINE const unsigned char* skip_prefix(const unsigned char* s, size_t& room, bool& negative) {
  if constexpr (F == input::terminated)
    s = reinterpret_cast<const unsigned char*>(skip_locale_space(reinterpret_cast<const char*>(s)));
  unsigned c = *s;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++s;
    --room;
  }
  return s;
}

// Whether every run of n digits of the radix has a value below 2^64.
template <unsigned Radix>
constexpr bool run_always_fits(unsigned n) {
  uint64_t v = 0;
  for (unsigned i = 0; i < n; ++i)
    if (__builtin_mul_overflow(v, uint64_t(Radix), &v) || __builtin_add_overflow(v, uint64_t(Radix - 1), &v))
      return false;
  return true;
}

// The end of a parse whose digit run, of value v (which fits in 64 bits), ends at p.
template <class T, unsigned Radix>
NCV_ALWAYS_INLINE T finish(uint64_t v, bool negative, const unsigned char* p, char** end) {
  store_end(end, reinterpret_cast<const char*>(p));
  if (v > magnitude_limit<T, Radix>::for_sign(negative)) [[unlikely]]
    return range_error<T>(negative);
  return apply_sign<T>(v, negative);
}

// The rest of a digit run at s of which the first unchecked_digits digits, of value x,
// were read: each further digit with an exact test for wrap-around, which leading
// zeros of any count pass (the value stays small) and which, once failed, stays failed
// while the rest of the run is passed over.
template <class T, unsigned Radix, input F>
__attribute__((noinline)) T finish_long_run(const unsigned char* s, size_t room, uint64_t x, bool negative,
                                            char** end) {
  using D = digit_traits<Radix>;
  bool over = false;
  size_t k = D::unchecked_digits;
  for (;; ++k) {
    if (tests_room_late<F> && k == room) break;
    unsigned c = s[k];
    if (!D::is_digit(c)) break;
    over |= __builtin_mul_overflow(x, uint64_t(Radix), &x);
    over |= __builtin_add_overflow(x, uint64_t(D::value(c)), &x);
  }
  if (over) {
    store_end(end, reinterpret_cast<const char*>(s + k));
    return range_error<T>(negative);
  }
  return finish<T, Radix>(x, negative, s + k, end);
}

// The digit run at s (whose first byte is a digit) to the end of the parse.
//
// Each byte of the run is read only once the byte before it was a digit, so nothing
// after the byte that ends the run is read, whatever the length and wherever the text
// lies in memory: a counted text need be readable only up to that byte, as a
// terminated one, which rules out wider loads. The first unchecked_digits digits need
// no overflow test; unrolled, each costs a load, a test and a multiply-add at a fixed
// offset (and a length test for a counted text). Jumping into the steps so far along
// that a short counted text needs no length test costs more than it saves up to eight
// digits (callgrind, 2 digits: 19 -> 36 instructions; 20 digits: 198 -> 172).
template <class T, unsigned Radix, input F>
NCV_ALWAYS_INLINE T parse_run(const unsigned char* s, size_t room, bool negative, char** end) {
  using D = digit_traits<Radix>;
  static_assert(run_always_fits<Radix>(D::unchecked_digits) && !run_always_fits<Radix>(D::unchecked_digits + 1),
                "unchecked_digits: the longest run that cannot wrap around");
  static_assert(F != input::counted_ample || D::unchecked_digits + 2 <= ample_room,
                "counted_ample: the bytes read here lie below ample_room");
  uint64_t x = D::value(s[0]);
  size_t k = 1;
#pragma GCC unroll 32
  for (; k < D::unchecked_digits; ++k) {
    if ((tests_room_early<F> && k == room) || !D::is_digit(s[k])) break;
    x = x * Radix + D::value(s[k]);
  }
  // the longest runs of every 64-bit type end right here or one digit later: that
  // digit is taken in line, with its wrap-around test
  constexpr size_t q = D::unchecked_digits;
  if (k == q && !(tests_room_early<F> && room == q) && D::is_digit(s[q])) [[unlikely]] {
    if (!(tests_room_early<F> && room == q + 1) && D::is_digit(s[q + 1]))
      return finish_long_run<T, Radix, F>(s, room, x, negative, end);
    bool over = __builtin_mul_overflow(x, uint64_t(Radix), &x);
    over |= __builtin_add_overflow(x, uint64_t(D::value(s[q])), &x);
    if (over) {
      store_end(end, reinterpret_cast<const char*>(s + q + 1));
      return range_error<T>(negative);
    }
    k = q + 1;
  }
  return finish<T, Radix>(x, negative, s + k, end);
}

// A text that does not start with a digit: white space (terminated texts), a sign,
// then the run, if any. Out of line, so that the white-space look-up costs the texts
// that start with a digit nothing.
template <class T, unsigned Radix, input F>
__attribute__((noinline)) T parse_after_prefix(const char* text, size_t len, char** end) {
  size_t room = len;
  bool negative = false;
  const unsigned char* s = skip_prefix<F>(reinterpret_cast<const unsigned char*>(text), room, negative);
  if ((F == input::counted && room == 0) || !digit_traits<Radix>::is_digit(*s)) return no_number<T>(text, end);
  return parse_run<T, Radix, F>(s, room, negative, end);
}

// Returns the value of the text; `len` is the length of a counted text and is not
// used for a terminated one.
template <class T, unsigned Radix, input F>
NCV_ALWAYS_INLINE T parse_integer(const char* text, size_t len, char** end) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (F == input::counted && len == 0) return no_number<T>(text, end);
  if (!digit_traits<Radix>::is_digit(*s)) [[unlikely]]
    return parse_after_prefix<T, Radix, F>(text, len, end);
  return parse_run<T, Radix, F>(s, len, false, end);
}

}  // namespace ncv

#endif
