/* SPDX-License-Identifier: MIT */
// The directive reader of the native print: the conversion after one '%', read as the
// print meets it, or the verdict that libc's vsnprintf prints the whole call.
//
// The native road takes exactly this grammar, after each '%':
//   "%"                                   (only directly after the '%')
//   flags   [-+ #0]*
//   width   [1-9][0-9]* | "*"
//   precision "." ([0-9]* | "*")
//   length  hh | h | l | ll | q | j | z | t | L
//   conversion d i u o x X c s p e E f F g G a A
// with these pairings: c, s and p without a length; e f g a (either case) with none, l
// (double), or L, q, ll (long double, as glibc reads all three); the integers with any
// length (L and q as ll). Everything else is handed over: positional arguments ('$'),
// %n, %m, wide characters and strings, the ' and I flags, any other length or
// conversion, a format ending inside a directive, a width or precision of more
// than max_literal_digits digits.
#ifndef NCV_PRINT_FORMAT_SCAN_H
#define NCV_PRINT_FORMAT_SCAN_H

#include "common/ncv.h"
#include "print/print_tables.h"

namespace ncv::print {

enum flag : uint8_t {
  left = 1,     // '-'
  plus = 2,     // '+'
  space = 4,    // ' '
  alt = 8,      // '#'
  zero = 16,    // '0'
};

// On an integer conversion without flags, width or precision, which the printer writes
// without a frame, `bare_wide` stands for one of the 64-bit lengths l ll q j z t L
// ("%lld", "%lu"); without a length ("%d", "%x") the print reads it itself.
enum class length : uint8_t { none, hh, h, l, ll, j, z, t, big_l, bare_wide };

// What a conversion reads from the arguments and how it prints, decided by the scanner
// so that the printer dispatches on it in one step. The kinds of the lean field reader's
// conversions have the numbers of their classes (lead, below), so that it takes the
// kind from the class without a switch; the floating kinds come last.
enum class kind : uint8_t { pointer, signed_integer, unsigned_integer, string, character, binary64, x87 };

// The class of a byte (print_byte_class, print/print_tables.h). After a '%': the lean
// road of the print that takes the directive, or the full reader below (`directive`
// and the classes from `character` on). In a directive's length and conversion place:
// what the byte is there. The generator checks this list against its own.
enum class lead : uint8_t {
  directive,
  signed_integer,
  unsigned_integer,
  string,
  percent,
  binary64,
  precision,
  wide_length,
  character,
  pointer,
  short_length,
  long_double_length
};

NCV_ALWAYS_INLINE lead class_of(char c) { return lead(print_byte_class[uint8_t(c)]); }

static_assert(uint8_t(kind::signed_integer) == uint8_t(lead::signed_integer) &&
                  uint8_t(kind::unsigned_integer) == uint8_t(lead::unsigned_integer) &&
                  uint8_t(kind::string) == uint8_t(lead::string) && uint8_t(kind::binary64) == uint8_t(lead::binary64),
              "the lean reader's kinds are its classes");
static_assert(kind::pointer < kind::binary64 && kind::character < kind::binary64 && kind::binary64 < kind::x87,
              "the floating kinds come last");

// The classes the lean field reader takes (d i, u o x X, s, e E f F g G a A), as bits.
inline constexpr uint32_t lean_classes = 1u << uint8_t(lead::signed_integer) | 1u << uint8_t(lead::unsigned_integer) |
                                         1u << uint8_t(lead::string) | 1u << uint8_t(lead::binary64);

// A width or precision read from the arguments, and an absent precision.
inline constexpr int32_t from_argument = -2;
inline constexpr int32_t absent = -1;

// One conversion.
struct directive {
  int32_t width;      // >= 0, or from_argument
  int32_t precision;  // >= 0, absent or from_argument
  uint8_t flags;
  length len;
  char conversion;
  kind what;
};

// A width or precision in the format of up to this many digits (below 10^7) is read
// natively; longer ones, up to INT_MAX and beyond it, are libc's to judge.
inline constexpr int max_literal_digits = 7;

NCV_ALWAYS_INLINE bool is_digit(char c) { return unsigned(c) - '0' < 10; }

// Reads [0-9]* at p into *value; false when more than max_literal_digits.
NCV_ALWAYS_INLINE bool read_number(const char*& p, int32_t* value) {
  int32_t v = 0;
  int n = 0;
  while (is_digit(*p)) {
    if (++n > max_literal_digits) return false;
    v = v * 10 + (*p++ - '0');
  }
  *value = v;
  return true;
}

// Parses the directive after a '%' at p (p points past it) into s; returns the
// byte after the conversion character, or nullptr when the native road does not take
// the directive. (The bare conversions and "%%" the print reads itself.)
inline const char* parse_directive(const char* p, directive* s) {
  uint8_t flags = 0;
  for (uint8_t bit; (bit = print_flag_bit[uint8_t(*p)]) != 0; ++p) flags |= bit;
  s->flags = flags;
  s->width = 0;
  if (*p == '*') {
    s->width = from_argument;
    ++p;
  } else if (!read_number(p, &s->width)) {
    return nullptr;
  }
  s->precision = absent;
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      s->precision = from_argument;
      ++p;
    } else if (!read_number(p, &s->precision)) {
      return nullptr;
    }
  }
  length len = length::none;
  switch (class_of(*p)) {
    case lead::short_length:
      ++p;
      len = length::h;
      if (*p == 'h') ++p, len = length::hh;
      break;
    case lead::wide_length:
      if (*p == 'l') {
        ++p;
        len = length::l;
        if (*p == 'l') ++p, len = length::ll;
      } else {
        len = *p == 'z' ? length::z : *p == 'j' ? length::j : length::t;
        ++p;
      }
      break;
    case lead::long_double_length:
      len = *p == 'L' ? length::big_l : length::ll;  // q is ll
      ++p;
      break;
    default:
      break;
  }
  s->len = len;
  char c = *p;
  s->conversion = c;
  bool bare = flags == 0 && s->width == 0 && s->precision == absent && len >= length::l;
  switch (class_of(c)) {
    case lead::signed_integer:
      s->what = kind::signed_integer;
      if (bare) s->len = length::bare_wide;
      return p + 1;
    case lead::unsigned_integer:
      s->what = kind::unsigned_integer;
      if (bare) s->len = length::bare_wide;
      return p + 1;
    case lead::string: s->what = kind::string; return len == length::none ? p + 1 : nullptr;
    case lead::character: s->what = kind::character; return len == length::none ? p + 1 : nullptr;
    case lead::pointer: s->what = kind::pointer; return len == length::none ? p + 1 : nullptr;
    case lead::binary64:
      // double with none or l; long double with L, q and ll, as glibc reads them
      if (len == length::none || len == length::l) {
        s->what = kind::binary64;
        return p + 1;
      }
      if (len == length::ll || len == length::big_l) {
        s->what = kind::x87;
        return p + 1;
      }
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace ncv::print

#endif
