/* SPDX-License-Identifier: MIT */
// Decimal digits by whole words, shared by the integer lists and the floating-point
// layouts: eight digits of a 64-bit word in parallel lanes, sixteen in the SSE2 lanes
// (baseline x86-64), most significant digit in the lowest byte.
#ifndef NCV_COMMON_DIGIT_WORDS_H
#define NCV_COMMON_DIGIT_WORDS_H

#include <emmintrin.h>

#include "common/ncv.h"

namespace ncv {

NCV_ALWAYS_INLINE void store8(char* p, uint64_t w) { __builtin_memcpy(p, &w, 8); }
NCV_ALWAYS_INLINE void store16(char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
NCV_ALWAYS_INLINE __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline constexpr uint64_t ascii_zeros = 0x3030303030303030;

// The 8 decimal digits of n < 10^8 as byte values 0 to 9, most significant digit in the
// lowest byte. The halves, quarters and single digits are split in parallel lanes:
// floor(x * 10486 / 2^20) = floor(x / 100) for x < 10^4 and floor(x * 103 / 2^10) =
// floor(x / 10) for x < 100, and no lane's product reaches the next lane's bits
// (checked for every n by test).
NCV_ALWAYS_INLINE uint64_t eight_digits(uint32_t n) {
  uint64_t high = n / 10000, low = n % 10000;
  uint64_t x = high | (low << 32);
  uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007f0000007f;
  x = hundreds | ((x - 100 * hundreds) << 16);
  uint64_t tens = ((x * 103) >> 10) & 0x000f000f000f000f;
  return tens | ((x - 10 * tens) << 8);
}

// The 16 digits of a * 10^8 + b (a, b < 10^8) as byte values, the same splits in the
// SSE2 lanes: a 4-digit quarter fits 16 bits, where floor(x * 5243 / 2^19) =
// floor(x / 100) for x < 10^4 and floor(x * 103 / 2^10) = floor(x / 10) for x < 100
// (checked for every 8-digit value by test). Digits 0-7 in lo, 8-15 in hi.
struct sixteen {
  uint64_t lo, hi;
};
// The same in one register, digit i in byte i: for a 16-byte store (the two words
// taken out and stored apart cost 4 to 6 instructions more, callgrind).
// Multiplies: the products by 100 and by 10 stay pmullw instructions, one each, where
// GCC otherwise expands them into 9 shifts and additions (the same bytes); in a loop
// of many groups the multiplies are faster (float_format/integer_fixed.cpp: "%.10f" of
// 1e20..1e300 58 -> 50 ns, bench/native_format_bench.cpp, under load).
template <bool Multiplies = false>
NCV_ALWAYS_INLINE __m128i sixteen_digit_bytes(uint32_t a, uint32_t b) {
  __m128i v = _mm_unpacklo_epi64(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)));
  __m128i high = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(int(0xd1b71759))), 45);  // v / 10^4
  __m128i low = _mm_sub_epi32(v, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
  __m128i x = _mm_or_si128(high, _mm_slli_epi64(low, 32));  // 4-digit quarters, 32-bit lanes
  __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(5243)), 3);
  __m128i by100 = _mm_set1_epi16(100), by10 = _mm_set1_epi16(10);
  if constexpr (Multiplies) __asm__("" : "+x"(by100), "+x"(by10));  // opaque to the expansion
  __m128i below_hundred = _mm_sub_epi16(x, _mm_mullo_epi16(hundreds, by100));
  __m128i y = _mm_or_si128(hundreds, _mm_slli_epi32(below_hundred, 16));  // 2-digit pieces
  __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(y, _mm_set1_epi16(103)), 10);
  return _mm_or_si128(tens, _mm_slli_epi16(_mm_sub_epi16(y, _mm_mullo_epi16(tens, by10)), 8));
}
NCV_ALWAYS_INLINE sixteen sixteen_digits(uint32_t a, uint32_t b) {
  __m128i z = sixteen_digit_bytes(a, b);
  return {uint64_t(_mm_cvtsi128_si64(z)), uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(z, z)))};
}

// Exactly n bytes from s to p: overlapping blocks of n's size class, none beyond p + n
// (a text straight into the caller's buffer). A copy of at most 16 bytes loads only
// s[0 .. n - 1]: where one 16-byte store wrote those, its loads are forwarded.
NCV_ALWAYS_INLINE void exact_copy(char* p, const char* s, int32_t n) {
  if (n >= 16) {
    for (int32_t i = 0; i + 16 < n; i += 16) store16(p + i, load16(s + i));
    store16(p + n - 16, load16(s + n - 16));
  } else if (n >= 8) {
    uint64_t a, b;
    __builtin_memcpy(&a, s, 8);
    __builtin_memcpy(&b, s + n - 8, 8);
    store8(p, a);
    store8(p + n - 8, b);
  } else if (n >= 4) {
    uint32_t a, b;
    __builtin_memcpy(&a, s, 4);
    __builtin_memcpy(&b, s + n - 4, 4);
    __builtin_memcpy(p, &a, 4);
    __builtin_memcpy(p + n - 4, &b, 4);
  } else if (n >= 2) {
    uint16_t a, b;
    __builtin_memcpy(&a, s, 2);
    __builtin_memcpy(&b, s + n - 2, 2);
    __builtin_memcpy(p, &a, 2);
    __builtin_memcpy(p + n - 2, &b, 2);
  } else if (n == 1) {
    *p = *s;
  }
}

}  // namespace ncv

#endif
