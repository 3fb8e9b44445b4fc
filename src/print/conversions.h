/* SPDX-License-Identifier: MIT */
// The conversions of the native print, each as glibc's vsnprintf prints it, written
// into the sink field by field: left padding, prefix (sign, "0x"), zeros (precision or
// the '0' flag), the body, right padding. The bodies come from the library's own
// writers: the integer writers of decimal/ and radix/, the double formatters' rounding
// and layout steps, and for the precisions and types they do not cover natively the
// delegated and long double formatters, which print straight into the buffer.
//
// A conversion returns false when the call must be printed by libc after all, which
// the caller then does from a copy of the arguments taken before the first was read:
// a '#' flag on a conversion that only libc's print covers, an x87 pattern that is no
// canonical long double, or a failure of that print.
#ifndef NCV_PRINT_CONVERSIONS_H
#define NCV_PRINT_CONVERSIONS_H

#include "common/ieee_traits.h"
#include "common/rounding_direction.h"
#include "decimal/integer_format.h"
#include "float_format/double_format.h"
#include "float_format/long_double_format.h"
#include "print/format_scan.h"
#include "print/print_sink.h"
#include "radix/radix_traits.h"

namespace ncv::print {

// A directive with its width and precision resolved: width >= 0, precision >= 0
// or absent.
struct field {
  uint8_t flags;
  int32_t width;
  int32_t precision;
};


NCV_ALWAYS_INLINE void to_upper(char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (unsigned(p[i]) - 'a' < 26) p[i] = char(p[i] - 32);
}

// The frame of every field: prefix, zeros and a body of body_len bytes written by
// body(out), padded with spaces to the width (after the body with '-'), or with zeros
// after the prefix when zero_fill.
template <class Body>
NCV_ALWAYS_INLINE void padded(sink& out, const field& f, const char* prefix, size_t prefix_len, uint64_t zeros,
                              uint64_t body_len, bool zero_fill, Body body) {
  uint64_t total = prefix_len + zeros + body_len;
  uint64_t pad = uint64_t(f.width) > total ? uint64_t(f.width) - total : 0;
  if (!out.fits(total + pad)) return;
  bool left_justified = f.flags & left;
  if (!left_justified) {
    if (zero_fill)
      zeros += pad;
    else if (pad)
      out.repeat(' ', pad);
  }
  if (prefix_len) out.run(prefix, prefix_len);
  if (zeros) out.repeat('0', zeros);
  body(out);
  if (left_justified && pad) out.repeat(' ', pad);
}

// ---- Integers: d i u o x X, and p ----

// The eight hex digits of m, leading zeros included, the most significant one in the
// lowest byte: each nibble spread into a byte of its own by three shift-and-mask steps,
// the bytes reversed, then '0' added to each and the distance from '9' + 1 to 'a' (or
// 'A') to those of 10 and more, whose byte plus 6 has bit 4 set. No byte carries into
// the next: a nibble plus 6 is at most 21, its character at most 'f'.
NCV_ALWAYS_INLINE uint64_t hex_word(uint32_t m, bool upper) {
  uint64_t t = m;
  t = (t | t << 16) & 0x0000ffff0000ffffu;
  t = (t | t << 8) & 0x00ff00ff00ff00ffu;
  t = (t | t << 4) & 0x0f0f0f0f0f0f0f0fu;
  t = __builtin_bswap64(t);
  uint64_t letters = ((t + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
  return t + 0x3030303030303030u + letters * (upper ? 'A' - '9' - 1 : 'a' - '9' - 1);
}

// The first n (1 to 8) bytes of w, the lowest first, at p; p[n] may be written too.
NCV_ALWAYS_INLINE void put_word_bytes(char* p, uint64_t w, size_t n) {
  if (n >= 4) {
    uint32_t head = uint32_t(w), tail = uint32_t(w >> (8 * (n - 4)));
    __builtin_memcpy(p, &head, 4);
    __builtin_memcpy(p + n - 4, &tail, 4);
  } else {
    uint16_t head = uint16_t(w), tail = uint16_t(w >> 8);
    __builtin_memcpy(p, &head, 2);
    if (n == 3) __builtin_memcpy(p + 1, &tail, 2);
  }
}

// The last n (1 to 8) of m's eight hex digits, which hold all its nonzero ones.
NCV_ALWAYS_INLINE void put_hex_tail(sink& out, uint32_t m, size_t n, bool upper) {
  out.text(n, [&](char* p) NCV_LAMBDA_INLINE { put_word_bytes(p, hex_word(m, upper) >> (8 * (8 - n)), n); });
}

template <unsigned Radix, class U>
NCV_ALWAYS_INLINE void put_integer_digits(sink& out, U m, int32_t digits, bool upper) {
  if constexpr (Radix == 16 && sizeof(U) == 4) {
    put_hex_tail(out, m, size_t(digits), upper);
    return;
  }
  out.text(size_t(digits), [&](char* p) NCV_LAMBDA_INLINE {
    if constexpr (Radix == 10) {
      put_decimal(p, m, digits);
    } else {
      put_digits_back<Radix>(p + digits, m);
      if (upper) to_upper(p, size_t(digits));
    }
  });
}

// The magnitude m in the radix, after the prefix (a sign, "0x" or "0X"), with the
// precision's zeros; octal with '#' shows a leading zero.
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE void integer_field(sink& out, const field& f, U m, const char* prefix, size_t prefix_len,
                                     bool upper) {
  int32_t digits = digit_count<Radix>(m);
  uint64_t zeros = 0;
  if (f.precision >= 0) {
    if (f.precision == 0 && m == 0) digits = 0;
    if (f.precision > digits) zeros = uint64_t(f.precision - digits);
  }
  if (Radix == 8 && (f.flags & alt) && zeros == 0 && !(m == 0 && digits == 1)) zeros = 1;
  bool zero_fill = (f.flags & zero) && f.precision < 0;
  padded(out, f, prefix, prefix_len, zeros, uint64_t(digits), zero_fill, [&](sink& o) NCV_LAMBDA_INLINE {
    if (digits) put_integer_digits<Radix>(o, m, digits, upper);
  });
}

NCV_ALWAYS_INLINE size_t sign_prefix(char* prefix, bool negative, uint8_t flags) {
  prefix[0] = negative ? '-' : (flags & plus) ? '+' : ' ';
  return negative || (flags & (plus | space)) ? 1 : 0;
}

// d and i: the value sign-extended to U's width.
template <class U>
NCV_ALWAYS_INLINE void signed_conversion(sink& out, const field& f, U bits) {
  using S = std::make_signed_t<U>;
  bool negative = S(bits) < 0;
  U m = negative ? U(U(0) - bits) : bits;
  char prefix[1];
  size_t n = sign_prefix(prefix, negative, f.flags);
  integer_field<10>(out, f, m, prefix, n, false);
}

// x and X of a 32-bit value: the frame of integer_field, with the precision's and the
// '0' flag's zeros and the digits taken from one word of eight hex digits while they
// fit it ("%08x" is the word).
NCV_ALWAYS_INLINE void hex32_field(sink& out, const field& f, uint32_t m, bool upper) {
  int32_t digits = digit_count<16>(m);
  if (f.precision == 0 && m == 0) digits = 0;
  uint64_t shown = uint64_t(f.precision > digits ? f.precision : digits);  // zeros and digits
  size_t prefix_len = (f.flags & alt) && m != 0 ? 2 : 0;
  uint64_t total = prefix_len + shown;
  uint64_t pad = uint64_t(f.width) > total ? uint64_t(f.width) - total : 0;
  if (!out.fits(total + pad)) return;
  bool left_justified = f.flags & left;
  if (!left_justified && pad) {
    if ((f.flags & zero) && f.precision < 0)
      shown += pad;
    else
      out.repeat(' ', pad);
  }
  if (prefix_len) out.run(upper ? "0X" : "0x", 2);
  if (shown > 8) {
    out.repeat('0', shown - 8);
    shown = 8;
  }
  if (shown) put_hex_tail(out, m, size_t(shown), upper);
  if (left_justified && pad) out.repeat(' ', pad);
}

// u, o, x, X: the '+' and ' ' flags do nothing.
template <class U>
NCV_ALWAYS_INLINE void unsigned_conversion(sink& out, const field& f, U m, char conversion) {
  switch (conversion) {
    case 'u': integer_field<10>(out, f, m, nullptr, 0, false); return;
    case 'o': integer_field<8>(out, f, m, nullptr, 0, false); return;
    default: {
      bool upper = conversion == 'X';
      if constexpr (sizeof(U) == 4) {
        hex32_field(out, f, m, upper);
        return;
      }
      size_t n = (f.flags & alt) && m != 0 ? 2 : 0;
      integer_field<16>(out, f, m, upper ? "0X" : "0x", n, upper);
      return;
    }
  }
}

// The same conversions for a field without flags, width or precision: the sign and
// the digits, with none of the frame's padding arithmetic.
template <class U>
NCV_ALWAYS_INLINE void plain_signed(sink& out, U bits) {
  using S = std::make_signed_t<U>;
  bool negative = S(bits) < 0;
  U m = negative ? U(U(0) - bits) : bits;
  int32_t digits = digit_count<10>(m);
  size_t len = size_t(digits) + negative;
  if (!out.fits(len)) return;
  out.text(len, [&](char* p) NCV_LAMBDA_INLINE {
    p[0] = '-';
    put_decimal(p + negative, m, digits);
  });
}

template <unsigned Radix, class U>
NCV_ALWAYS_INLINE void plain_unsigned_in(sink& out, U m, bool upper) {
  int32_t digits = digit_count<Radix>(m);
  if (!out.fits(uint64_t(digits))) return;
  put_integer_digits<Radix>(out, m, digits, upper);
}

template <class U>
NCV_ALWAYS_INLINE void plain_unsigned(sink& out, U m, char conversion) {
  switch (conversion) {
    case 'u': plain_unsigned_in<10>(out, m, false); return;
    case 'o': plain_unsigned_in<8>(out, m, false); return;
    default: plain_unsigned_in<16>(out, m, conversion == 'X'); return;
  }
}

// ---- Strings, characters, pointers ----

// The bytes of s[0..len) padded with spaces (the '0' flag does nothing).
NCV_ALWAYS_INLINE void text_field(sink& out, const field& f, const char* s, size_t len) {
  field plain{f.flags, f.width, absent};
  padded(out, plain, nullptr, 0, 0, len, false, [&](sink& o) NCV_LAMBDA_INLINE { o.run(s, len); });
}

// At most max bytes of s, stopping at its zero byte; reads no byte after either.
NCV_ALWAYS_INLINE size_t bounded_length(const char* s, uint64_t max) {
  size_t n = 0;
  while (n < max && s[n] != '\0') ++n;
  return n;
}

// At most max bytes of s without padding, copied while counting: one pass.
NCV_ALWAYS_INLINE void unpadded_string(sink& out, const char* s, uint64_t max) {
  size_t r = out.room();
  size_t n = 0;
  if (r > 0) {
    char* p = out.at();
    uint64_t bound = max < r ? max : r;
    while (n < bound && s[n] != '\0') {
      p[n] = s[n];
      ++n;
    }
    if (n == bound && n < max) n += bounded_length(s + n, max - n);
  } else {
    n = bounded_length(s, max);
  }
  out.advance(n);
}

// The length of the string s: four bytes a step, each read only after the one before
// it was found to be no zero byte, so that nothing after the zero byte is read.
NCV_ALWAYS_INLINE size_t string_length(const char* s) {
  size_t n = 0;
  for (;; n += 4) {
    if (s[n] == '\0') return n;
    if (s[n + 1] == '\0') return n + 1;
    if (s[n + 2] == '\0') return n + 2;
    if (s[n + 3] == '\0') return n + 3;
  }
}

// glibc's text for a null string: "(null)", or nothing for a precision too short to
// show all of it.
NCV_ALWAYS_INLINE size_t null_string_length(int32_t precision) { return precision < 0 || precision >= 6 ? 6 : 0; }

// "%s": no width, no precision.
NCV_ALWAYS_INLINE void plain_string(sink& out, const char* s) {
  if (__builtin_expect(s == nullptr, 0)) {
    out.run("(null)", 6);
    return;
  }
  // its length, then the copy in pieces: half the instructions of a byte loop that
  // tests each byte and the room together
  out.run(s, string_length(s));
}

NCV_ALWAYS_INLINE void string_conversion(sink& out, const field& f, const char* s) {
  if (s == nullptr) {
    text_field(out, f, "(null)", null_string_length(f.precision));
    return;
  }
  uint64_t max = f.precision < 0 ? ~uint64_t(0) : uint64_t(f.precision);
  if (f.width == 0) {
    unpadded_string(out, s, max);
    return;
  }
  text_field(out, f, s, f.precision < 0 ? string_length(s) : bounded_length(s, max));
}

NCV_ALWAYS_INLINE void char_conversion(sink& out, const field& f, int c) {
  char byte = char(static_cast<unsigned char>(c));
  text_field(out, f, &byte, 1);
}

// A non-null pointer as "%#lx" with the sign flags; null as "(nil)", padded with
// spaces and deaf to the precision.
NCV_ALWAYS_INLINE void pointer_conversion(sink& out, const field& f, const void* v) {
  if (v == nullptr) {
    text_field(out, f, "(nil)", 5);
    return;
  }
  char prefix[3];
  size_t n = sign_prefix(prefix, false, f.flags);
  prefix[n] = '0';
  prefix[n + 1] = 'x';
  integer_field<16>(out, f, uint64_t(reinterpret_cast<uintptr_t>(v)), prefix, n + 2, false);
}

// ---- Floating-point conversions ----

NCV_ALWAYS_INLINE bool is_upper(char conversion) { return conversion <= 'Z'; }

// "inf" or "nan" (upper case for E F G A), after the sign, padded with spaces.
NCV_ALWAYS_INLINE void non_finite(sink& out, const field& f, bool negative, bool nan, bool upper) {
  char prefix[1];
  size_t n = sign_prefix(prefix, negative, f.flags);
  const char* word = nan ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  padded(out, f, prefix, n, 0, 3, false, [&](sink& o) NCV_LAMBDA_INLINE { o.run(word, 3); });
}

// The length of "e+XX" or "e+XXX" for a double's decimal exponent x.
NCV_ALWAYS_INLINE size_t exponent_length(int32_t x) { return x <= -100 || x >= 100 ? 5 : 4; }

// A native double body: its length and its layout.
struct native_text {
  size_t len;
  digit_chars d;
  int32_t x;      // the first digit's decimal exponent
  int32_t count;  // digits shown (general style), decimals (the others)
  uint8_t kind;   // which layout, per style
};

// Exponential layout of decimals digits after the first (with '#', the point even for
// none); zero as "0", the point, zeros and "e+00".
NCV_ALWAYS_INLINE void lay_exponential(char* p, const digit_chars& d, int32_t decimals, int32_t x, bool point,
                                       bool is_zero) {
  if (is_zero) {
    p[0] = '0';
    int32_t i = 1;
    if (point) p[i++] = '.';
    put_zeros(p + i, decimals);
    put_double_exponent(p + i + decimals, 0);
    return;
  }
  if (decimals > 0) {
    put_exponential<true>(p, d, decimals, x);
    return;
  }
  p[0] = char(d.w[0]);
  int32_t i = 1;
  if (point) p[i++] = '.';
  put_double_exponent(p + i, x);
}

// The fields the e, f and g conversions have in common: the sign, zeros after it for
// the '0' flag, a body of len bytes that layout(char* q) writes at q (and may store one
// byte after). A field without flags and width, the common one, is the sign and the
// body in one piece of text.
template <class Layout>
NCV_ALWAYS_INLINE void float_field(sink& out, const field& f, bool negative, uint64_t len, Layout layout) {
  if (f.flags == 0 && f.width == 0) {
    size_t n = negative;
    if (!out.fits(len + n)) return;
    out.text(len + n, [&](char* q) NCV_LAMBDA_INLINE {
      q[0] = '-';
      layout(q + n);
    });
    return;
  }
  char prefix[1];
  size_t n = sign_prefix(prefix, negative, f.flags);
  padded(out, f, prefix, n, 0, len, (f.flags & zero) != 0,
         [&](sink& o) NCV_LAMBDA_INLINE { o.text(size_t(len), layout); });
}

// "%e" of a finite double at p <= 17 decimals.
NCV_ALWAYS_INLINE void exponential_double(sink& out, const field& f, uint64_t magnitude, bool negative, int32_t p,
                                          bool upper) {
  bool point = p > 0 || (f.flags & alt);
  digit_chars d{};
  int32_t x = 0;
  if (magnitude != 0) {
    rounded_decimal r = significant_digits(magnitude, p + 1, negative);
    d = digits_of<18>(r.h, r.count);
    x = r.x;
  }
  size_t elen = exponent_length(x);
  size_t len = 1 + size_t(point) + size_t(p) + elen;
  float_field(out, f, negative, len, [&](char* q) NCV_LAMBDA_INLINE {
    lay_exponential(q, d, p, x, point, magnitude == 0);
    if (upper) q[len - elen] = 'E';
  });
}

// "%g" of a finite double at P <= 18 significant digits; with '#' the trailing zeros
// and the point stay.
NCV_ALWAYS_INLINE void general_double(sink& out, const field& f, uint64_t magnitude, bool negative, int32_t P,
                                      bool upper) {
  bool keep = f.flags & alt;
  if (magnitude == 0) {
    // "0", with '#' "0." and P - 1 zeros
    size_t len = keep ? size_t(P) + 1 : 1;
    float_field(out, f, negative, len, [&](char* q) NCV_LAMBDA_INLINE {
      q[0] = '0';
      if (keep) {
        q[1] = '.';
        put_zeros(q + 2, P - 1);
      }
    });
    return;
  }
  int32_t k;
  double hint;
  uint64_t significand = core::binary64_to_decimal(magnitude, &k, &hint);
  rounded_decimal r = round_to_digits(significand, k, hint, P, negative);
  digit_chars d = digits_of<18>(r.h, r.count);
  int32_t x = r.x;
  int32_t shown = keep ? P : significant_count(d);
  if (x < -4 || x >= P) {
    // glibc's '#': a value that the rounding carries from the plain layout into the
    // exponential one shows "1." and no zeros ("%#.2g" of 99.85 is "1.e+02")
    if (keep && k < P && x >= P) shown = 1;
    int32_t decimals = shown - 1;
    bool point = decimals > 0 || keep;
    size_t elen = exponent_length(x);
    size_t len = 1 + size_t(point) + size_t(decimals) + elen;
    float_field(out, f, negative, len, [&](char* q) NCV_LAMBDA_INLINE {
      lay_exponential(q, d, decimals, x, point, false);
      if (upper) q[len - elen] = 'E';
    });
    return;
  }
  size_t len;
  if (x >= 0) {
    int32_t after = shown - (x + 1);  // digits after the point
    len = size_t(x + 1) + (after > 0 || keep ? 1 + size_t(after > 0 ? after : 0) : 0);
  } else {
    len = size_t(1 - x + shown);  // "0.", -x - 1 zeros, the digits
  }
  float_field(out, f, negative, len, [&](char* q) NCV_LAMBDA_INLINE {
    if (x >= 0) {
      put_chars(q, d, 0, x + 1);
      if (len > size_t(x + 1)) {
        q[x + 1] = '.';
        put_chars(q + x + 2, d, x + 1, int32_t(len) - x - 2);
      }
    } else {
      store2(q, uint64_t('0') | uint64_t('.') << 8);
      put_zeros(q + 2, -x - 1);
      put_chars(q + 1 - x, d, 0, shown);
    }
  });
}

// "%f" of a finite double below fixed_limits[p], p <= 6: the fixed formatter's steps.
// The rounded value h in units of the last decimal (0 for zero and for a tiny magnitude
// that rounds to zero, 1 for one that rounds away from it) is laid out by
// put_fixed_units, as the double's fixed names lay theirs out. It writes the text and
// one byte more, the byte that float_field's layout may store; with '#' at p = 0 that
// byte becomes the point. In place of digits_of<18> and put_fixed for every value: "%.3f" 494 -> 448
// instructions a call, "%.2f" 472 -> 435 (callgrind, the bench's argument sets).
NCV_ALWAYS_INLINE void fixed_double(sink& out, const field& f, uint64_t magnitude, bool negative, int32_t p) {
  bool point = p > 0 || (f.flags & alt);
  uint64_t h = 0;
  int32_t x = 0;  // the exponent of the first integer digit, below 0 for none
  if (magnitude == 0) {
  } else if (magnitude < bit_cast<uint64_t>(double_family::fixed_tiny[p])) {
    h = round_in_current_direction(0, 0.25, negative) != 0;
  } else {
    int32_t k;
    double hint;
    uint64_t q = core::binary64_to_decimal(magnitude, &k, &hint);
    rounded_decimal r = round_to_digits<true>(q, k, hint, k + p + 1, negative);
    h = r.h;
    x = r.x;
  }
  int32_t whole = x > 0 ? x + 1 : 1;  // integer-part digits, "0" below 1
  size_t len = size_t(whole) + size_t(point) + size_t(p);
  float_field(out, f, negative, len, [&](char* q) NCV_LAMBDA_INLINE {
    int32_t l = put_fixed_units(q, h, x, p);
    if (point && p == 0) q[l] = '.';
  });
}

// ---- Hexadecimal floating point: a and A ----

// The parts of a finite value as "%a" shows them: the leading hex digit, the digits
// after it (fraction_digits of them, in the low 4 * fraction_digits bits of frac) and
// the binary exponent of the leading digit's unit.
struct hex_parts {
  uint64_t lead;
  uint64_t frac;
  int32_t fraction_digits;
  int32_t exponent;
};

// double: "1.hhh" for a normal value (13 digits), "0.hhh" at 2^-1022 for a subnormal,
// "0" at 2^0 for zero.
NCV_ALWAYS_INLINE hex_parts hex_parts_of(uint64_t magnitude) {
  uint32_t e = binary64_layout::field(magnitude);
  uint64_t frac = magnitude & binary64_layout::fraction_mask;
  if (e == 0) return {0, frac, 13, frac == 0 ? 0 : -1022};
  return {1, frac, 13, int32_t(e) - 1023};
}

// x87 extended, canonical: the leading digit holds the integer bit and the next three
// ("8p-3" for 1), 15 digits after it; an exponent field 0 stands for 2^-16382 as well.
NCV_ALWAYS_INLINE hex_parts hex_parts_of(x87_fields v) {
  unsigned e = v.sign_exponent & x87_max_field;
  uint64_t lead = v.significand >> 60, frac = v.significand & ((uint64_t(1) << 60) - 1);
  if (e == 0) return {lead, frac, 15, v.significand == 0 ? 0 : 1 - x87_bias - 3};
  return {lead, frac, 15, int32_t(e) - x87_bias - 3};
}

// Rounds to `keep` fraction digits in the caller's direction: the lead may carry
// (double: to 2; long double: past f, which becomes 1 with the exponent 4 higher).
NCV_ALWAYS_INLINE void round_hex(hex_parts& h, int32_t keep, bool negative, direction dir) {
  int32_t drop = 4 * (h.fraction_digits - keep);
  uint64_t whole = (h.lead << (4 * h.fraction_digits)) | h.frac;  // lead < 16: fits 64 bits
  uint64_t kept = whole >> drop;
  uint64_t rest = whole & ((uint64_t(1) << drop) - 1);
  uint64_t half = uint64_t(1) << (drop - 1);
  bool up = false;
  if (rest != 0) {
    switch (dir) {
      case to_nearest: up = rest > half || (rest == half && (kept & 1)); break;
      case upward: up = !negative; break;
      case downward: up = negative; break;
      default: break;
    }
  }
  kept += up;
  h.fraction_digits = keep;
  h.lead = kept >> (4 * keep);
  h.frac = kept & ((uint64_t(1) << (4 * keep)) - 1);
  if (h.lead == 16) {
    h.lead = 1;
    h.exponent += 4;
  }
}

// "p", the sign and the decimal exponent; returns the length.
NCV_ALWAYS_INLINE size_t put_binary_exponent(char* p, int32_t e) {
  p[0] = 'p';
  p[1] = e < 0 ? '-' : '+';
  uint32_t m = uint32_t(e < 0 ? -e : e);
  size_t n = m >= 10000 ? 5 : m >= 1000 ? 4 : m >= 100 ? 3 : m >= 10 ? 2 : 1;
  for (size_t i = n; i > 0; --i) {
    p[1 + i] = char('0' + m % 10);
    m /= 10;
  }
  return 2 + n;
}

template <class Value>
NCV_ALWAYS_INLINE void hex_float(sink& out, const field& f, Value v, bool negative, bool upper, direction dir) {
  hex_parts h = hex_parts_of(v);
  uint64_t extra = 0;  // zeros beyond the value's digits
  if (f.precision >= 0 && f.precision < h.fraction_digits) {
    round_hex(h, f.precision, negative, dir);
  } else if (f.precision >= 0) {
    extra = uint64_t(f.precision - h.fraction_digits);
  } else {
    // the digits up to the last nonzero one
    if (h.frac == 0) {
      h.fraction_digits = 0;
    } else {
      // the lowest set bit's index by BSR (63 - clz) of the bit alone: baseline x86-64
      int32_t trailing = (63 - __builtin_clzll(h.frac & (0 - h.frac))) / 4;
      h.frac >>= 4 * trailing;
      h.fraction_digits -= trailing;
    }
  }
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char prefix[3];
  size_t n = sign_prefix(prefix, negative, f.flags);
  prefix[n] = '0';
  prefix[n + 1] = upper ? 'X' : 'x';
  bool point = h.fraction_digits > 0 || extra > 0 || (f.flags & alt);
  size_t head = 1 + size_t(point) + size_t(h.fraction_digits);
  char exponent[8];
  size_t elen = put_binary_exponent(exponent, h.exponent);
  if (upper) exponent[0] = 'P';
  padded(out, f, prefix, n + 2, 0, head + extra + elen, (f.flags & zero) != 0, [&](sink& o) NCV_LAMBDA_INLINE {
    o.text(head, [&](char* q) NCV_LAMBDA_INLINE {
      q[0] = digits[h.lead];
      if (point) q[1] = '.';
      for (int32_t i = 0; i < h.fraction_digits; ++i)
        q[2 + i] = digits[(h.frac >> (4 * (h.fraction_digits - 1 - i))) & 15];
    });
    if (extra) o.repeat('0', extra);
    o.run(exponent, elen);
  });
}

// A precision from which libc's print may find the text too long for its int result
// (set_eoverflow): the call is libc's from the start, so that no errno of a native
// attempt remains (glibc itself does not always set one there).
inline constexpr int32_t long_precision = 1 << 30;

// ---- Floats that the wide and exact formatters print: long double and the double
// precisions beyond the native ones ----

// print(buf, cap) writes the value's text under snprintf's rule and returns its
// length. The value keeps its sign, whose side a directed rounding depends on: a
// negative value's text starts with the '-' that the field's prefix has written just
// before the body, so the text is printed from that byte on and the byte (the '-' or a
// zero of the '0' flag) is put back.
template <class Print>
NCV_ALWAYS_INLINE bool printed_float(sink& out, const field& f, bool negative, bool upper, Print print) {
  char prefix[1];
  size_t n = sign_prefix(prefix, negative, f.flags);
  int64_t len = 0;
  // the padding needs the length first, and so does a text that may cross INT_MAX
  if (uint64_t(f.width) > n || out.length() > uint64_t(INT_MAX / 2)) {
    len = print(nullptr, 0);
    if (len < 0) return false;
    len -= negative;
  }
  bool ok = true;
  padded(out, f, prefix, n, 0, uint64_t(len), (f.flags & zero) != 0, [&](sink& o) NCV_LAMBDA_INLINE {
    size_t r = o.room();
    int32_t written;
    if (!negative) {
      written = print(r ? o.at() : nullptr, r ? r + 1 : 0);
    } else if (o.length() <= o.limit()) {
      char* p = o.at() - 1;  // the byte before the body, written by the prefix
      char kept = *p;
      written = print(p, r + 2);
      *p = kept;
      written -= 1;
    } else {
      written = print(nullptr, 0) - 1;
    }
    if (written < 0) {
      ok = false;
      return;
    }
    if (upper && r) to_upper(o.at(), r < size_t(written) ? r : size_t(written));
    o.advance(uint64_t(written));
  });
  return ok;
}

NCV_ALWAYS_INLINE conversion style_of(char c) {
  c = char(c | 0x20);
  return c == 'e' ? conversion::exponential : c == 'f' ? conversion::fixed : conversion::general;
}

// The precisions beyond the native ones: a road of its own, out of the print's loop.
__attribute__((noinline)) inline field_end wide_double(char* buf, size_t limit, uint64_t pos, field f, bool negative,
                                                       bool upper, conversion style, int32_t precision, double value) {
  sink out = sink::resume(buf, limit, pos);
  bool ok = printed_float(out, f, negative, upper, [&](char* b, size_t n) NCV_LAMBDA_INLINE {
    return print_wide<discipline::terminated>(b, n, style, precision, value);
  });
  return {out.length(), ok};
}

NCV_ALWAYS_INLINE bool double_conversion(sink& out, const field& f, char c, double value, direction dir) {
  uint64_t bits = bit_cast<uint64_t>(value);
  uint64_t magnitude = bits & ~f64::sign_mask;
  bool negative = f64::negative(bits);
  bool upper = is_upper(c);
  if (__builtin_expect(magnitude >= f64::infinity, 0)) {
    non_finite(out, f, negative, magnitude > f64::infinity, upper);
    return true;
  }
  int32_t precision = f.precision;
  switch (c | 0x20) {
    case 'f': {
      int32_t p = precision < 0 ? 6 : precision;
      if (p <= fixed_native_max && magnitude < bit_cast<uint64_t>(double_family::fixed_limits[p])) {
        fixed_double(out, f, magnitude, negative, p);
        return true;
      }
      precision = p;
      break;
    }
    case 'e': {
      int32_t p = precision < 0 ? 6 : precision;
      if (p <= binary64_format::exponential_native_max) {
        exponential_double(out, f, magnitude, negative, p, upper);
        return true;
      }
      precision = p;
      break;
    }
    case 'g': {
      int32_t p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
      if (p <= binary64_format::general_native_max) {
        general_double(out, f, magnitude, negative, p, upper);
        return true;
      }
      precision = p;
      break;
    }
    default:
      hex_float(out, f, magnitude, negative, upper, dir);
      return true;
  }
  if ((f.flags & alt) || precision >= long_precision) return false;
  return out.take(
      wide_double(out.buffer(), out.limit(), out.length(), f, negative, upper, style_of(c), precision, value));
}

// Canonical x87 patterns only: zero and the subnormals with the integer bit clear,
// every other finite value, infinity and the NaNs with it set.
NCV_ALWAYS_INLINE bool canonical(x87_fields v) {
  unsigned e = v.sign_exponent & x87_max_field;
  return (e == 0) == ((v.significand & integer_bit) == 0);
}

// A long double's conversion; false: the call goes to libc.
NCV_ALWAYS_INLINE bool long_double_field(sink& out, field f, char c, long double value, direction dir) {
  x87_fields v = fields_of(value);
  if (!canonical(v)) return false;
  bool negative = (v.sign_exponent & 0x8000) != 0;
  bool upper = is_upper(c);
  if ((v.sign_exponent & x87_max_field) == x87_max_field) {
    non_finite(out, f, negative, (v.significand << 1) != 0, upper);
    return true;
  }
  if ((c | 0x20) == 'a') {
    hex_float(out, f, v, negative, upper, dir);
    return true;
  }
  int32_t precision = f.precision;
  if ((f.flags & alt) || precision >= long_precision) return false;
  conversion style = style_of(c);
  return printed_float(out, f, negative, upper, [&](char* b, size_t n) NCV_LAMBDA_INLINE {
    return format_long_double<discipline::terminated>(b, n, style, precision, value);
  });
}

// One copy, out of the print's loop: its own cost dwarfs a call's.
__attribute__((noinline)) inline field_end long_double_conversion(char* buf, size_t limit, uint64_t pos, field f,
                                                                  char c, long double value, direction dir) {
  sink out = sink::resume(buf, limit, pos);
  bool ok = long_double_field(out, f, c, value, dir);
  return {out.length(), ok};
}

}  // namespace ncv::print

#endif
