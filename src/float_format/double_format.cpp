// SPDX-License-Identifier: MIT
// The six double formatters: three styles under the two disciplines, and the list of
// the general style.
#include "common/list.h"
#include "float_format/double_format.h"

// Instantiates the formatter templates as exported functions with no logic of their own: arguments
// pass through unchanged, so the template resolves a negative precision and chooses between native
// digits and libc.
#define NCV_DEFINE_DOUBLE_FORMATTER(name, procedure, disc)                               \
  NCV_EXPORT int32_t name(char* buf, size_t cap, int32_t precision, double value) {      \
    return ncv::procedure<ncv::discipline::disc>(buf, cap, precision, value);            \
  }

NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str, format_double_general, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_e, format_double_exponential, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_f, format_double_fixed_split, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string, format_double_general, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_e, format_double_exponential, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_f, format_double_fixed_split, terminated)

namespace ncv {
namespace {

// "%.17g" in the list's wide road (common/list.h, join's Window): the text of one
// value written straight into the buffer, no capacity rule, no zero byte, with stores
// that may run past the text. The digits and layout are those of format_general_native
// at precision 17 (the same core, cut and rounding step, significant_digits), laid out
// from registers with the precision folded in:
//  1. r = significant_digits(magnitude, 17): 17 digits, or on a carry into an 18th,
//     10^17 with count 18, whose first 17 digits are those of 10^16 (put_general reads
//     only digits below f, the count up to the last nonzero digit, here 1).
//  2. The digits are h / 10 in the SSE2 lanes (sixteen_digit_bytes, as digits_of<18>
//     splits a count of 17) and the tail h mod 10; f is 17 for a nonzero tail, else one
//     past the last nonzero byte of the sixteen (the first digit is never 0).
//  3. The layout is put_general's at p = 17: exponential below 10^-4 and from 10^17,
//     else fixed; exactly its bytes at [0, L) (checked against __NCV_double_to_string in
//     every direction, at every capacity and cut, by tests/lists).
//  4. Bytes written from the value's start: at most 34 (a sign, then the fixed layout's
//     fraction word at 2 + x + [0, 16) for x <= 15), below general17_window; the
//     separator word from L <= 24 reaches 31.
// Zero, infinities and NaNs take format_general_native itself (a direct write: the
// window leaves it native_text_area bytes).
inline constexpr size_t general17_window = 40;
static_assert(general17_window >= 35 && general17_window >= native_text_area + 1);

NCV_ALWAYS_INLINE size_t put_general17_wide(char* out, double value) {
  const uint64_t bits = bit_cast<uint64_t>(value);
  const uint64_t magnitude = bits & ~f64::sign_mask;
  const bool negative = f64::negative(bits);
  if (__builtin_expect(magnitude - 1 >= f64::infinity - 1, 0))
    return size_t(format_general_native<binary64_format, discipline::terminated>(out, native_text_area, 17, value));
  const rounded_decimal r = significant_digits(magnitude, 17, negative);
  const uint64_t h = r.count == 18 ? ten_to(16) : r.h;  // step 1
  const int32_t x = r.x;
  const uint64_t rest = h / 10;
  const uint64_t high = rest / 100000000;
  const __m128i digits = sixteen_digit_bytes(uint32_t(high), uint32_t(rest - high * 100000000));
  const uint32_t tail = uint32_t(h - rest * 10);
  const unsigned nonzero = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128()))) & 0xffff;
  const int32_t f = tail != 0 ? 17 : 32 - __builtin_clz(nonzero);  // step 2
  const __m128i chars = _mm_or_si128(digits, _mm_set1_epi8('0'));
  const char tail_char = char('0' + tail);
  out[0] = '-';
  char* p = out + negative;
  int32_t len;
  if (x < -4 || x >= 17) {
    // d.ddd (f - 1 decimals; no point for f = 1), then the exponent
    p[0] = char(_mm_cvtsi128_si32(chars));
    store16(p + 2, _mm_srli_si128(chars, 1));
    p[17] = tail_char;
    p[1] = '.';
    const int32_t at = f > 1 ? f + 1 : 1;
    len = at + put_double_exponent(p + at, x);
  } else if (x >= 0) {
    // the integer digits 0 .. x, then with f > x + 1 the point and digits x + 1 .. f - 1
    store16(p, chars);
    p[16] = tail_char;
    len = x + 1;
    if (f > x + 1) {
      // 0 <= x <= 15: the 17 characters from digit x + 1 on, by a shift of the first
      // sixteen (two steps: x + 1 may be 16) and the tail above them
      unsigned __int128 s = uint64_t(_mm_cvtsi128_si64(chars)) |
                            (unsigned __int128)uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(chars, chars))) << 64;
      s = ((s >> 8) >> (8 * x)) | (unsigned __int128)(unsigned char)tail_char << (8 * (15 - x));
      p[x + 1] = '.';
      store8(p + x + 2, uint64_t(s));
      store8(p + x + 10, uint64_t(s >> 64));
      len = f + 1;
    }
  } else {
    // "0.", -x - 1 <= 3 zeros, the f digits
    const int32_t zeros = -x - 1;
    store2(p, uint64_t('0') | uint64_t('.') << 8);
    store4(p + 2, 0x30303030);
    store16(p + 2 + zeros, chars);
    p[2 + zeros + 16] = tail_char;
    len = 2 + zeros + f;
  }
  return size_t(negative) + size_t(len);
}

}  // namespace
}  // namespace ncv

// The list: the texts of __NCV_double_to_string joined by a separator (common/list.h).
// A native text is shorter than native_text_area; the precisions libc prints have no
// such bound. At the round-trip precision 17 the native road runs in the loop with the
// precision a constant: its cut divides by a constant and its layout's tests on the
// precision fold ("%.17g" of [0, 1): 326 -> 278 instructions a value, callgrind,
// bench/list_bench.cpp; a copy of the road for each precision would cost 8 KB each),
// and away from the buffer's end put_general17_wide writes each text and separator
// straight into it.
NCV_EXPORT size_t __NCV_double_list_to_string(char* buf, size_t cap, int32_t precision, const double* values,
                                              size_t count, const char* separator) {
  if (precision == 17) {
    auto put = [=](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
      return ncv::format_general_native<ncv::binary64_format, ncv::discipline::terminated>(out, room, 17, values[i]);
    };
    auto put_wide = [=](char* out, size_t i, uint64_t separator_word, size_t separator_len) NCV_LAMBDA_INLINE {
      char* p = out + ncv::put_general17_wide(out, values[i]);
      ncv::store8(p, separator_word);
      return p + separator_len;
    };
    return ncv::list::join<ncv::native_text_area, ncv::general17_window>(buf, cap, count, separator, put, put_wide);
  }
  auto put = [=](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
    return ncv::format_double_general<ncv::discipline::terminated>(out, room, precision, values[i]);
  };
  if (precision <= ncv::binary64_format::general_native_max)
    return ncv::list::join<ncv::native_text_area>(buf, cap, count, separator, put);
  return ncv::list::join(buf, cap, count, separator, put);
}
