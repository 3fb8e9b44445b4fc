// Laying out rounded decimal digits as printf's "%.*g", "%.*e" and "%.*f" do, under
// either output discipline. Shared by the double and float formatters: the digits come
// in as characters, most significant first, with the decimal exponent of the first.
#ifndef NCV_FLOAT_FORMAT_DECIMAL_LAYOUT_H
#define NCV_FLOAT_FORMAT_DECIMAL_LAYOUT_H

#include "common/ncv.h"
#include "float_format/binary_to_decimal.h"

namespace ncv {

// Writes through a writer of discipline D and counts the full text, so that the
// result is L whatever reached the buffer. Counts are never negative.
template <discipline D>
class text_sink {
 public:
  NCV_ALWAYS_INLINE text_sink(char* buf, size_t cap) : w_(buf, cap) {}

  NCV_ALWAYS_INLINE void put(char c) {
    w_.put(c);
    ++length_;
  }
  NCV_ALWAYS_INLINE void put_run(const char* s, int32_t n) {
    w_.put_run(s, size_t(n));
    length_ += n;
  }
  NCV_ALWAYS_INLINE void put_repeat(char c, int32_t n) {
    w_.put_repeat(c, size_t(n));
    length_ += n;
  }
  // The zero byte as the discipline says; returns L.
  NCV_ALWAYS_INLINE int32_t finish() {
    w_.finish();
    return length_;
  }

 private:
  writer<D> w_;
  int32_t length_ = 0;
};

// The three digit characters of n, 0 <= n <= 999, with leading zeros.
NCV_ALWAYS_INLINE void three_digits(char* out, uint32_t n) {
  uint32_t packed = __binary_to_string_htu_tbl[n];
  out[0] = char('0' + (packed >> 8));
  out[1] = char('0' + (packed >> 4 & 15));
  out[2] = char('0' + (packed & 15));
}

// The Count digits of v < 10^Count (Count a multiple of 3), leading zeros included.
template <int Count>
NCV_ALWAYS_INLINE void decimal_digits(char* out, uint64_t v) {
  static_assert(Count % 3 == 0);
  for (int i = Count - 3; i >= 0; i -= 3) {
    three_digits(out + i, uint32_t(v % 1000));
    v /= 1000;
  }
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

// The sign of a set sign bit; returns the magnitude's pattern.
template <discipline D, class Bits>
NCV_ALWAYS_INLINE Bits put_sign(text_sink<D>& out, Bits bits) {
  constexpr Bits sign = Bits(1) << (8 * sizeof(Bits) - 1);
  if (bits & sign) out.put('-');
  return bits & ~sign;
}

template <discipline D>
NCV_ALWAYS_INLINE void put_nan_or_inf(text_sink<D>& out, bool nan) {
  out.put_run(nan ? "nan" : "inf", 3);
}

// "0", then with p > 0 the point and p zeros: zero in the exponential and fixed styles.
template <discipline D>
NCV_ALWAYS_INLINE void put_zero_digits(text_sink<D>& out, int32_t p) {
  out.put('0');
  if (p > 0) {
    out.put('.');
    out.put_repeat('0', p);
  }
}

// "e", the exponent's sign and |x| in two digits, three from 100 on (|x| <= 999).
template <discipline D>
NCV_ALWAYS_INLINE void put_exponent(text_sink<D>& out, int32_t x) {
  out.put('e');
  out.put(x < 0 ? '-' : '+');
  uint32_t magnitude = uint32_t(x < 0 ? -x : x);
  char d[3];
  three_digits(d, magnitude);
  if (magnitude >= 100)
    out.put_run(d, 3);
  else
    out.put_run(d + 1, 2);
}

// Exponential layout of `count` >= 1 digits, the first standing for 10^x: the point
// only when more than one digit is shown.
template <discipline D>
NCV_ALWAYS_INLINE void put_exponential(text_sink<D>& out, const char* digits, int32_t count, int32_t x) {
  out.put(digits[0]);
  if (count > 1) {
    out.put('.');
    out.put_run(digits + 1, count - 1);
  }
  put_exponent(out, x);
}

// General layout of p >= 1 significant digits (digits[0..p) are read), the first
// standing for 10^x: trailing zeros dropped, exponential when x < -4 or x >= p.
template <discipline D>
NCV_ALWAYS_INLINE void put_general(text_sink<D>& out, const char* digits, int32_t p, int32_t x) {
  int32_t f = p;
  while (f > 1 && digits[f - 1] == '0') --f;
  if (x < -4 || x >= p) {
    put_exponential(out, digits, f, x);
  } else if (x >= 0) {
    out.put_run(digits, x + 1);
    if (f > x + 1) {
      out.put('.');
      out.put_run(digits + x + 1, f - x - 1);
    }
  } else {
    out.put('0');
    out.put('.');
    out.put_repeat('0', -x - 1);
    out.put_run(digits, f);
  }
}

// Fixed layout with p decimals of digits whose first stands for 10^x; the x + p + 1
// digits from 10^max(x, 0) down to 10^-p are read. A value that rounded to zero is
// passed with x < -p: only zeros follow the point then.
template <discipline D>
NCV_ALWAYS_INLINE void put_fixed(text_sink<D>& out, const char* digits, int32_t x, int32_t p) {
  if (x >= 0) {
    out.put_run(digits, x + 1);
    if (p > 0) {
      out.put('.');
      out.put_run(digits + x + 1, p);
    }
    return;
  }
  out.put('0');
  if (p == 0) return;
  out.put('.');
  int32_t zeros = -x - 1 < p ? -x - 1 : p;
  out.put_repeat('0', zeros);
  if (x + p >= 0) out.put_run(digits, x + p + 1);
}

}  // namespace ncv

#endif
