// The four shortest formatters: double and float under the two disciplines. The text
// is the shortest decimal of src/shortest/shortest_core.h laid out as std::to_chars
// without format or precision lays it out: fixed or exponential, whichever is shorter
// (fixed on a tie); an integral value in the fixed layout is written exactly, every
// digit of the integer (not the shortest digits padded with zeros); "inf", "nan" with
// their signs; zero as "0" or "-0".
#include "float_format/binary_to_decimal.h"
#include "float_format/decimal_layout.h"
#include "numtext.h"
#include "shortest/shortest_core.h"

namespace ncv {
namespace shortest {

template <class Layout>
struct format_traits;
template <>
struct format_traits<binary64_layout> {
  static constexpr int max_digits = 18;  // digits_of's width; the core gives at most 17
  static constexpr bool wide_exponents = true;
};
template <>
struct format_traits<binary32_layout> {
  static constexpr int max_digits = 9;
  static constexpr bool wide_exponents = false;  // |exponent| at most 45
};

// The number of decimal digits of 1 <= n < 2^60: (bits * 1233) >> 12 = floor(bits *
// log10 2) for bits <= 60, one digit fewer than n has or the count itself.
NCV_ALWAYS_INLINE int32_t decimal_length(uint64_t n) {
  int32_t t = ((64 - __builtin_clzll(n)) * 1233) >> 12;
  return t + 1 - int32_t(n < double_family::tens[18 - t]);
}

// The integer c 2^q (no fraction: q < 0 only with q low zero bits in c), of `count`
// digits, at most 22 (the longest fixed text that is not longer than the exponential
// one): below 10^18 in one piece, else as floor(V / 10^9) and the last 9 digits, both
// in 64-bit divisions (V < 2^74).
NCV_ALWAYS_INLINE void put_integer(char* out, uint64_t c, int32_t q, int32_t count) {
  if (count <= 18) {
    uint64_t v = q >= 0 ? c << q : c >> -q;
    put_chars(out, digits_of<18>(v, count), 0, count);
    return;
  }
  unsigned __int128 v = (unsigned __int128)c << q;
  uint64_t a = uint64_t(v >> 32), b = uint32_t(v);
  uint64_t qa = a / 1000000000, m = (a - qa * 1000000000) << 32 | b;
  uint64_t qb = m / 1000000000, last = m - qb * 1000000000;
  uint64_t top = qa << 32 | qb;
  put_chars(out, digits_of<18>(top, count - 9), 0, count - 9);
  put_chars(out + count - 9, digits_of<18>(last, 9), 0, 9);
}

// The text of a positive finite nonzero value and its zero byte; returns its length.
template <class Layout>
NCV_ALWAYS_INLINE int32_t put_shortest(char* out, typename Layout::bits_type magnitude) {
  using F = format_traits<Layout>;
  decimal dec = to_decimal<Layout>(magnitude);
  int32_t count = decimal_length(dec.digits);
  digit_chars d = digits_of<F::max_digits>(dec.digits, count);
  int32_t n = significant_count(d);
  int32_t x = dec.exponent + count - 1;  // the exponent of the first digit
  int32_t exponential = n + int32_t(n > 1) + (x <= -100 || x >= 100 ? 5 : 4);
  if (x >= 0) {
    if (n > x + 1) {  // a point among the digits: never longer than the exponential text
      put_chars(out, d, 0, x + 1);
      out[x + 1] = '.';
      put_chars(out + x + 2, d, x + 1, n - x - 1);
      out[n + 1] = '\0';
      return n + 1;
    }
    if (x + 1 <= exponential) {
      uint32_t field = Layout::field(magnitude);
      uint64_t c = (magnitude & Layout::fraction_mask) | (field != 0 ? Layout::hidden_bit : 0);
      int32_t q = field != 0 ? int32_t(field) - Layout::bias - Layout::fraction_bits : Layout::min_binary_exponent;
      put_integer(out, c, q, x + 1);
      out[x + 1] = '\0';
      return x + 1;
    }
  } else if (n + 1 - x <= exponential) {
    store2(out, uint64_t('0') | uint64_t('.') << 8);
    put_zeros(out + 2, -x - 1);
    put_chars(out + 1 - x, d, 0, n);
    out[n + 1 - x] = '\0';
    return n + 1 - x;
  }
  return put_exponential<F::wide_exponents>(out, d, n - 1, x);
}

template <class Layout, discipline D>
NCV_ALWAYS_INLINE int32_t format_shortest(char* buf, size_t cap, typename Layout::bits_type bits) {
  using bits_type = typename Layout::bits_type;
  bool negative = Layout::negative(bits);
  bits_type magnitude = bits & ~Layout::sign_mask;
  return write_native<D>(buf, cap, [&](char* out) NCV_LAMBDA_INLINE {
    return with_sign(out, negative, [&](char* p) NCV_LAMBDA_INLINE -> int32_t {
      if (__builtin_expect(bits_type(magnitude - 1) < bits_type(Layout::infinity - 1), 1))
        return put_shortest<Layout>(p, magnitude);
      if (magnitude == 0) {
        store2(p, '0');  // "0" and the zero byte
        return 1;
      }
      return put_nan_or_inf(p, magnitude != Layout::infinity);
    });
  });
}

}  // namespace shortest
}  // namespace ncv

#define NCV_DEFINE_SHORTEST_FORMATTER(name, type, layout, disc)                                 \
  NCV_EXPORT int32_t name(char* buf, size_t cap, type value) {                                 \
    return ncv::shortest::format_shortest<ncv::layout, ncv::discipline::disc>(                 \
        buf, cap, ncv::bit_cast<ncv::layout::bits_type>(value));                               \
  }

NCV_DEFINE_SHORTEST_FORMATTER(__NCV_d_to_str_s, double, binary64_layout, copy)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_f_to_str_s, float, binary32_layout, copy)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_double_to_string_s, double, binary64_layout, terminated)
NCV_DEFINE_SHORTEST_FORMATTER(__NCV_float_to_string_s, float, binary32_layout, terminated)
