// SSE4.2 decimal parsing. White space, sign and leading zeros are taken as by the
// portable parser; then up to sixteen significant digits are copied into a window and
// converted at once by two multiply-add steps, one multiply and one horizontal add.
// A 64-bit number of seventeen to twenty digits takes a second window for its tail.
// Only this file is compiled for SSE4.2, and only through per-function target
// attributes, so the rest of the library runs on every x86-64.
#include <immintrin.h>

#include "decimal/decimal_parse_tables.h"
#include "decimal/integer_parse.h"
#include "dispatch/dispatched.h"
#include "numtext.h"

#define NCV_SSE4 __attribute__((target("sse4.2,popcnt")))

namespace ncv::sse4 {
namespace {

// Returns whether any '0' was passed over. Leading zeros never take window positions,
// so they count towards no digit limit.
template <input F>
NCV_SSE4 NCV_ALWAYS_INLINE bool skip_zeros(text_cursor<F>& in) {
  bool any = false;
  while (!in.done() && in.peek() == '0') {
    in.next();
    any = true;
  }
  return any;
}

// Copies up to 8 digits at the cursor, as digit values, into the bytes of `half`,
// first digit lowest, and moves the cursor past them; returns their count.
template <input F>
NCV_SSE4 NCV_ALWAYS_INLINE unsigned fill_half(text_cursor<F>& in, uint64_t& half) {
  unsigned k = 0;
  for (; k < 8 && !in.done(); ++k, in.next()) {
    unsigned d = in.peek() - '0';  // the digit test and the value in one step
    if (d > 9) break;
    half |= uint64_t(d) << (8 * k);
  }
  return k;
}

// Copies the digits at the cursor, as digit values 0..9, into a cleared 16-byte window,
// one byte at a time, moves the cursor past them and returns their count n (0..16).
// The copy stops after 16 bytes, at the length, and at the first byte that is not a
// digit, which is not copied: no byte after the one that ends the digit run is read,
// exactly as the portable parser reads, whatever the length and wherever the text
// lies in memory. Never replace this by a wider load. The window is assembled in
// registers: byte stores followed by a 16-byte load stall store forwarding, and the
// count is n itself (a stack window with a string compare for n: 28 ns for one digit,
// 58 ns for nineteen; this way 7-9 ns and 35 ns).
template <input F>
NCV_SSE4 NCV_ALWAYS_INLINE unsigned fill_window(text_cursor<F>& in, __m128i& values) {
  uint64_t lo = 0, hi = 0;
  unsigned n = fill_half(in, lo);
  if (n == 8) n += fill_half(in, hi);
  values = _mm_set_epi64x(int64_t(hi), int64_t(lo));
  return n;
}

// Four 32-bit groups, each the four-digit number of its four byte positions, the
// lower position the more significant: 1000 b0 + 100 b1 + 10 b2 + b3 (at most 9999).
NCV_SSE4 NCV_ALWAYS_INLINE __m128i four_digit_groups(__m128i values) {
  __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi16(0x010a));  // 10 b(2i) + b(2i+1)
  return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));         // 100 w(2k) + w(2k+1)
}

// The value of the first n digits (1 <= n <= 16) of a window of digit values, below
// 10^16. The digits are laid out so that the low half holds an eight-digit group G_lo
// and the high half one G_hi with value = G_lo * F[n] + G_hi * K[n].
NCV_SSE4 NCV_ALWAYS_INLINE uint64_t window_value(__m128i values, unsigned n) {
  if (n <= 8) {
    // right-align the n digits in the low half; the high half is cancelled by K[n] = 0
    values = _mm_sll_epi64(values, _mm_cvtsi32_si128(int(64 - 8 * n)));
    if (n <= 4) return uint32_t(_mm_extract_epi32(four_digit_groups(values), 1));
  } else if (n < 16) {
    // high half: the last eight digits; low half: the first n - 8, left-aligned
    const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i last8 = _mm_shuffle_epi8(values, _mm_add_epi8(iota, _mm_set1_epi8(char(n - 16))));
    __m128i first = _mm_and_si128(values, _mm_cmpgt_epi8(_mm_set1_epi8(char(n - 8)), iota));
    values = _mm_blend_epi16(first, last8, 0xf0);
  }
  __m128i groups = _mm_mullo_epi32(four_digit_groups(values), _mm_setr_epi32(10000, 1, 10000, 1));
  __m128i halves = _mm_hadd_epi32(groups, groups);  // 10000 G0 + G1, 10000 G2 + G3
  uint64_t lo = uint32_t(_mm_cvtsi128_si32(halves));
  uint64_t hi = uint32_t(_mm_extract_epi32(halves, 1));
  return lo * uint64_t(__libkvt_factors[n]) + hi * uint64_t(__libkvt_masks[n]);
}

// The value of the first m digits (1 <= m <= 4) of a window of digit values.
NCV_SSE4 NCV_ALWAYS_INLINE uint32_t tail_value(__m128i values, unsigned m) {
  values = _mm_sll_epi32(values, _mm_cvtsi32_si128(int(32 - 8 * m)));
  return uint32_t(_mm_cvtsi128_si32(four_digit_groups(values)));
}

// v holds the sixteen digits of a full first window; appends the digits that follow,
// if any, and tells whether the whole number is at most `limit`. Beyond twenty
// (signed: nineteen) significant digits no number fits; up to them the value is formed
// exactly, with the overflow of 64 bits detected.
template <class T, input F>
NCV_SSE4 NCV_ALWAYS_INLINE bool append_tail(text_cursor<F>& in, uint64_t& v, uint64_t limit) {
  constexpr unsigned longest_tail = std::is_signed_v<T> ? 3 : 4;
  __m128i values;
  unsigned m = fill_window(in, values);
  if (m == 0) return true;
  if (m > longest_tail) return false;
  uint64_t scaled;
  if (__builtin_mul_overflow(v, uint64_t(__libkvt_factors[8 + m]), &scaled)) return false;
  if (__builtin_add_overflow(scaled, uint64_t(tail_value(values, m)), &v)) return false;
  return v <= limit;
}

template <class T, input F>
NCV_SSE4 NCV_ALWAYS_INLINE T parse_decimal_sse4(const char* text, size_t len, char** end) {
  text_cursor<F> in(text, len);
  skip_space(in);
  bool negative = take_sign(in);
  bool zeros = skip_zeros(in);
  __m128i values;
  unsigned n = fill_window(in, values);
  if (n == 0) {
    if (!zeros) return no_number<T>(text, end);
    store_end(end, in.pos());
    return 0;
  }
  uint64_t v = window_value(values, n);
  const uint64_t limit = magnitude_limit<T, 10>::for_sign(negative);
  bool in_range;
  if constexpr (sizeof(T) == 4)
    in_range = v <= limit;
  else
    in_range = n < 16 || append_tail<T>(in, v, limit);
  if (!in_range) skip_digits<10>(in);
  store_end(end, in.pos());
  if (!in_range) return range_error<T>(negative);
  return apply_sign<T>(v, negative);
}

}  // namespace
}  // namespace ncv::sse4

#define NCV_DEFINE_SSE4_PARSER(base, T, form)                                            \
  NCV_EXPORT NCV_SSE4 T base##_sse4 NCV_PARSER_PARAMS_##form {                           \
    return ncv::sse4::parse_decimal_sse4<T, ncv::input::form> NCV_PARSER_CALL_##form;    \
  }
NCV_DECIMAL_PARSERS(NCV_DEFINE_SSE4_PARSER)
