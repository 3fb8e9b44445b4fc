// SPDX-License-Identifier: MIT
/*
 * numtext.hpp - std::to_chars and std::from_chars over libnumtext (C++17 and later).
 *
 * Header-only: every function is an inline call of the C functions of numtext.h, and
 * the header adds no symbol to the library. In namespace numtext, with the results of
 * <charconv> (std::to_chars_result, std::from_chars_result, std::errc):
 *
 *   to_chars(first, last, integer[, base])            every integer type, base 2..36
 *   to_chars(first, last, floating)                   shortest text that reads back
 *   to_chars(first, last, floating, chars_format)     shortest text in that format
 *   to_chars(first, last, floating, chars_format, precision)
 *   from_chars(first, last, integer&[, base])         base 2..36
 *   from_chars(first, last, floating&[, chars_format])
 *   to_string(integer or floating)                    a std::string
 *
 * floating is float, double or long double; in the GNU dialects (-std=gnu++17 and
 * later, where libstdc++'s <charconv> takes them) the integers include __int128 and
 * unsigned __int128.
 *
 * to_chars and from_chars are function objects over the overloads (numtext::overloads):
 * after "using namespace numtext;" an unqualified call such as
 * to_chars(first, last, 1.5, std::chars_format::fixed, 2) is numtext's, where a set of
 * functions would be found beside std::to_chars through the std::chars_format argument
 * and the call would be ambiguous. With "using namespace std;" as well both names are
 * visible: write numtext::to_chars.
 *
 * Under round-to-nearest each gives the text, the pointer, the error and the value of
 * libstdc++'s <charconv> for the same arguments, except where noted below.
 *
 * to_chars writes the text from first on and returns {first + L, errc()}; a text that
 * does not fit returns {last, errc::value_too_large}. Nothing at or beyond last is
 * written, but the bytes of [ptr, last) are not kept: where room remains the
 * library's formatters leave a zero byte after the text (and the 64-bit decimal ones
 * may leave filler up to 16 bytes after the sign), and a text that does not fit
 * leaves its first last - first bytes.
 *   - Integers: any integer type but bool and the character types other than char,
 *     through the 32-bit or 64-bit function of its signedness; "-" and the digits of
 *     the magnitude, lower-case letters above 9. Bases 8, 10 and 16 are the library's
 *     formatters, the other bases of 2..36 are written here; a base outside 2..36
 *     returns {first, errc::invalid_argument} (std::to_chars leaves it undefined).
 *   - Integers of 128 bits (GNU dialects): any base 2..36, written here.
 *   - Shortest: the fewest significant digits that read back to the same value, as
 *     std::to_chars(first, last, value) writes them, fixed or exponential layout
 *     whichever is shorter; independent of the rounding direction. float and double
 *     through the library's shortest formatters; long double by the library's "%.*Le"
 *     at the fewest digits that its strtold reads back (found by bisection, some
 *     microseconds a call), with libstdc++'s choice of digits (one of its digits
 *     differs from the closest on some values of 2^65 and more: see
 *     rounds_as_libstdcxx).
 *   - With a format and no precision: the shortest digits in that format, as
 *     libstdc++ writes them: scientific "d.ddde+XX"; fixed "ddd.ddd" (a value whose
 *     digits make an integer: its exact digits, printf's "%.0f"); general printf's "%g"
 *     choice at its default precision (fixed when the decimal exponent is -4 to 5);
 *     hex every significant hexadecimal digit (as with a negative precision).
 *   - With a format and a precision: chars_format::scientific, fixed and general give
 *     printf's "%.*e", "%.*f" and "%.*g" (a negative precision acts as 6), rounded in
 *     the calling thread's rounding direction as printf rounds (libstdc++ rounds to
 *     nearest whatever the direction). chars_format::hex gives libstdc++'s hexadecimal
 *     text: no "0x", a leading digit 1 (0 for subnormals and zero; long double: the
 *     leading four bits of its 64-bit significand), exactly precision digits after
 *     the point rounded to nearest with ties to even, all digits without trailing
 *     zeros when the precision is negative. Any other format value acts as general.
 *     When the library prints a non-canonical x87 pattern through libc and cannot
 *     allocate its staging buffer the result is {last, errc::not_enough_memory}
 *     (no other call allocates); a text longer than INT_MAX bytes
 *     gives {last, errc::value_too_large}.
 *
 * from_chars reads [first, last) with std::from_chars's grammar: no white space, no
 * "+", an optional "-" (integers: signed types only), no radix prefix.
 *   - Integers: digits of the base (letters in either case above 9). The value is set
 *     on success; a magnitude beyond the type gives {end of the digits,
 *     errc::result_out_of_range} and no text {first, errc::invalid_argument}, the value
 *     unchanged in both. Bases 8, 10 and 16 go through the library's parsers, the
 *     others are read here; a base outside 2..36 is errc::invalid_argument.
 *   - Floating point: digits with at most one ".", and an exponent "e"/"E" [+-]
 *     digits: chars_format::general (the default) takes one when present,
 *     scientific requires one, fixed reads none ("1e5" is 1, up to the "e");
 *     chars_format::hex reads hexadecimal digits with an optional point and a binary
 *     exponent "p" [+-] digits, without "0x" ("0x1p3" reads as 0 up to the "x");
 *     "inf", "infinity", "nan" and "nan(" [0-9A-Za-z_]* ")" in any case. The value is
 *     the correctly rounded one, rounded to nearest with ties to even whatever the
 *     caller's rounding direction (libstdc++'s float and double results follow the
 *     direction on some texts and not on others): float and double by the library's
 *     __NCV_chars_to_f and __NCV_chars_to_d, which leave both units' directions as
 *     they are; long double with the x87 direction set to nearest for the parse and
 *     restored. errno is left as it was; the inexact exception flag may be raised.
 *     Out of range, the value unchanged, as libstdc++ reports it: float and double
 *     when a number that is not zero rounds to zero or to infinity (subnormal results
 *     are in range); long double whenever strtold sets ERANGE (also for inexact
 *     subnormal results; libstdc++ reads long double with glibc's strtold, which takes
 *     some inexact hexadecimal subnormals for exact and reports them in range). A NaN
 *     is the quiet NaN with the sign of the text; long double keeps strtold's payload
 *     of "nan(...)" as libstdc++ does, and a payload beyond 64 bits (where strtold
 *     sets ERANGE) is out of range. The decimal forms read "." as the point in any
 *     locale.
 *
 * to_string(value) returns the shortest text of a float, double or long double (empty
 * when long double's staging buffer cannot be allocated), and the decimal text of an
 * integer (as std::to_string writes it), as a std::string.
 *
 * Lists (the library's version node NUMTEXT_1.2): a column in one call, over the C
 * list functions of numtext.h; pointer pairs, and std::span in C++20.
 *
 *   parse_list(first, last, values_first, values_last[, separator])
 *       double, float, int64_t, uint64_t: reads values as the C list parsers do (the
 *       grammar of strtod, or of decimal integers with a sign; white space before the
 *       first value, and between two values white space, at most one separator byte,
 *       white space; separator 0, the default: white space alone) into
 *       [values_first, values_last), at most that many. Returns {ptr, count, ec}: ptr
 *       just past the last value read (first when none), the count stored, and ec
 *       errc::result_out_of_range when a stored value was out of range (it then holds
 *       the C function's value: infinity, zero, a subnormal or the saturated integer),
 *       else errc(). errno is left as it was.
 *   to_chars_list(first, last, values_first, values_last[, separator])
 *       double, float: the shortest texts (as to_chars(first, last, value)); int64_t,
 *       uint64_t: the decimal texts; joined by the separator string (default "").
 *   to_chars_list(first, last, values_first, values_last, separator, precision)
 *       double: printf's "%.*g" texts in the caller's rounding direction.
 *       Each returns {first + L, errc()} when the text of length L and a zero byte fit
 *       in [first, last), the zero byte written after the text; otherwise
 *       {last, errc::value_too_large}, with [first, last) holding the first bytes of
 *       the text and a zero byte (nothing when first == last). A "%.*g" text that
 *       cannot be made gives {first, errc::not_enough_memory} with a zero byte at
 *       first.
 */
#ifndef NUMTEXT_HPP
#define NUMTEXT_HPP

#if !defined(__cplusplus) || __cplusplus < 201703L
#error "numtext.hpp needs C++17 or later"
#endif

#include <errno.h>
#include <langinfo.h>
#include <locale.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <charconv>
#include <limits>
#if __cplusplus >= 202002L && __has_include(<span>)
#include <span>
#endif
#include <string>
#include <system_error>
#include <type_traits>

#include "numtext.h"

namespace numtext {

// The overloads; numtext::to_chars and numtext::from_chars are function objects over
// them (at the end).
namespace overloads {

namespace detail {

// The integer types to_chars and from_chars take: as <charconv>, every signed and
// unsigned integer type and char, no bool and no other character type.
template <class T>
inline constexpr bool is_integer_v =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
#if defined(__cpp_char8_t)
    !std::is_same_v<T, char8_t> &&
#endif
    sizeof(T) <= 8;

// The library's type of the width and signedness T is carried in.
template <class T>
using wide_t = std::conditional_t<
    (sizeof(T) <= 4), std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>,
    std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>;

inline int32_t format_integer(char* b, size_t n, int32_t v, int base) {
  return base == 10 ? __NCV_i_to_str(b, n, v)
         : base == 16 ? __NCV_i_to_hex_str(b, n, v) : __NCV_i_to_oct_str(b, n, v);
}
inline int32_t format_integer(char* b, size_t n, uint32_t v, int base) {
  return base == 10 ? __NCV_u_to_str(b, n, v)
         : base == 16 ? __NCV_u_to_hex_str(b, n, v) : __NCV_u_to_oct_str(b, n, v);
}
inline int32_t format_integer(char* b, size_t n, int64_t v, int base) {
  return base == 10 ? __NCV_ll_to_str(b, n, v)
         : base == 16 ? __NCV_ll_to_hex_str(b, n, v) : __NCV_ll_to_oct_str(b, n, v);
}
inline int32_t format_integer(char* b, size_t n, uint64_t v, int base) {
  return base == 10 ? __NCV_ull_to_str(b, n, v)
         : base == 16 ? __NCV_ull_to_hex_str(b, n, v) : __NCV_ull_to_oct_str(b, n, v);
}

// The magnitude parsers, 32-bit and 64-bit; the sign is read by from_chars.
inline uint32_t parse_magnitude(const char* t, size_t n, char** end, int base, uint32_t*) {
  return base == 10 ? __NCV_str_to_u(t, n, end)
         : base == 16 ? __NCV_hex_str_to_u(t, n, end) : __NCV_oct_str_to_u(t, n, end);
}
inline uint64_t parse_magnitude(const char* t, size_t n, char** end, int base, uint64_t*) {
  return base == 10 ? __NCV_str_to_ull(t, n, end)
         : base == 16 ? __NCV_hex_str_to_ull(t, n, end) : __NCV_oct_str_to_ull(t, n, end);
}

// A formatter's full length L against the room: where the text ends, or the error.
inline std::to_chars_result fitted(char* first, char* last, int32_t length) {
  if (length > 0 && size_t(length) <= size_t(last - first)) return {first + length, std::errc()};
  return {last, length == 0 ? std::errc::not_enough_memory : std::errc::value_too_large};
}

// The digit value of c in base 2..36, or a value >= base.
inline unsigned digit_value(unsigned char c) {
  if (unsigned(c) - unsigned('0') < 10u) return unsigned(c) - unsigned('0');
  if ((c | 0x20u) - 'a' < 26u) return (c | 0x20u) - 'a' + 10;
  return 36;
}

// The bases the library has no formatter for.
template <class U>
std::to_chars_result to_chars_any_base(char* first, char* last, U magnitude, bool negative,
                                       int base) {
  char digits[8 * sizeof(U)];
  char* d = digits + sizeof digits;
  do {
    unsigned v = unsigned(magnitude % unsigned(base));
    *--d = char(v < 10 ? '0' + v : 'a' + v - 10);
    magnitude /= unsigned(base);
  } while (magnitude != 0);
  size_t length = size_t(digits + sizeof digits - d) + negative;
  if (length > size_t(last - first)) return {last, std::errc::value_too_large};
  if (negative) *first++ = '-';
  memcpy(first, d, size_t(digits + sizeof digits - d));
  return {first + (digits + sizeof digits - d), std::errc()};
}

// The digits at p of any base, continuing magnitude: where the run of digits ends, and
// whether the magnitude exceeded U.
template <class U>
const char* parse_any_base(const char* p, const char* last, int base, U& magnitude,
                           bool& overflow) {
  U m = magnitude;
  for (; p != last; ++p) {
    unsigned v = digit_value(static_cast<unsigned char>(*p));
    if (v >= unsigned(base)) break;
    if (__builtin_mul_overflow(m, U(base), &m) || __builtin_add_overflow(m, U(v), &m))
      overflow = true;
  }
  magnitude = m;
  return p;
}

// The most digits of base 8, 10 or 16 a value of U has, and whether a run of that many
// digits starting at p may exceed U (4294967295, 37777777777; 18446744073709551615,
// 1777777777777777777777): the library's parser of U's width is called only on runs
// that cannot exceed U, so that it never reports a range error through errno.
constexpr size_t max_digits(int base, uint32_t*) { return base == 10 ? 10 : base == 16 ? 8 : 11; }
constexpr size_t max_digits(int base, uint64_t*) { return base == 10 ? 20 : base == 16 ? 16 : 22; }
inline bool may_exceed(const char* p, int base, uint32_t*) { return base != 16 && p[0] >= '4'; }
inline bool may_exceed(const char* p, int base, uint64_t*) {
  if (base == 10) return p[0] > '1' || (p[0] == '1' && p[1] >= '8');
  return base == 8 && p[0] >= '2';
}

// The value of T from the magnitude and the sign, or the range error.
template <class T, class U>
std::from_chars_result integer_result(const char* end, U magnitude, bool negative, T& value) {
  using UT = std::make_unsigned_t<T>;
  // T's largest value, one more after "-"
  U limit = U(std::numeric_limits<T>::max()) + U(negative);
  if (magnitude > limit) return {end, std::errc::result_out_of_range};
  value = negative ? T(UT(0) - UT(magnitude)) : T(magnitude);
  return {end, std::errc()};
}

}  // namespace detail

// Integers.
template <class T, std::enable_if_t<detail::is_integer_v<T>, int> = 0>
inline std::to_chars_result to_chars(char* first, char* last, T value, int base = 10) {
  using W = detail::wide_t<T>;
  if (base == 10 || base == 16 || base == 8) {
    int32_t length = detail::format_integer(first, size_t(last - first), W(value), base);
    if (size_t(length) <= size_t(last - first)) return {first + length, std::errc()};
    return {last, std::errc::value_too_large};
  }
  if (base < 2 || base > 36) return {first, std::errc::invalid_argument};
  using U = std::make_unsigned_t<W>;
  bool negative = W(value) < 0;
  U magnitude = negative ? U(U(0) - U(W(value))) : U(W(value));
  return detail::to_chars_any_base(first, last, magnitude, negative, base);
}

template <class T, std::enable_if_t<detail::is_integer_v<T>, int> = 0>
inline std::from_chars_result from_chars(const char* first, const char* last, T& value,
                                         int base = 10) {
  using U = std::make_unsigned_t<detail::wide_t<T>>;
  if (base < 2 || base > 36) return {first, std::errc::invalid_argument};
  const char* p = first;
  bool negative = false;
  if constexpr (std::is_signed_v<T>) {
    negative = p != last && *p == '-';
    p += negative;
  }
  if (p == last || detail::digit_value(static_cast<unsigned char>(*p)) >= unsigned(base))
    return {first, std::errc::invalid_argument};
  U magnitude = 0;
  bool overflow = false;
  const char* end = p;
  if (base == 10 || base == 16 || base == 8) {
    // Digits beyond what U can hold (leading zeros, or a range error) are read on below.
    size_t n = size_t(last - p), most = detail::max_digits(base, static_cast<U*>(nullptr));
    size_t k = n < most ? n : most;
    char* e;
    if (k == most && detail::may_exceed(p, base, static_cast<U*>(nullptr))) {
      // 32-bit: the 64-bit parser holds any such run; 64-bit: one digit less
      if (sizeof(U) == 8) --k;
      uint64_t m = detail::parse_magnitude(p, k, &e, base, static_cast<uint64_t*>(nullptr));
      end = e;
      if (size_t(end - p) == k) end = detail::parse_any_base(end, last, base, m, overflow);
      if (overflow) return {end, std::errc::result_out_of_range};
      return detail::integer_result(end, m, negative, value);
    }
    magnitude = detail::parse_magnitude(p, k, &e, base, static_cast<U*>(nullptr));
    end = e;
    if (size_t(end - p) < k || k == n)
      return detail::integer_result(end, magnitude, negative, value);
    uint64_t m = magnitude;
    end = detail::parse_any_base(end, last, base, m, overflow);
    if (overflow) return {end, std::errc::result_out_of_range};
    return detail::integer_result(end, m, negative, value);
  }
  end = detail::parse_any_base(end, last, base, magnitude, overflow);
  if (overflow) return {end, std::errc::result_out_of_range};
  return detail::integer_result(end, magnitude, negative, value);
}

// Shortest round-trip text.
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  return detail::fitted(first, last, __NCV_d_to_str_s(first, size_t(last - first), value));
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
  return detail::fitted(first, last, __NCV_f_to_str_s(first, size_t(last - first), value));
}

namespace detail {

// The layout of T for the hexadecimal text: its significand as digits after the
// leading one, and the exponent of the leading digit.
template <class T>
struct hex_layout;
template <>
struct hex_layout<float> {
  static constexpr int digits = 6;  // 23 fraction bits, shifted left by one
  static constexpr bool explicit_lead = false;
};
template <>
struct hex_layout<double> {
  static constexpr int digits = 13;
  static constexpr bool explicit_lead = false;
};
template <>
struct hex_layout<long double> {
  static constexpr int digits = 15;  // the 64-bit significand: one leading and 15 digits
  static constexpr bool explicit_lead = true;
};

struct hex_parts {
  bool negative;
  bool special;      // infinity or NaN: text holds the word
  const char* word;
  unsigned lead;     // the leading digit
  uint64_t fraction; // hex_layout<T>::digits digits
  int exponent;
};

inline hex_parts split_for_hex(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  hex_parts h{bits >> 31 != 0, false, nullptr, 0, uint64_t(bits & 0x7fffff) << 1, 0};
  unsigned e = (bits >> 23) & 0xff;
  if (e == 0xff) {
    h.special = true;
    h.word = (bits & 0x7fffff) != 0 ? "nan" : "inf";
  } else if (e != 0) {
    h.lead = 1;
    h.exponent = int(e) - 127;
  } else if (h.fraction != 0) {
    h.exponent = -126;
  }
  return h;
}

inline hex_parts split_for_hex(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint64_t fraction_mask = (uint64_t(1) << 52) - 1;
  hex_parts h{bits >> 63 != 0, false, nullptr, 0, bits & fraction_mask, 0};
  unsigned e = unsigned(bits >> 52) & 0x7ff;
  if (e == 0x7ff) {
    h.special = true;
    h.word = (bits & fraction_mask) != 0 ? "nan" : "inf";
  } else if (e != 0) {
    h.lead = 1;
    h.exponent = int(e) - 1023;
  } else if (h.fraction != 0) {
    h.exponent = -1022;
  }
  return h;
}

// A long double's significand (integer bit included) and its sign and exponent field.
struct x87_bits {
  uint64_t significand;
  uint16_t top;
};
inline x87_bits bits_of(long double v) {
  x87_bits b;
  memcpy(&b.significand, &v, sizeof b.significand);
  memcpy(&b.top, reinterpret_cast<const char*>(&v) + 8, sizeof b.top);
  return b;
}

inline hex_parts split_for_hex(long double v) {
  const auto [significand, top] = bits_of(v);
  hex_parts h{top >> 15 != 0, false, nullptr, unsigned(significand >> 60),
              significand & ((uint64_t(1) << 60) - 1), 0};
  unsigned e = top & 0x7fff;
  if (e == 0x7fff) {
    h.special = true;
    h.word = (significand << 1) != 0 ? "nan" : "inf";
  } else if (significand != 0) {
    h.exponent = (e == 0 ? 1 : int(e)) - 16383 - 3;
  }
  return h;
}

template <class T>
std::to_chars_result to_chars_hex(char* first, char* last, T value, int precision) {
  using L = hex_layout<T>;
  hex_parts h = split_for_hex(value);
  char text[40];
  char* t = text;
  if (h.negative) *t++ = '-';
  if (h.special) {
    memcpy(t, h.word, 3);
    t += 3;
  } else {
    int digits = L::digits;
    uint64_t fraction = h.fraction;
    if (precision >= 0 && precision < L::digits) {
      // Round to nearest, ties to even, at precision digits.
      int drop = 4 * (L::digits - precision);
      uint64_t kept = fraction >> drop;
      uint64_t rest = fraction & ((uint64_t(1) << drop) - 1);
      uint64_t half = uint64_t(1) << (drop - 1);
      uint64_t odd = precision == 0 ? (h.lead & 1) : (kept & 1);
      if (rest > half || (rest == half && odd)) {
        ++kept;
        if (kept >> (4 * precision) != 0) {
          kept = 0;
          ++h.lead;
        }
      }
      fraction = kept;
      digits = precision;
      if (L::explicit_lead && h.lead == 16) {
        h.lead = 1;
        h.exponent += 4;
      }
    } else if (precision < 0) {
      while (digits > 0 && (fraction & 15) == 0) {
        fraction >>= 4;
        --digits;
      }
    }
    *t++ = "0123456789abcdef"[h.lead];
    int zeros = precision > digits ? precision - digits : 0;
    if (digits + zeros > 0) *t++ = '.';
    for (int i = digits - 1; i >= 0; --i) *t++ = "0123456789abcdef"[(fraction >> (4 * i)) & 15];
    // The exponent, written after the trailing zeros the precision asks for.
    char tail[8];
    char* x = tail;
    *x++ = 'p';
    *x++ = h.exponent < 0 ? '-' : '+';
    unsigned e = unsigned(h.exponent < 0 ? -h.exponent : h.exponent);
    char ed[6];
    int en = 0;
    do {
      ed[en++] = char('0' + e % 10);
      e /= 10;
    } while (e != 0);
    while (en > 0) *x++ = ed[--en];
    size_t head = size_t(t - text), tail_length = size_t(x - tail);
    size_t length = head + size_t(zeros) + tail_length;
    if (length > size_t(last - first)) return {last, std::errc::value_too_large};
    memcpy(first, text, head);
    memset(first + head, '0', size_t(zeros));
    memcpy(first + head + zeros, tail, tail_length);
    return {first + length, std::errc()};
  }
  size_t length = size_t(t - text);
  if (length > size_t(last - first)) return {last, std::errc::value_too_large};
  memcpy(first, text, length);
  return {first + length, std::errc()};
}

}  // namespace detail

// printf's styles by chars_format, and the hexadecimal text.
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format fmt, int precision) {
  size_t n = size_t(last - first);
  switch (fmt) {
    case std::chars_format::scientific:
      return detail::fitted(first, last, __NCV_d_to_str_e(first, n, precision, value));
    case std::chars_format::fixed:
      return detail::fitted(first, last, __NCV_d_to_str_f(first, n, precision, value));
    case std::chars_format::hex:
      return detail::to_chars_hex(first, last, value, precision);
    default:
      return detail::fitted(first, last, __NCV_d_to_str(first, n, precision, value));
  }
}
inline std::to_chars_result to_chars(char* first, char* last, float value,
                                     std::chars_format fmt, int precision) {
  size_t n = size_t(last - first);
  switch (fmt) {
    case std::chars_format::scientific:
      return detail::fitted(first, last, __NCV_f_to_str_e(first, n, precision, value));
    case std::chars_format::fixed:
      return detail::fitted(first, last, __NCV_f_to_str_f(first, n, precision, value));
    case std::chars_format::hex:
      return detail::to_chars_hex(first, last, value, precision);
    default:
      return detail::fitted(first, last, __NCV_f_to_str(first, n, precision, value));
  }
}
inline std::to_chars_result to_chars(char* first, char* last, long double value,
                                     std::chars_format fmt, int precision) {
  size_t n = size_t(last - first);
  switch (fmt) {
    case std::chars_format::scientific:
      return detail::fitted(first, last, __NCV_ld_to_str_e(first, n, precision, value));
    case std::chars_format::fixed:
      return detail::fitted(first, last, __NCV_ld_to_str_f(first, n, precision, value));
    case std::chars_format::hex:
      return detail::to_chars_hex(first, last, value, precision);
    default:
      return detail::fitted(first, last, __NCV_ld_to_str(first, n, precision, value));
  }
}

namespace detail {

inline float parse_counted(const char* t, size_t n, char** end, float*) {
  return __NCV_strntof(t, n, end);
}
inline double parse_counted(const char* t, size_t n, char** end, double*) {
  return __NCV_strntod(t, n, end);
}
inline long double parse_counted(const char* t, size_t n, char** end, long double*) {
  return __NCV_strntold(t, n, end);
}

// Round-to-nearest in both the SSE and the x87 unit for the life of the object, when
// the caller has another direction in either; the caller's directions come back on
// destruction, the exception flags raised meanwhile stay.
class nearest_rounding {
 public:
  nearest_rounding() {
    mxcsr_ = __builtin_ia32_stmxcsr();
    __asm__ volatile("fnstcw %0" : "=m"(x87_));
    changed_ = ((mxcsr_ & 0x6000u) | (x87_ & 0x0c00u)) != 0;
    if (changed_) {
      __builtin_ia32_ldmxcsr(mxcsr_ & ~0x6000u);
      unsigned short nearest = static_cast<unsigned short>(x87_ & ~0x0c00u);
      __asm__ volatile("fldcw %0" : : "m"(nearest) : "memory");
    }
  }
  ~nearest_rounding() {
    if (changed_) {
      __builtin_ia32_ldmxcsr((__builtin_ia32_stmxcsr() & ~0x6000u) | (mxcsr_ & 0x6000u));
      __asm__ volatile("fldcw %0" : : "m"(x87_) : "memory");
    }
  }
  nearest_rounding(const nearest_rounding&) = delete;
  nearest_rounding& operator=(const nearest_rounding&) = delete;

 private:
  unsigned mxcsr_;
  unsigned short x87_;
  bool changed_;
};

// Whether the x87 unit rounds to nearest: its control word (fnstcw, about 0.7 ns). The
// library's long double parsers round in integers by its direction.
inline bool x87_rounds_to_nearest() {
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return (cw & 0x0c00u) == 0;
}

template <class T>
std::from_chars_result from_chars_float(const char* first, const char* last, T& value,
                                        std::chars_format fmt);

// Long double from_chars under another rounding direction: the same parse, to nearest.
template <class T>
__attribute__((noinline)) std::from_chars_result from_chars_nearest(const char* first,
                                                                    const char* last, T& value,
                                                                    std::chars_format fmt) {
  nearest_rounding nearest;
  return from_chars_float(first, last, value, fmt);
}

// The counted parser on a text already known to be a number of the grammar; under a
// locale whose decimal point is not "." (the parser then stops early) the text is read
// again in the C locale. ERANGE from the parser comes back in range_error; errno is
// left as it was.
template <class T>
T parse_number(const char* text, const char* end, bool& range_error) {
  int saved = errno;
  errno = 0;
  char* e;
  T r = parse_counted(text, size_t(end - text), &e, static_cast<T*>(nullptr));
  if (e != end) {
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c != locale_t(0)) {
      locale_t caller = uselocale(c);
      errno = 0;
      r = parse_counted(text, size_t(end - text), &e, static_cast<T*>(nullptr));
      uselocale(caller);
      freelocale(c);
    }
  }
  range_error = errno == ERANGE;
  errno = saved;
  return r;
}

// Whether the calling thread's locale has "." as its decimal point.
inline bool point_is_period() {
  const char* point = nl_langinfo(RADIXCHAR);
  return point[0] == '.' && point[1] == '\0';
}

// Out of range as <charconv> reports it: float and double when a number became zero
// or infinity; long double whenever strtold reports a range error.
template <class T>
bool out_of_range(T r, bool range_error) {
  if (!range_error) return false;
  if constexpr (std::is_same_v<T, long double>) return true;
  return r == 0 || r == std::numeric_limits<T>::infinity() ||
         r == -std::numeric_limits<T>::infinity();
}

inline bool is_decimal_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool is_hex_digit(char c) { return digit_value(static_cast<unsigned char>(c)) < 16; }
inline bool same_letters(const char* p, const char* last, const char* lower, size_t n) {
  if (size_t(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((static_cast<unsigned char>(p[i]) | 0x20u) != static_cast<unsigned char>(lower[i]))
      return false;
  return true;
}

// "inf", "infinity", "nan", "nan(...)" at p (after the sign).
template <class T>
std::from_chars_result from_chars_word(const char* first, const char* p, const char* last,
                                       bool negative, T& value) {
  if (same_letters(p, last, "inf", 3)) {
    const char* end = p + (same_letters(p + 3, last, "inity", 5) ? 8 : 3);
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {end, std::errc()};
  }
  if (!same_letters(p, last, "nan", 3)) return {first, std::errc::invalid_argument};
  const char* end = p + 3;
  if (end != last && *end == '(') {
    const char* q = end + 1;
    while (q != last && (digit_value(static_cast<unsigned char>(*q)) < 36 || *q == '_')) ++q;
    if (q != last && *q == ')') end = q + 1;
  }
  if constexpr (std::is_same_v<T, long double>) {
    // strtold's payload, as libstdc++ reads long double NaNs; strtold's ERANGE for a
    // payload beyond 64 bits is out of range.
    bool range_error;
    T r = parse_number<T>(first, end, range_error);
    if (range_error) return {end, std::errc::result_out_of_range};
    value = r;
  } else {
    T nan = std::numeric_limits<T>::quiet_NaN();
    value = negative ? -nan : nan;
  }
  return {end, std::errc()};
}

// The end of "e" [+-] digits at p, or p when there is no such exponent.
inline const char* exponent_end(const char* p, const char* last, char letter) {
  if (p == last || (*p | 0x20) != letter) return p;
  const char* q = p + 1;
  if (q != last && (*q == '+' || *q == '-')) ++q;
  if (q == last || !is_decimal_digit(*q)) return p;
  while (q != last && is_decimal_digit(*q)) ++q;
  return q;
}

// A hexadecimal number: its first kept significant digits (16 for float and double, as
// a 64-bit integer; 24 for long double, as characters), whether a later digit is not
// zero, and the binary exponent of the kept digits' unit, saturated at +-2^50 (far
// beyond every range, and no sum below can wrap).
struct hex_number {
  uint64_t digits;  // the kept digits' value; with 24 kept, only whether it is zero
  bool sticky;
  int64_t exponent;  // value = (kept digits + sticky fraction) x 2^exponent
  int kept;
};

inline constexpr int64_t hex_exponent_limit = int64_t(1) << 50;

inline int64_t saturated(int64_t v) {
  return v > hex_exponent_limit ? hex_exponent_limit
         : v < -hex_exponent_limit ? -hex_exponent_limit : v;
}

// The digits of [p, integer_end) and [fraction, fraction_end), and the exponent text.
// With a buffer, the kept digits are copied to it.
template <int Keep>
hex_number read_hex(const char* p, const char* integer_end, const char* fraction,
                    const char* fraction_end, const char* exponent_text,
                    const char* exponent_end_, char* kept_digits) {
  hex_number h{0, false, 0, 0};
  int& kept = h.kept;
  int64_t shift = 0;
  auto take = [&](const char* from, const char* to, bool in_fraction) {
    for (const char* d = from; d != to; ++d) {
      unsigned v = digit_value(static_cast<unsigned char>(*d));
      if (kept < Keep && (kept > 0 || v != 0)) {
        h.digits = h.digits << 4 | v;
        if (kept_digits != nullptr) kept_digits[kept] = *d;
        ++kept;
        if (in_fraction) shift = saturated(shift - 4);
      } else if (kept == 0) {
        if (in_fraction) shift = saturated(shift - 4);  // a leading zero
      } else {
        h.sticky |= v != 0;
        if (!in_fraction) shift = saturated(shift + 4);
      }
    }
  };
  take(p, integer_end, false);
  take(fraction, fraction_end, true);
  int64_t e = 0;
  if (exponent_text != exponent_end_) {
    const char* d = exponent_text + 1;
    bool minus = *d == '-';
    d += (*d == '-' || *d == '+');
    for (; d != exponent_end_; ++d) e = saturated(e * 10 + (*d - '0'));
    if (minus) e = -e;
  }
  h.exponent = saturated(e + shift);
  return h;
}

// Float and double from the hexadecimal digits: rounded here to nearest with ties to
// even (libstdc++ rounds these itself, and glibc's strtof does not round every such
// text to nearest). False when the number overflows or becomes zero.
template <class T>
bool round_hex(const hex_number& h, bool negative, T& value) {
  using B = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  constexpr int precision = std::numeric_limits<T>::digits;          // 24, 53
  constexpr int min_exponent = std::numeric_limits<T>::min_exponent - 1;  // -126, -1022
  constexpr int max_exponent = std::numeric_limits<T>::max_exponent - 1;  // 127, 1023
  int z = __builtin_clzll(h.digits);
  uint64_t significand = h.digits << z;
  // The exponent of the leading bit.
  int64_t lead = h.exponent + 63 - z;
  if (lead > max_exponent) return false;
  int64_t drop = 64 - precision + (lead < min_exponent ? min_exponent - lead : 0);
  uint64_t kept = 0;
  bool up;
  if (drop > 64) {
    up = false;
  } else if (drop == 64) {
    // Only the rounding bit is left: above one half unless exactly 2^63.
    up = significand != (uint64_t(1) << 63) || h.sticky;
  } else {
    kept = significand >> drop;
    uint64_t rest = significand & ((uint64_t(1) << drop) - 1);
    uint64_t half = uint64_t(1) << (drop - 1);
    up = rest > half || (rest == half && (h.sticky || (kept & 1) != 0));
  }
  kept += up;
  B bits;
  if (lead < min_exponent) {
    // Subnormal: a carry into the leading bit gives the smallest normal's pattern.
    if (kept == 0) return false;
    bits = B(kept);
  } else {
    if (kept >> precision != 0) {
      kept >>= 1;
      if (++lead > max_exponent) return false;
    }
    bits = B(B(lead - min_exponent + 1) << (precision - 1)) |
           B(kept & ((uint64_t(1) << (precision - 1)) - 1));
  }
  bits |= B(negative) << (8 * sizeof(T) - 1);
  memcpy(&value, &bits, sizeof value);
  return true;
}

// The hexadecimal form: hex digits with an optional point, an optional binary exponent.
// Long double is read by the library's strtold, as libstdc++ reads it, from "0x", the
// kept digits (and a final 1 when a dropped digit is not zero, which keeps every
// rounding as it was) and "p" with the exponent: a text of any length fits a small
// buffer.
template <class T>
std::from_chars_result from_chars_hex(const char* first, const char* p, const char* last,
                                      bool negative, T& value) {
  const char* q = p;
  while (q != last && is_hex_digit(*q)) ++q;
  const char* integer_end = q;
  const char* fraction = q;
  if (q != last && *q == '.') {
    fraction = ++q;
    while (q != last && is_hex_digit(*q)) ++q;
  }
  const char* fraction_end = q;
  if (integer_end == p && fraction_end == fraction) return {first, std::errc::invalid_argument};
  const char* end = exponent_end(q, last, 'p');
  char kept_digits[24];
  constexpr bool wide = std::is_same_v<T, long double>;
  hex_number h = read_hex<wide ? 24 : 16>(p, integer_end, fraction, fraction_end, q, end,
                                         wide ? kept_digits : nullptr);
  if (h.kept == 0) {
    value = negative ? -T(0) : T(0);
    return {end, std::errc()};
  }
  if constexpr (!std::is_same_v<T, long double>) {
    T r;
    if (!round_hex(h, negative, r)) return {end, std::errc::result_out_of_range};
    value = r;
    return {end, std::errc()};
  } else {
    char text[48];
    char* t = text;
    if (negative) *t++ = '-';
    *t++ = '0';
    *t++ = 'x';
    memcpy(t, kept_digits, size_t(h.kept));
    t += h.kept;
    int64_t exponent = h.exponent;
    if (h.sticky) {
      *t++ = '1';
      exponent -= 4;
    }
    *t++ = 'p';
    if (exponent < 0) *t++ = '-';
    uint64_t e = uint64_t(exponent < 0 ? -exponent : exponent);
    char ed[24];
    int en = 0;
    do {
      ed[en++] = char('0' + e % 10);
      e /= 10;
    } while (e != 0);
    while (en > 0) *t++ = ed[--en];
    bool range_error;
    T r = parse_number<T>(text, t, range_error);
    if (out_of_range(r, range_error)) return {end, std::errc::result_out_of_range};
    value = r;
    return {end, std::errc()};
  }
}

template <class T>
std::from_chars_result from_chars_float(const char* first, const char* last, T& value,
                                        std::chars_format fmt) {
  const char* p = first;
  bool negative = p != last && *p == '-';
  p += negative;
  if (p == last) return {first, std::errc::invalid_argument};
  unsigned char c = static_cast<unsigned char>(*p) | 0x20u;
  if (c == 'i' || c == 'n') return from_chars_word(first, p, last, negative, value);
  if (fmt == std::chars_format::hex) return from_chars_hex(first, p, last, negative, value);
  if (fmt == std::chars_format::general && (is_decimal_digit(*p) || *p == '.')) {
    // "0x" is the number 0 followed by other bytes here, not a hexadecimal text.
    if (*p == '0' && p + 1 != last && (p[1] | 0x20) == 'x') {
      value = negative ? -T(0) : T(0);
      return {p + 1, std::errc()};
    }
    // From a digit or a point, and with "." as the locale's point, the drop-in
    // parser's grammar is std::from_chars's: it reads the number itself. Where it stops
    // at no number or at a point (a point it did not take: another locale's), the text
    // is scanned below.
    if (point_is_period()) {
      int& error = errno;
      int saved = error;
      error = 0;
      char* e;
      T r = parse_counted(first, size_t(last - first), &e, static_cast<T*>(nullptr));
      bool range_error = error == ERANGE;
      error = saved;
      if (e != first && (e == last || *e != '.')) {
        if (out_of_range(r, range_error)) return {e, std::errc::result_out_of_range};
        value = r;
        return {e, std::errc()};
      }
    }
  }
  const char* q = p;
  while (q != last && is_decimal_digit(*q)) ++q;
  bool digits = q != p;
  if (q != last && *q == '.') {
    const char* f = ++q;
    while (q != last && is_decimal_digit(*q)) ++q;
    digits |= q != f;
  }
  if (!digits) return {first, std::errc::invalid_argument};
  const char* end = q;
  if ((fmt & std::chars_format::scientific) == std::chars_format::scientific) {
    end = exponent_end(q, last, 'e');
    if (end == q && (fmt & std::chars_format::fixed) != std::chars_format::fixed)
      return {first, std::errc::invalid_argument};
  }
  bool range_error;
  T r = parse_number<T>(first, end, range_error);
  if (out_of_range(r, range_error)) return {end, std::errc::result_out_of_range};
  value = r;
  return {end, std::errc()};
}

inline int chars_to(const char* first, const char* last, std::chars_format fmt, float* value,
                    const char** end) {
  return __NCV_chars_to_f(first, last, int(fmt), value, end);
}
inline int chars_to(const char* first, const char* last, std::chars_format fmt, double* value,
                    const char** end) {
  return __NCV_chars_to_d(first, last, int(fmt), value, end);
}

// Float and double: the decimal forms in one call of the library, which reads them
// once with "." as the point, rounds to nearest whatever the caller's direction
// without changing it, and leaves errno alone; the words and the hexadecimal form here
// (rounded in integers too).
template <class T>
std::from_chars_result from_chars_binary(const char* first, const char* last, T& value,
                                         std::chars_format fmt) {
  if (fmt != std::chars_format::hex) {
    const char* end;
    const int r = chars_to(first, last, fmt, &value, &end);
    if (__builtin_expect(r != EINVAL, 1)) return {end, std::errc(r)};
  }
  const char* p = first;
  const bool negative = p != last && *p == '-';
  p += negative;
  if (p == last) return {first, std::errc::invalid_argument};
  const unsigned char c = static_cast<unsigned char>(*p) | 0x20u;
  if (c == 'i' || c == 'n') return from_chars_word(first, p, last, negative, value);
  if (fmt == std::chars_format::hex) return from_chars_hex(first, p, last, negative, value);
  return {first, std::errc::invalid_argument};
}

}  // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                         std::chars_format fmt = std::chars_format::general) {
  return detail::from_chars_binary(first, last, value, fmt);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format fmt = std::chars_format::general) {
  return detail::from_chars_binary(first, last, value, fmt);
}
inline std::from_chars_result from_chars(const char* first, const char* last,
                                         long double& value,
                                         std::chars_format fmt = std::chars_format::general) {
  if (!detail::x87_rounds_to_nearest())
    return detail::from_chars_nearest(first, last, value, fmt);
  return detail::from_chars_float(first, last, value, fmt);
}

namespace detail {

// A shortest text's decimal digits: value = 0.d1 d2 ... dn x 10^(exponent + 1), that is
// d1.d2...dn x 10^exponent, with d1 != 0 and dn != 0 (zero: the one digit 0, exponent 0).
// A special value (infinity, NaN) keeps its word instead.
struct shortest_digits {
  bool negative;
  const char* word;  // "inf" or "nan", else null
  // at most 21 for long double; from a library text at most 22 (a fixed integer text
  // is chosen only where it is no longer than "d.<16 digits>e+XX")
  char digits[24];
  int count;
  int exponent;
};

// The digits of the library's shortest text of a float or double ("0.001", "123.45",
// "1.5e+22", "-inf"): the exponent is the number of digits before the point, less the
// zeros before the first significant digit, less one, plus the written exponent.
inline shortest_digits digits_of_text(const char* text, int32_t length) {
  shortest_digits d{};
  const char* p = text;
  const char* end = text + length;
  d.negative = p != end && *p == '-';
  p += d.negative;
  if (p != end && (*p == 'i' || *p == 'n')) {
    d.word = *p == 'i' ? "inf" : "nan";
    return d;
  }
  int integer_digits = 0, leading_zeros = 0;
  bool point = false;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    integer_digits += !point;
    if (d.count == 0 && *p == '0')
      ++leading_zeros;
    else
      d.digits[d.count++] = *p;
  }
  int written = 0;
  if (p != end) {
    bool minus = p[1] == '-';
    for (p += 2; p != end; ++p) written = written * 10 + (*p - '0');
    if (minus) written = -written;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) {
    d.digits[d.count++] = '0';
    return d;
  }
  d.exponent = integer_digits - leading_zeros - 1 + written;
  return d;
}

// The value of "digits" x 10^exponent (the digits an integer) as a T through the
// drop-in parser, to nearest; errno is kept.
template <class T>
T read_back(const char* digits, int count, int exponent) {
  char text[40];
  memcpy(text, digits, size_t(count));
  char* t = text + count;
  *t++ = 'e';
  if (exponent < 0) *t++ = '-';
  unsigned e = unsigned(exponent < 0 ? -exponent : exponent);
  char ed[8];
  int en = 0;
  do {
    ed[en++] = char('0' + e % 10);
    e /= 10;
  } while (e != 0);
  while (en > 0) *t++ = ed[--en];
  int saved = errno;
  T r = parse_counted(text, size_t(t - text), nullptr, static_cast<T*>(nullptr));
  errno = saved;
  return r;
}

// |value| to precision significant digits, correctly rounded to nearest (printf's
// "%.*Le" through the library): false when the library cannot allocate.
inline bool nearest_digits(long double magnitude, int precision, shortest_digits& d) {
  char text[64];
  int32_t length = __NCV_ld_to_str_e(text, sizeof text, precision - 1, magnitude);
  if (length <= 0 || size_t(length) >= sizeof text) return false;
  d.count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (is_decimal_digit(*p)) d.digits[d.count++] = *p;
  bool minus = p[1] == '-';
  int e = 0;
  for (p += 2; *p != '\0'; ++p) e = e * 10 + (*p - '0');
  d.exponent = minus ? -e : e;
  return true;
}

// Whether |value| is a power of two, with its significand's bits.
inline bool is_power_of_two(float v) {
  uint32_t b;
  memcpy(&b, &v, sizeof b);
  return (b & 0x7fffff) == 0 && (b & 0x7f800000) > 0x00800000;
}
inline bool is_power_of_two(double v) {
  uint64_t b;
  memcpy(&b, &v, sizeof b);
  return (b & 0xfffffffffffffu) == 0 && (b & 0x7ff0000000000000u) > 0x0010000000000000u;
}
inline bool is_power_of_two(long double v) {
  uint64_t significand;
  memcpy(&significand, &v, sizeof significand);
  return significand == uint64_t(1) << 63;
}

// The shortest digits of a finite non-zero value as libstdc++ gives them: the fewest
// significant digits that read back to the value to nearest, and of those the closest
// to it (ties to even). The closest n-digit decimal is the value correctly rounded to
// n digits (printf's "%.*Le" of the value, exact in a long double); where it reads
// back, so does every longer one, so the fewest digits are found by bisection over
// 1..21 (21 digits read back for every type: 10^20 > 2^65). A power of two is closer
// to its lower neighbour than to its upper one: there the n-digit decimal just above
// may read back where the nearest, below the value, does not, and n goes up one by
// one. False when the library cannot allocate.
template <class T>
bool shortest_by_search(T magnitude, shortest_digits& d) {
  nearest_rounding nearest;
  auto reads_back = [&](const shortest_digits& c) {
    return read_back<T>(c.digits, c.count, c.exponent - (c.count - 1)) == magnitude;
  };
  if (!is_power_of_two(magnitude)) {
    int low = 1, high = 21;
    while (low < high) {
      int middle = (low + high) / 2;
      if (!nearest_digits(magnitude, middle, d)) return false;
      if (reads_back(d))
        high = middle;
      else
        low = middle + 1;
    }
    if (!nearest_digits(magnitude, low, d)) return false;
  } else {
    for (int n = 1; n <= 21; ++n) {
      if (!nearest_digits(magnitude, n, d)) return false;
      if (reads_back(d)) break;
      if (read_back<T>(d.digits, d.count, d.exponent - (d.count - 1)) > magnitude) continue;
      shortest_digits up = d;
      int i = up.count - 1;
      while (i >= 0 && up.digits[i] == '9') up.digits[i--] = '0';
      if (i >= 0) {
        ++up.digits[i];
      } else {
        up.digits[0] = '1';
        ++up.exponent;
      }
      if (reads_back(up)) {
        d = up;
        break;
      }
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return true;
}

// The shortest digits of a float or double from the library's shortest text. That text
// is the exact integer where it is fixed and has no fraction; beyond 2^24 (float) or
// 2^53 (double) its digits may then be more than the fewest, which the search finds.
template <class T>
bool shortest_of(T value, shortest_digits& d) {
  char text[32];
  int32_t length = std::is_same_v<T, float> ? __NCV_f_to_str_s(text, sizeof text, float(value))
                                            : __NCV_d_to_str_s(text, sizeof text, double(value));
  d = digits_of_text(text, length);
  constexpr T exact_integers = T(uint64_t(1) << std::numeric_limits<T>::digits);
  T magnitude = d.negative ? -value : value;
  if (d.word == nullptr && magnitude > exact_integers && d.count > 1 &&
      memchr(text, 'e', size_t(length)) == nullptr) {
    bool negative = d.negative;
    if (!shortest_by_search(magnitude, d)) return false;
    d.negative = negative;
  }
  return true;
}

// libstdc++ finds the shortest long double digits with Ryu's 128-bit procedure. For
// values of 2^65 and more (e2 = exponent - 16383 - 65 >= 0, mv = 4 x significand as
// Ryu forms them, q = floor(e2 log10 2) - (e2 > 3) its first decimal scale, up to 55)
// its test whether the digits below 10^q are all zero checks for 5^(q - 1) in mv
// where 5^q is needed. Where that test passes wrongly, and the digits cut off at 10^q
// are exactly 5 followed by zeros after an even last kept digit, it takes a tie and
// keeps the cut digits where the closest digits round up: so do we. The digits below
// 10^q come from the exact "%.250Le" text (such a value has at most 76 digits). Checked
// beside libstdc++ by tests/cxx (ShortestLongDouble), also on values built to meet the
// condition; below 2^65 libstdc++ gives the closest digits.
inline bool rounds_as_libstdcxx(long double magnitude, shortest_digits& d) {
  const auto [significand, top] = bits_of(magnitude);
  int e2 = int(top) - 16383 - 65;
  if (e2 < 0) return true;
  int q = int((uint32_t(e2) * 78913) >> 18) - (e2 > 3);
  if (q < 2 || q > 55) return true;
  // mv = 4 x significand a multiple of 5^(q - 1) and not of 5^q
  uint64_t m = significand;
  int fives = 0;
  while (m % 5 == 0 && fives < q) {
    m /= 5;
    ++fives;
  }
  if (fives != q - 1) return true;
  int scale = q;
  char text[300];
  int32_t length = __NCV_ld_to_str_e(text, sizeof text, 250, magnitude);
  if (length <= 0 || size_t(length) >= sizeof text) return false;
  char exact[260];
  int count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (is_decimal_digit(*p)) exact[count++] = *p;
  bool minus = p[1] == '-';
  int x = 0;
  for (p += 2; *p != '\0'; ++p) x = x * 10 + (*p - '0');
  if (minus) x = -x;
  // exact[0 .. kept) the working digits down to 10^scale; d.count of them are kept.
  int kept = x - scale + 1;
  if (kept <= d.count || kept >= count) return true;
  if (exact[d.count] != '5') return true;
  for (int i = d.count + 1; i < kept; ++i)
    if (exact[i] != '0') return true;
  bool below = false;
  for (int i = kept; i < count; ++i) below |= exact[i] != '0';
  if (!below || (exact[d.count - 1] - '0') % 2 != 0) return true;
  memcpy(d.digits, exact, size_t(d.count));
  d.exponent = x;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return true;
}

// The shortest digits of a long double.
inline bool shortest_of(long double value, shortest_digits& d) {
  const auto [significand, top] = bits_of(value);
  d = shortest_digits{};
  d.negative = top >> 15 != 0;
  if ((top & 0x7fff) == 0x7fff) {
    d.word = (significand << 1) != 0 ? "nan" : "inf";
    return true;
  }
  if (significand == 0) {
    d.digits[0] = '0';
    d.count = 1;
    return true;
  }
  bool negative = d.negative;
  long double magnitude = negative ? -value : value;
  if (!shortest_by_search(magnitude, d)) return false;
  {
    nearest_rounding nearest;
    if (!rounds_as_libstdcxx(magnitude, d)) return false;
  }
  d.negative = negative;
  return true;
}

// The number of decimal digits of the exponent as printf writes it (at least two).
inline int exponent_width(int e) {
  unsigned m = unsigned(e < 0 ? -e : e);
  return m >= 1000 ? 4 : m >= 100 ? 3 : 2;
}

// d in printf's "%e" layout with every digit of d: d1[.d2...dn]e(+|-)XX.
inline std::to_chars_result put_scientific(char* first, char* last, const shortest_digits& d) {
  size_t length = size_t(d.negative) + size_t(d.count) + (d.count > 1) + 2 +
                  size_t(exponent_width(d.exponent));
  if (length > size_t(last - first)) return {last, std::errc::value_too_large};
  char* t = first;
  if (d.negative) *t++ = '-';
  *t++ = d.digits[0];
  if (d.count > 1) {
    *t++ = '.';
    memcpy(t, d.digits + 1, size_t(d.count - 1));
    t += d.count - 1;
  }
  *t++ = 'e';
  *t++ = d.exponent < 0 ? '-' : '+';
  unsigned m = unsigned(d.exponent < 0 ? -d.exponent : d.exponent);
  int w = exponent_width(d.exponent);
  for (int i = w - 1; i >= 0; --i) {
    t[i] = char('0' + m % 10);
    m /= 10;
  }
  return {t + w, std::errc()};
}

// The length of d in the fixed layout.
inline size_t fixed_length(const shortest_digits& d) {
  size_t sign = size_t(d.negative);
  if (d.exponent < 0) return sign + 2 + size_t(-d.exponent - 1) + size_t(d.count);
  if (d.exponent >= d.count - 1) return sign + size_t(d.exponent) + 1;
  return sign + size_t(d.count) + 1;
}

// d in the fixed layout when it has a fraction: 0.00ddd or ddd.ddd.
inline std::to_chars_result put_fraction(char* first, char* last, const shortest_digits& d) {
  size_t length = fixed_length(d);
  if (length > size_t(last - first)) return {last, std::errc::value_too_large};
  char* t = first;
  if (d.negative) *t++ = '-';
  if (d.exponent < 0) {
    *t++ = '0';
    *t++ = '.';
    memset(t, '0', size_t(-d.exponent - 1));
    t += -d.exponent - 1;
    memcpy(t, d.digits, size_t(d.count));
    return {t + d.count, std::errc()};
  }
  memcpy(t, d.digits, size_t(d.exponent) + 1);
  t += d.exponent + 1;
  *t++ = '.';
  memcpy(t, d.digits + d.exponent + 1, size_t(d.count - d.exponent - 1));
  return {t + (d.count - d.exponent - 1), std::errc()};
}

// A value whose shortest digits make an integer: every fixed text of it that reads back
// has as many characters, and the closest of them is the value's exact digits, printf's
// "%.0f" (exact, so in every rounding direction).
inline int32_t exact_integer(char* b, size_t n, float v) { return __NCV_f_to_str_f(b, n, 0, v); }
inline int32_t exact_integer(char* b, size_t n, double v) { return __NCV_d_to_str_f(b, n, 0, v); }
inline int32_t exact_integer(char* b, size_t n, long double v) {
  return __NCV_ld_to_str_f(b, n, 0, v);
}

// The shortest text in a format, as std::to_chars(first, last, value, fmt) writes it:
// scientific, fixed, general (printf's "%g" choice with its default precision 6: fixed
// when -4 <= exponent < 6) or, for plain, the shorter of fixed and scientific (fixed
// on a tie).
enum class shortest_layout { plain, scientific, fixed, general };

template <class T>
std::to_chars_result put_shortest(char* first, char* last, T value, const shortest_digits& d,
                                  shortest_layout how) {
  if (d.word != nullptr) {
    size_t length = size_t(d.negative) + 3;
    if (length > size_t(last - first)) return {last, std::errc::value_too_large};
    if (d.negative) *first = '-';
    memcpy(first + d.negative, d.word, 3);
    return {first + length, std::errc()};
  }
  bool fixed;
  switch (how) {
    case shortest_layout::scientific:
      fixed = false;
      break;
    case shortest_layout::fixed:
      fixed = true;
      break;
    case shortest_layout::general:
      fixed = d.exponent >= -4 && d.exponent < 6;
      break;
    default:
      fixed = fixed_length(d) <= size_t(d.negative) + size_t(d.count) + (d.count > 1) + 2 +
                                      size_t(exponent_width(d.exponent));
  }
  if (!fixed) return put_scientific(first, last, d);
  if (d.exponent >= d.count - 1)
    return fitted(first, last, exact_integer(first, size_t(last - first), value));
  return put_fraction(first, last, d);
}

inline shortest_layout layout_of(std::chars_format fmt) {
  return fmt == std::chars_format::scientific ? shortest_layout::scientific
         : fmt == std::chars_format::fixed    ? shortest_layout::fixed
                                              : shortest_layout::general;
}

template <class T>
std::to_chars_result to_chars_shortest(char* first, char* last, T value, shortest_layout how) {
  shortest_digits d;
  if (!shortest_of(value, d)) return {last, std::errc::not_enough_memory};
  return put_shortest(first, last, value, d, how);
}

}  // namespace detail

// Shortest long double: the fewest digits that read back, as libstdc++ writes them.
inline std::to_chars_result to_chars(char* first, char* last, long double value) {
  return detail::to_chars_shortest(first, last, value, detail::shortest_layout::plain);
}

// The shortest text in a format (no precision); chars_format::hex: every hexadecimal
// digit of the significand without trailing zeros.
inline std::to_chars_result to_chars(char* first, char* last, float value,
                                     std::chars_format fmt) {
  if (fmt == std::chars_format::hex) return detail::to_chars_hex(first, last, value, -1);
  return detail::to_chars_shortest(first, last, value, detail::layout_of(fmt));
}
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format fmt) {
  if (fmt == std::chars_format::hex) return detail::to_chars_hex(first, last, value, -1);
  return detail::to_chars_shortest(first, last, value, detail::layout_of(fmt));
}
inline std::to_chars_result to_chars(char* first, char* last, long double value,
                                     std::chars_format fmt) {
  if (fmt == std::chars_format::hex) return detail::to_chars_hex(first, last, value, -1);
  return detail::to_chars_shortest(first, last, value, detail::layout_of(fmt));
}

#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
// __int128 and unsigned __int128, which libstdc++'s <charconv> takes in the GNU
// dialects (-std=gnu++17 and later): a value that fits 64 bits through the 64-bit
// overloads, a larger one written and read here.
namespace detail {
__extension__ typedef __int128 int128;  // spelled so that -Wpedantic is quiet
__extension__ typedef unsigned __int128 uint128;
}  // namespace detail

inline std::to_chars_result to_chars(char* first, char* last, detail::uint128 value,
                                     int base = 10) {
  if (value >> 64 == 0) return to_chars(first, last, uint64_t(value), base);
  if (base < 2 || base > 36) return {first, std::errc::invalid_argument};
  return detail::to_chars_any_base(first, last, value, false, base);
}
inline std::to_chars_result to_chars(char* first, char* last, detail::int128 value,
                                     int base = 10) {
  using U = detail::uint128;
  bool negative = value < 0;
  U magnitude = negative ? U(0) - U(value) : U(value);
  if (magnitude >> 63 == 0) return to_chars(first, last, int64_t(value), base);
  if (base < 2 || base > 36) return {first, std::errc::invalid_argument};
  return detail::to_chars_any_base(first, last, magnitude, negative, base);
}

namespace detail {
template <class T>
std::from_chars_result from_chars_128(const char* first, const char* last, T& value, int base) {
  using U = uint128;
  if (base < 2 || base > 36) return {first, std::errc::invalid_argument};
  const char* p = first;
  bool negative = false;
  if constexpr (std::is_signed_v<T>) {
    negative = p != last && *p == '-';
    p += negative;
  }
  if (p == last || digit_value(static_cast<unsigned char>(*p)) >= unsigned(base))
    return {first, std::errc::invalid_argument};
  U magnitude = 0;
  bool overflow = false;
  const char* end = parse_any_base(p, last, base, magnitude, overflow);
  if (overflow) return {end, std::errc::result_out_of_range};
  return integer_result(end, magnitude, negative, value);
}
}  // namespace detail

inline std::from_chars_result from_chars(const char* first, const char* last,
                                         detail::uint128& value, int base = 10) {
  return detail::from_chars_128(first, last, value, base);
}
inline std::from_chars_result from_chars(const char* first, const char* last,
                                         detail::int128& value, int base = 10) {
  return detail::from_chars_128(first, last, value, base);
}
#endif

// The shortest text as a std::string.
inline std::string to_string(double value) {
  char text[32];
  return std::string(text, size_t(__NCV_d_to_str_s(text, sizeof text, value)));
}
inline std::string to_string(float value) {
  char text[24];
  return std::string(text, size_t(__NCV_f_to_str_s(text, sizeof text, value)));
}
// long double: libstdc++'s shortest text; empty when the library cannot allocate.
inline std::string to_string(long double value) {
  char text[48];
  std::to_chars_result r = to_chars(text, text + sizeof text, value);
  return r.ec == std::errc() ? std::string(text, size_t(r.ptr - text)) : std::string();
}
// Integers: the decimal text, as std::to_string writes it (bool and the character types
// as the int they promote to).
template <class T, std::enable_if_t<std::is_integral_v<T> && (sizeof(T) <= 8), int> = 0>
inline std::string to_string(T value) {
  char text[24];
  using W = detail::wide_t<std::conditional_t<(sizeof(T) < sizeof(int)), int, T>>;
  return std::string(text, size_t(detail::format_integer(text, sizeof text, W(value), 10)));
}
#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
inline std::string to_string(detail::int128 value) {
  char text[48];
  return std::string(text, to_chars(text, text + sizeof text, value).ptr);
}
inline std::string to_string(detail::uint128 value) {
  char text[48];
  return std::string(text, to_chars(text, text + sizeof text, value).ptr);
}
#endif

}  // namespace overloads

// to_chars and from_chars are objects that call the overloads above, so that a call
// without "numtext::" after "using namespace numtext;" is numtext's: where the name
// found is an object, a call does not look for functions in the namespaces of its
// arguments, which would find std::to_chars beside numtext's through a
// std::chars_format argument, a call neither better than the other. (A program that
// also has "using namespace std;" sees both names and must write numtext:: or std::.)
struct to_chars_function {
  template <class... Args>
  auto operator()(Args&&... args) const
      -> decltype(overloads::to_chars(static_cast<Args&&>(args)...)) {
    return overloads::to_chars(static_cast<Args&&>(args)...);
  }
};
struct from_chars_function {
  template <class... Args>
  auto operator()(Args&&... args) const
      -> decltype(overloads::from_chars(static_cast<Args&&>(args)...)) {
    return overloads::from_chars(static_cast<Args&&>(args)...);
  }
};
inline constexpr to_chars_function to_chars{};
inline constexpr from_chars_function from_chars{};
using overloads::to_string;

// ---- Lists ----

struct parse_list_result {
  const char* ptr;
  size_t count;
  std::errc ec;
};

namespace detail {

inline size_t parse_list_c(const char* t, size_t n, int sep, double* v, size_t c, char** e) {
  return __NCV_strntod_list(t, n, sep, v, c, e);
}
inline size_t parse_list_c(const char* t, size_t n, int sep, float* v, size_t c, char** e) {
  return __NCV_strntof_list(t, n, sep, v, c, e);
}
inline size_t parse_list_c(const char* t, size_t n, int sep, int64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ll_list(t, n, sep, v, c, e);
}
inline size_t parse_list_c(const char* t, size_t n, int sep, uint64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ull_list(t, n, sep, v, c, e);
}

inline size_t format_list_c(char* b, size_t n, const double* v, size_t c, const char* sep) {
  return __NCV_double_list_to_string_s(b, n, v, c, sep);
}
inline size_t format_list_c(char* b, size_t n, const float* v, size_t c, const char* sep) {
  return __NCV_float_list_to_string_s(b, n, v, c, sep);
}
inline size_t format_list_c(char* b, size_t n, const int64_t* v, size_t c, const char* sep) {
  return __NCV_int64_list_to_string(b, n, v, c, sep);
}
inline size_t format_list_c(char* b, size_t n, const uint64_t* v, size_t c, const char* sep) {
  return __NCV_uint64_list_to_string(b, n, v, c, sep);
}

template <class T>
inline constexpr bool is_list_type_v = std::is_same_v<T, double> || std::is_same_v<T, float> ||
                                       std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>;

inline std::to_chars_result list_result(char* first, char* last, size_t length) {
  if (length == ~size_t(0)) return {first, std::errc::not_enough_memory};
  if (length < size_t(last - first)) return {first + length, std::errc()};
  return {last, std::errc::value_too_large};
}

}  // namespace detail

template <class T, std::enable_if_t<detail::is_list_type_v<T>, int> = 0>
inline parse_list_result parse_list(const char* first, const char* last, T* values_first, T* values_last,
                                    char separator = 0) {
  const int saved = errno;
  errno = 0;
  char* end;
  size_t n = detail::parse_list_c(first, size_t(last - first), static_cast<unsigned char>(separator), values_first,
                                  size_t(values_last - values_first), &end);
  const bool out_of_range = errno == ERANGE;
  errno = saved;
  return {end, n, out_of_range ? std::errc::result_out_of_range : std::errc()};
}

template <class T, std::enable_if_t<detail::is_list_type_v<T>, int> = 0>
inline std::to_chars_result to_chars_list(char* first, char* last, const T* values_first, const T* values_last,
                                          const char* separator = "") {
  return detail::list_result(first, last,
                             detail::format_list_c(first, size_t(last - first), values_first,
                                                   size_t(values_last - values_first), separator));
}

inline std::to_chars_result to_chars_list(char* first, char* last, const double* values_first,
                                          const double* values_last, const char* separator, int precision) {
  return detail::list_result(first, last,
                             __NCV_double_list_to_string(first, size_t(last - first), precision, values_first,
                                                         size_t(values_last - values_first), separator));
}

#if __cplusplus >= 202002L && __has_include(<span>)
template <class T, std::enable_if_t<detail::is_list_type_v<T>, int> = 0>
inline parse_list_result parse_list(std::span<const char> text, std::span<T> values, char separator = 0) {
  return parse_list(text.data(), text.data() + text.size(), values.data(), values.data() + values.size(),
                    separator);
}
template <class T, std::enable_if_t<detail::is_list_type_v<std::remove_const_t<T>>, int> = 0>
inline std::to_chars_result to_chars_list(std::span<char> out, std::span<T> values, const char* separator = "") {
  const std::remove_const_t<T>* v = values.data();
  return to_chars_list(out.data(), out.data() + out.size(), v, v + values.size(), separator);
}
template <class T, std::enable_if_t<std::is_same_v<std::remove_const_t<T>, double>, int> = 0>
inline std::to_chars_result to_chars_list(std::span<char> out, std::span<T> values, const char* separator,
                                          int precision) {
  return to_chars_list(out.data(), out.data() + out.size(), values.data(), values.data() + values.size(),
                       separator, precision);
}
#endif

}  // namespace numtext

#endif  // NUMTEXT_HPP
