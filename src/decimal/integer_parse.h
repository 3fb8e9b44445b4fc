// The portable integer parser: one procedure for every width, signedness, radix and
// input form, and the conventions that every integer parser of the library shares
// (white space, sign, end pointer, range errors), which the vector decimal parser
// reuses piece by piece.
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
// terminated text (the "_string" parsers).
enum class input { counted, terminated };

// The text as a parser walks it, one byte at a time. Bytes are read as 0..255.
template <input F>
class text_cursor;

// No byte at or beyond text + length is read. The count is kept at its full width
// and compared, never added to the pointer, so every length up to SIZE_MAX is valid.
template <>
class text_cursor<input::counted> {
 public:
  NCV_ALWAYS_INLINE text_cursor(const char* text, size_t len)
      : p_(reinterpret_cast<const unsigned char*>(text)), left_(len) {}
  NCV_ALWAYS_INLINE bool done() const { return left_ == 0; }
  NCV_ALWAYS_INLINE unsigned peek() const { return *p_; }
  NCV_ALWAYS_INLINE void next() {
    ++p_;
    --left_;
  }
  NCV_ALWAYS_INLINE const char* pos() const { return reinterpret_cast<const char*>(p_); }

 private:
  const unsigned char* p_;
  size_t left_;
};

// The terminating zero byte is neither white space, nor a sign, nor a digit of any
// radix, so every scan stops on it by its own test and the cursor never runs out.
template <>
class text_cursor<input::terminated> {
 public:
  NCV_ALWAYS_INLINE text_cursor(const char* text, size_t) : p_(reinterpret_cast<const unsigned char*>(text)) {}
  NCV_ALWAYS_INLINE bool done() const { return false; }
  NCV_ALWAYS_INLINE unsigned peek() const { return *p_; }
  NCV_ALWAYS_INLINE void next() { ++p_; }
  NCV_ALWAYS_INLINE const char* pos() const { return reinterpret_cast<const char*>(p_); }

 private:
  const unsigned char* p_;
};

// The digits of one radix. Specialised per radix (8 and 16 in radix/radix_traits.h).
// value(c) is only asked of bytes for which is_digit(c) holds.
template <unsigned Radix>
struct digit_traits;

template <>
struct digit_traits<10> {
  // After '-' a signed type takes one more in magnitude, as two's complement does.
  static constexpr bool negative_takes_one_more = true;
  static NCV_ALWAYS_INLINE bool is_digit(unsigned c) { return c - '0' < 10; }
  static NCV_ALWAYS_INLINE unsigned value(unsigned c) { return ascii_10[c]; }
};

// The largest value of T as a magnitude: 2^31 - 1, 2^32 - 1, 2^63 - 1 or 2^64 - 1.
template <class T>
inline constexpr std::make_unsigned_t<T> largest_magnitude =
    std::is_signed_v<T> ? std::make_unsigned_t<T>(~std::make_unsigned_t<T>(0)) >> 1 : ~std::make_unsigned_t<T>(0);

// The largest magnitude after '+' or no sign, and the digit-by-digit range test:
// v * Radix + d fits exactly when v < bound, or v == bound and d <= last.
template <class T, unsigned Radix>
struct magnitude_limit {
  using U = std::make_unsigned_t<T>;
  static constexpr U largest = largest_magnitude<T>;
  static constexpr U bound = U(largest / Radix);
  static constexpr unsigned last = unsigned(largest % Radix);
  static constexpr bool gains_one_after_minus = std::is_signed_v<T> && digit_traits<Radix>::negative_takes_one_more;
  // one more in magnitude raises only the last digit, never the bound
  static_assert(!gains_one_after_minus || (largest + 1) / Radix == bound, "the bound must serve both signs");

  // The largest magnitude that the sign allows.
  static NCV_ALWAYS_INLINE U for_sign(bool negative) { return U(largest + (gains_one_after_minus && negative)); }
};

// White space of the calling thread's locale, zero-terminated texts only. A digit is
// never in the space class of any locale (white space excludes alphanumerics), so a
// text that starts with one needs no look-up.
NCV_ALWAYS_INLINE void skip_space(text_cursor<input::terminated>& in) {
  if (in.peek() - '0' < 10) return;
  in = text_cursor<input::terminated>(skip_locale_space(in.pos()), 0);
}
NCV_ALWAYS_INLINE void skip_space(text_cursor<input::counted>&) {}

// Takes one '+' or '-'; true for '-'.
template <input F>
NCV_ALWAYS_INLINE bool take_sign(text_cursor<F>& in) {
  if (in.done()) return false;
  unsigned c = in.peek();
  if (c != '+' && c != '-') return false;
  in.next();
  return c == '-';
}

template <unsigned Radix, input F>
NCV_ALWAYS_INLINE bool digit_ahead(const text_cursor<F>& in) {
  return !in.done() && digit_traits<Radix>::is_digit(in.peek());
}

// Passes over the rest of a digit run.
template <unsigned Radix, input F>
NCV_ALWAYS_INLINE void skip_digits(text_cursor<F>& in) {
  while (digit_ahead<Radix>(in)) in.next();
}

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
NCV_ALWAYS_INLINE T range_error(bool negative) {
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

// Accumulates the digit run at the cursor (at least one digit) into v; stops with the
// cursor on the first digit that would take v beyond the limit and returns false, or
// after the run and returns true. v never wraps.
template <class T, unsigned Radix, input F>
NCV_ALWAYS_INLINE bool accumulate(text_cursor<F>& in, bool negative, std::make_unsigned_t<T>& v) {
  using U = std::make_unsigned_t<T>;
  using limit = magnitude_limit<T, Radix>;
  const unsigned last = limit::last + (limit::gains_one_after_minus && negative);
  v = 0;
  do {
    unsigned d = digit_traits<Radix>::value(in.peek());
    if constexpr (limit::last == Radix - 1 && !limit::gains_one_after_minus) {
      // the largest magnitude is all ones in a power-of-two radix: every d fits
      if (v > limit::bound) return false;
    } else {
      // v > bound, or v == bound and d > last; tested so that the one branch taken
      // while v is small does not depend on the digit
      if (__builtin_expect(v >= limit::bound, 0) && (v > limit::bound || d > last)) return false;
    }
    v = U(v * Radix + d);
    in.next();
  } while (digit_ahead<Radix>(in));
  return true;
}

// Returns the value of the text; `len` is the length of a counted text and is not
// used for a terminated one.
template <class T, unsigned Radix, input F>
NCV_ALWAYS_INLINE T parse_integer(const char* text, size_t len, char** end) {
  text_cursor<F> in(text, len);
  skip_space(in);
  bool negative = take_sign(in);
  if (!digit_ahead<Radix>(in)) return no_number<T>(text, end);
  std::make_unsigned_t<T> v;
  bool in_range = accumulate<T, Radix>(in, negative, v);
  if (!in_range) skip_digits<Radix>(in);
  store_end(end, in.pos());
  if (!in_range) return range_error<T>(negative);
  return apply_sign<T>(v, negative);
}

}  // namespace ncv

#endif
