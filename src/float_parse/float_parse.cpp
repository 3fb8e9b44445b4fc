// SPDX-License-Identifier: MIT
// Decimal text to float, double and long double: one reader for each input form,
// instantiated per format.
#include "float_parse/decimal_scaling.h"
#include "float_parse/decimal_text.h"
#include "numtext.h"

namespace ncv {
namespace {

// A combined exponent outside the format's table is a range error, decided without
// scaling: zero below, infinity above.
template <class Format>
__attribute__((noinline, cold)) typename Format::value out_of_table(int neg, int64_t a) {
  set_erange();
  return a < 0 ? Format::zero(neg) : Format::infinity(neg);
}

template <class Format>
NCV_ALWAYS_INLINE typename Format::value scale_in_table(int neg, typename Format::digits v, int64_t a) {
  if (__builtin_expect(a < Format::table_min || a > Format::table_max, 0)) return out_of_table<Format>(neg, a);
  return Format::scale(neg, v, int(a));
}

// 9 significant digits, the exact 32 x 32-bit product, 24-bit rounding.
struct float_parse_format {
  using value = float;
  using digits = uint32_t;
  static constexpr int head_digits = 9, tail_digits = 0;

  static value zero(int neg) { return bit_cast<float>(uint32_t(neg) << 31); }
  static value infinity(int neg) { return bit_cast<float>(uint32_t(neg) << 31 | 0x7F800000u); }
  static value nan(uint64_t payload) { return bit_cast<float>(0x7FC00000u | uint32_t(payload & 0x3FFFFF)); }

  static constexpr int table_min = float_table_min, table_max = float_table_max;
  static value scale(int neg, digits v, int a) {
    int64_t x;
    if (exact_integer(v, a, exact_max, x)) return value(neg ? -x : x);
    return scale_to_float(neg, v, a);
  }
  // Entries 10^0 to 10^13 are exact: the product is then the exact value v x 10^a, and
  // the final rounding of an exact value below 2^63 is the processor's conversion of
  // the integer, in the same direction and with the same inexact flag.
  static constexpr int exact_max = 13;
  static value convert(int neg, const significand<float_parse_format>& sig, int64_t a) {
    return scale_in_table<float_parse_format>(neg, sig.v, a);
  }
};

// 19 significant digits, the approximate 64 x 64-bit product, 53-bit rounding.
struct double_parse_format {
  using value = double;
  using digits = uint64_t;
  static constexpr int head_digits = 19, tail_digits = 0;

  static value zero(int neg) { return bit_cast<double>(uint64_t(neg) << 63); }
  static value infinity(int neg) { return bit_cast<double>(uint64_t(neg) << 63 | 0x7FF0000000000000); }
  static value nan(uint64_t payload) {
    return bit_cast<double>(0x7FF8000000000000 | (payload & 0x7FFFFFFFFFFFF));
  }

  static constexpr int table_min = double_table_min, table_max = double_table_max;
  static value scale(int neg, digits v, int a) {
    int64_t x;
    if (exact_integer(v, a, exact_max, x)) return value(neg ? -x : x);
    return scale_to_double(neg, v, a);
  }
  // Entries 10^0 to 10^13 have a zero low half (5^a < 2^32), so the high word leaves
  // nothing out and is the exact upper half of the product. For v x 10^a < 2^63 the
  // product's significant bits then all lie in the high word (the low word is zero,
  // also after the normalising shift), and the final rounding of that exact value is
  // the processor's conversion of the integer, in the same direction and with the same
  // inexact flag.
  static constexpr int exact_max = 13;
  static value convert(int neg, const significand<double_parse_format>& sig, int64_t a) {
    return scale_in_table<double_parse_format>(neg, sig.v, a);
  }
};

// A head and a tail of 19 digits each, converted on their own and added by the x87
// unit in the current direction.
struct long_double_parse_format {
  using value = long double;
  using digits = uint64_t;
  static constexpr int head_digits = 19, tail_digits = 19;

  static value zero(int neg) { return make_x87(unsigned(neg) << 15, 0); }
  static value infinity(int neg) { return make_x87(unsigned(neg) << 15 | 0x7FFF, integer_bit); }
  // The payload is ORed in whole: its low 62 bits show, the top two are always set.
  static value nan(uint64_t payload) { return make_x87(0x7FFF, 0xC000000000000000 | payload); }

  // Exponents beyond the int range are as far outside the table as the nearest int.
  static int clamp(int64_t a) { return a < INT32_MIN ? INT32_MIN : a > INT32_MAX ? INT32_MAX : int(a); }

  // Entries 10^0 to 10^41 are exact. For a head alone with v x 10^a < 2^63 the 128-bit
  // product holds that value exactly in its high word (the dropped 32 bits and the low
  // word are zero), the final addition adds zero, and the result is the integer itself,
  // as the x87 unit loads it: exactly, with no flag.
  static constexpr int exact_max = 18;

  static value convert(int neg, const significand<long_double_parse_format>& sig, int64_t a) {
    int64_t exact;
    if (sig.w == 0 && a >= 0 && exact_integer(sig.v, int(a), exact_max, exact)) return value(neg ? -exact : exact);
    long double x = decimal_to_x87(neg, sig.v, clamp(a));
    if (sig.w != 0) x = opaque(x) + opaque(decimal_to_x87(neg, sig.w, clamp(a - sig.tail_count())));
    // Non-zero digits that end as zero or infinity are a range error, as for float and
    // double. Taken on the sum: a tail may underflow beside a normal head.
    if (x == 0 || __builtin_fabsl(x) == __builtin_huge_vall()) set_erange();
    return x;
  }
};

}  // namespace
}  // namespace ncv

NCV_EXPORT float __NCV_str_to_f(const char* digits, int32_t count, int32_t exponent, char** end) {
  return ncv::parse_digit_run<ncv::float_parse_format>(digits, count, exponent, end);
}

NCV_EXPORT double __NCV_str_to_d(const char* digits, int32_t count, int32_t exponent, char** end) {
  return ncv::parse_digit_run<ncv::double_parse_format>(digits, count, exponent, end);
}

NCV_EXPORT long double __NCV_str_to_ld(const char* digits, int32_t count, int32_t exponent, char** end) {
  return ncv::parse_digit_run<ncv::long_double_parse_format>(digits, count, exponent, end);
}

NCV_EXPORT float __NCV_string_to_float(const char* text, char** end) {
  return ncv::parse_text<ncv::float_parse_format>(text, end);
}

NCV_EXPORT double __NCV_string_to_double(const char* text, char** end) {
  return ncv::parse_text<ncv::double_parse_format>(text, end);
}

NCV_EXPORT long double __NCV_string_to_long_double(const char* text, char** end) {
  return ncv::parse_text<ncv::long_double_parse_format>(text, end);
}
