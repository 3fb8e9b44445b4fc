/* SPDX-License-Identifier: MIT */
// Laying out rounded decimal digits as printf's "%.*g", "%.*e" and "%.*f" do, under
// either output discipline. Shared by the double and float formatters.
//
// A layout routine writes the whole text and its zero byte at p with word stores and
// returns the text's length L. It writes exactly the bytes p[0..L] (stores may overlap,
// each byte finally holds its text byte) and never one beyond, so when the caller's
// capacity holds any native text the routine writes straight into the caller's buffer
// and the bytes after the run keep their contents. A shorter capacity gets the text
// laid out in a local area and copied byte by byte under the discipline.
#ifndef NCV_FLOAT_FORMAT_DECIMAL_LAYOUT_H
#define NCV_FLOAT_FORMAT_DECIMAL_LAYOUT_H

#include "common/digit_words.h"
#include "common/ncv.h"
#include "float_format/binary_to_decimal.h"

namespace ncv {

// The longest native text is 25 bytes ("-1.23456789012345678e-308"); with its zero byte
// it fits in this many, which is also the size of the local area for short capacities.
inline constexpr size_t native_text_area = 32;

NCV_ALWAYS_INLINE void store4(char* p, uint64_t w) {
  uint32_t v = uint32_t(w);
  __builtin_memcpy(p, &v, 4);
}
NCV_ALWAYS_INLINE void store2(char* p, uint64_t w) {
  uint16_t v = uint16_t(w);
  __builtin_memcpy(p, &v, 2);
}

// The 2 digits of n < 100, the same way.
NCV_ALWAYS_INLINE uint64_t two_digits(uint32_t n) {
  uint32_t tens = (n * 103) >> 10;
  return tens | uint64_t(n - 10 * tens) << 8;
}

// The digits of a decimal significand as characters, c[i] in byte i % 8 of w[i / 8];
// `raw` holds the same digits as byte values 0 to 9 followed by zero bytes, for
// counting trailing zeros. Only c[0 .. count) are meaningful; w[3] is 0.
struct digit_chars {
  uint64_t w[4];
  uint64_t raw[3];
};

// The count digits of h, 1 <= count <= MaxCount <= 18 and 10^(count-1) <= h < 10^count
// (h = 0 with count 1 gives "0"), in 8-digit pieces. The counts of the double general
// and exponential styles' usual precisions (17, 18) and the float's 9 split from the
// left at a fixed place and need no shifts; the others split from the right, each
// piece shifted so that the leading digits start at c[0].
template <int MaxCount>
NCV_ALWAYS_INLINE digit_chars digits_of(uint64_t h, int32_t count) {
  static_assert(MaxCount == 9 || MaxCount == 18);
  digit_chars d;
  d.raw[1] = 0;
  d.raw[2] = 0;
  if (count <= 8) {
    d.raw[0] = eight_digits(uint32_t(h)) >> (8 * (8 - count));
  } else if (count == 9) {
    uint64_t high = h / 10;
    d.raw[0] = eight_digits(uint32_t(high));
    d.raw[1] = h - high * 10;
  } else if (MaxCount == 9) {
    __builtin_unreachable();
  } else if (count == 17 || count == 18) {
    // the digits after the first 16; two constant divisions, where one by the
    // selected divisor is a division instruction ("%.17g": 25 to 40 cycles a value)
    uint64_t low = count == 17 ? 10 : 100;
    uint64_t rest = count == 17 ? h / 10 : h / 100;
    uint64_t high = rest / 100000000;
    sixteen both = sixteen_digits(uint32_t(high), uint32_t(rest - high * 100000000));
    d.raw[0] = both.lo;
    d.raw[1] = both.hi;
    uint32_t tail = uint32_t(h - rest * low);
    d.raw[2] = count == 17 ? tail : two_digits(tail);
  } else {
    uint64_t high = h / 100000000;
    sixteen both = sixteen_digits(uint32_t(high), uint32_t(h - high * 100000000));
    uint64_t low = both.hi;
    int32_t lead = 8 * (count - 8);  // bits of the leading piece's digits, 8 to 64
    d.raw[0] = both.lo >> (64 - lead) | (low << (lead - 1)) << 1;
    d.raw[1] = low >> (64 - lead);
  }
  d.w[0] = d.raw[0] | ascii_zeros;
  d.w[1] = d.raw[1] | ascii_zeros;
  d.w[2] = d.raw[2] | ascii_zeros;
  d.w[3] = 0;
  return d;
}

// The number of digits up to the last nonzero one (at least 1: the first digit is
// never 0, except in the text of 0, which has none here).
NCV_ALWAYS_INLINE int32_t significant_count(const digit_chars& d) {
  if (d.raw[2]) return 16 + (71 - __builtin_clzll(d.raw[2])) / 8;
  if (d.raw[1]) return 8 + (71 - __builtin_clzll(d.raw[1])) / 8;
  return (71 - __builtin_clzll(d.raw[0])) / 8;
}

// The 8 characters from c[off] on, 0 <= off < 24 (bytes past the digits are 0).
NCV_ALWAYS_INLINE uint64_t chars_at(const digit_chars& d, int32_t off) {
  int32_t i = off >> 3, s = (off & 7) * 8;
  return (d.w[i] >> s) | ((d.w[i + 1] << 1) << (63 - s));
}

// c[off .. off + n) to p[0 .. n), n <= 24, exactly those bytes: two overlapping stores
// of the size class of n.
NCV_ALWAYS_INLINE void put_chars(char* p, const digit_chars& d, int32_t off, int32_t n) {
  if (n >= 8) {
    store8(p, chars_at(d, off));
    if (n > 16) store8(p + 8, chars_at(d, off + 8));
    store8(p + n - 8, chars_at(d, off + n - 8));
  } else if (n >= 4) {
    store4(p, chars_at(d, off));
    store4(p + n - 4, chars_at(d, off + n - 4));
  } else if (n >= 2) {
    store2(p, chars_at(d, off));
    store2(p + n - 2, chars_at(d, off + n - 2));
  } else if (n == 1) {
    *p = char(chars_at(d, off));
  }
}

// n zeros, n <= 24, exactly those bytes.
NCV_ALWAYS_INLINE void put_zeros(char* p, int32_t n) {
  if (n >= 8) {
    store8(p, ascii_zeros);
    if (n > 16) store8(p + 8, ascii_zeros);
    store8(p + n - 8, ascii_zeros);
  } else if (n >= 4) {
    store4(p, ascii_zeros);
    store4(p + n - 4, ascii_zeros);
  } else if (n >= 2) {
    store2(p, ascii_zeros);
    store2(p + n - 2, ascii_zeros);
  } else if (n == 1) {
    *p = '0';
  }
}

// floor(m * 41 / 2^12) = floor(m / 100) for m < 1000 (checked for every m by test).
NCV_ALWAYS_INLINE uint32_t hundreds_below_1000(uint32_t m) { return (m * 41) >> 12; }

// "e", the exponent's sign, |x| in two digits (three from 100 on, |x| <= 999) and the
// zero byte; returns the text bytes, 4 or 5. Two stores, no branch on |x|. Wide false:
// |x| < 100 (every float).
template <bool Wide = true>
NCV_ALWAYS_INLINE int32_t put_exponent(char* p, int32_t x) {
  uint32_t magnitude = uint32_t(x < 0 ? -x : x);
  uint32_t hundreds = hundreds_below_1000(magnitude);
  uint64_t tens_units = two_digits(magnitude - 100 * hundreds);
  int32_t three = Wide && magnitude >= 100;
  // "HTU", shifted to "TU" below 100, then zero bytes: a shift, not a branch, which the
  // random exponents of the "%.17g" set would mispredict half the time
  uint64_t htu = (hundreds | 0x30) | (tens_units | 0x3030) << 8;
  uint64_t digits = htu >> (8 * (1 - three));
  uint64_t w = uint64_t('e') | uint64_t(x < 0 ? '-' : '+') << 8 | digits << 16;
  int32_t len = 4 + three;
  store4(p, w);
  store2(p + len - 1, w >> (8 * (len - 1)));
  return len;
}

// The same for a double's decimal exponent, -324 <= x <= 308, from its row of
// exponent_texts: a load in place of the arithmetic above, 23 to 56 instructions fewer
// per double call (callgrind).
NCV_ALWAYS_INLINE int32_t put_double_exponent(char* p, int32_t x) {
  uint64_t w = double_family::exponent_texts[x + 324];
  int32_t len = int32_t(w >> 56);
  store4(p, w);
  store2(p + len - 1, w >> (8 * (len - 1)));
  return len;
}

// The exponent of a text, a double's or a float's, from the double's table: a float's
// |x| <= 45 lies in it, and the row of every |x| < 100 holds the bytes of
// put_exponent<false> (checked for each by test): a load in place of some 20
// instructions of arithmetic per float call (callgrind).
template <bool Wide>
NCV_ALWAYS_INLINE int32_t put_text_exponent(char* p, int32_t x) {
  return put_double_exponent(p, x);
}

// Exponential layout: the first digit, with decimals > 0 the point and c[1 .. decimals],
// then the exponent x. The decimals go in whole 8-byte stores where the bytes a store
// writes past them (at most 5) lie in the exponent's text and its zero byte, at least
// 5 bytes, which are written after them (3 to 8 decimals: one store, 11 to 16: two): in
// place of put_chars' pieces (6 decimals: 10 instructions fewer, callgrind).
template <bool Wide>
NCV_ALWAYS_INLINE int32_t put_exponential(char* p, const digit_chars& d, int32_t decimals, int32_t x) {
  p[0] = char(d.w[0]);
  if (decimals == 0) return 1 + put_text_exponent<Wide>(p + 1, x);
  p[1] = '.';
  if (decimals >= 3 && decimals <= 8) {
    store8(p + 2, chars_at(d, 1));
  } else if (decimals >= 11 && decimals <= 16) {
    store8(p + 2, chars_at(d, 1));
    store8(p + 10, chars_at(d, 9));
  } else {
    put_chars(p + 2, d, 1, decimals);
  }
  return 2 + decimals + put_text_exponent<Wide>(p + 2 + decimals, x);
}

// General layout of p >= 1 significant digits (the digits after c[p - 1] are 0), the
// first standing for 10^x: trailing zeros dropped, exponential when x < -4 or x >= p.
template <bool Wide>
NCV_ALWAYS_INLINE int32_t put_general(char* out, const digit_chars& d, int32_t p, int32_t x) {
  int32_t f = significant_count(d);
  if (x < -4 || x >= p) return put_exponential<Wide>(out, d, f - 1, x);
  int32_t len;
  if (x >= 0) {
    put_chars(out, d, 0, x + 1);
    len = x + 1;
    if (f > x + 1) {
      out[x + 1] = '.';
      put_chars(out + x + 2, d, x + 1, f - x - 1);
      len = f + 1;
    }
  } else {
    store2(out, uint64_t('0') | uint64_t('.') << 8);
    put_zeros(out + 2, -x - 1);
    put_chars(out + 1 - x, d, 0, f);
    len = 1 - x + f;
  }
  out[len] = '\0';
  return len;
}

// Fixed layout with p decimals of digits whose first stands for 10^x; c[0 .. x + p] are
// read. A value that rounded to zero comes with x < -p: only zeros follow the point.
NCV_ALWAYS_INLINE int32_t put_fixed(char* out, const digit_chars& d, int32_t x, int32_t p) {
  int32_t len;
  if (x >= 0) {
    put_chars(out, d, 0, x + 1);
    len = x + 1;
    if (p > 0) {
      out[x + 1] = '.';
      put_chars(out + x + 2, d, x + 1, p);
      len = x + 2 + p;
    }
  } else if (p == 0) {
    out[0] = '0';
    len = 1;
  } else {
    store2(out, uint64_t('0') | uint64_t('.') << 8);
    int32_t zeros = -x - 1 < p ? -x - 1 : p;
    put_zeros(out + 2, zeros);
    if (x + p >= 0) put_chars(out + 2 + zeros, d, 0, x + p + 1);
    len = 2 + p;
  }
  out[len] = '\0';
  return len;
}

// "0", then with p > 0 the point and p zeros, and the zero byte: zero in the fixed
// style, and the fixed text of a value that rounds to zero.
NCV_ALWAYS_INLINE int32_t put_fixed_zero(char* out, int32_t p) {
  out[0] = '0';
  if (p == 0) {
    out[1] = '\0';
    return 1;
  }
  out[1] = '.';
  put_zeros(out + 2, p);
  out[2 + p] = '\0';
  return 2 + p;
}

NCV_ALWAYS_INLINE int32_t put_nan_or_inf(char* out, bool nan) {
  store4(out, nan ? 0x006e616e : 0x00666e69);  // "nan", "inf" and the zero byte
  return 3;
}

// The sign for a set sign bit, then the text of the magnitude by layout(p); returns L.
template <class Layout>
NCV_ALWAYS_INLINE int32_t with_sign(char* out, bool negative, Layout layout) {
  out[0] = '-';
  return int32_t(negative) + layout(out + negative);
}

// The first n bytes of a text laid out in a local area, under discipline D, n the bytes
// the discipline writes of the text and its zero byte. Byte by byte: capacities below
// the area are rare, and the loop must not become a call to memcpy.
template <discipline D>
NCV_ALWAYS_INLINE void copy_short(char* buf, size_t cap, const char* text, int32_t len) {
  writer<D> w(buf, cap);
  w.put_run(text, size_t(len));
  w.finish();
}

// Lays a native text out through layout(char* p) -> L, which writes the text and its
// zero byte at p; into the caller's buffer directly when it holds any native text.
template <discipline D, class Layout>
NCV_ALWAYS_INLINE int32_t write_native(char* buf, size_t cap, Layout layout) {
  char area[native_text_area];
  bool direct = __builtin_expect(cap >= native_text_area, 1);
  int32_t len = layout(direct ? buf : area);
  if (!direct) copy_short<D>(buf, cap, area, len);
  return len;
}

constexpr uint64_t ten_to(int e) { return e == 0 ? 1 : 10 * ten_to(e - 1); }

// q / 10^(Digits-n) for 0 <= n <= Digits <= 18. Every case divides by a constant,
// which compiles to a multiplication by its reciprocal; a division instruction with
// the divisor read from a table takes 25 to 40 cycles, a fifth of a conversion.
template <int Digits, class U>
NCV_ALWAYS_INLINE U drop_digits(U q, int32_t n) {
  static_assert(Digits <= 18);
  switch (Digits - n) {
    case 18: return U(q / ten_to(18));
    case 17: return U(q / ten_to(17));
    case 16: return U(q / ten_to(16));
    case 15: return U(q / ten_to(15));
    case 14: return U(q / ten_to(14));
    case 13: return U(q / ten_to(13));
    case 12: return U(q / ten_to(12));
    case 11: return U(q / ten_to(11));
    case 10: return U(q / ten_to(10));
    case 9: return U(q / ten_to(9));
    case 8: return U(q / ten_to(8));
    case 7: return U(q / ten_to(7));
    case 6: return U(q / ten_to(6));
    case 5: return U(q / ten_to(5));
    case 4: return U(q / ten_to(4));
    case 3: return U(q / ten_to(3));
    case 2: return U(q / ten_to(2));
    case 1: return U(q / ten_to(1));
    default: return q;
  }
}

}  // namespace ncv

#endif
