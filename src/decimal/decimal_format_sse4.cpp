// SPDX-License-Identifier: MIT
// SSE4.2 decimal formatting. Magnitudes below 1000000 take the portable digit-pair
// procedure; larger ones are converted 8 (32-bit) or 16 (64-bit) digits at a time in
// 32-bit vector lanes and stored as one block. Only this file is compiled for SSE4.2,
// and only through per-function target attributes, so the rest of the library runs on
// every x86-64.
#include <immintrin.h>

#include "decimal/decimal_format_sse4.h"
#include "decimal/decimal_tables.h"
#include "decimal/integer_format.h"
#include "decimal/decimal_names.h"

#define NCV_SSE4 __attribute__((target("sse4.2,popcnt")))

namespace ncv::sse4 {
namespace {

NCV_SSE4 NCV_ALWAYS_INLINE __m128i lanes(const uint32_t* table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// Four groups x (0..9999), one per lane, to four digit values per lane, thousands in
// byte 0. e = floor(x * ceil(2^38 / 1000) / 2^23) + 1 approximates x / 1000 from above
// with 15 fraction bits; each further digit is the integer part of ten times the
// fraction left, with the fraction's low bits cleared so that the products stay exact.
// Exact for every x in 0..9999 (checked over the whole range by test).
NCV_SSE4 NCV_ALWAYS_INLINE __m128i group_digits(__m128i x) {
  const __m128i recip = lanes(__libnumtext_group_recip_1000);
  __m128i p02 = _mm_mul_epu32(x, recip);                     // 64-bit products, lanes 0 and 2
  __m128i p13 = _mm_mul_epu32(_mm_srli_epi64(x, 32), recip);  // lanes 1 and 3
  // x < 10^4, so the products are below 2^42 and e fits its lane after the shift
  __m128i e = _mm_blend_epi16(_mm_srli_epi64(p02, 23), _mm_slli_epi64(_mm_srli_epi64(p13, 23), 32), 0xcc);
  e = _mm_add_epi32(e, _mm_set1_epi32(1));
  __m128i thousands = _mm_and_si128(_mm_srli_epi32(e, 15), lanes(__libnumtext_group_mask_4));
  __m128i f = _mm_mullo_epi32(_mm_and_si128(e, lanes(__libnumtext_group_mask_15)), lanes(__libnumtext_group_ten));
  __m128i hundreds = _mm_and_si128(_mm_srli_epi32(f, 7), lanes(__libnumtext_group_place_hundreds));
  __m128i g = _mm_and_si128(f, lanes(__libnumtext_group_mask_15_even));
  __m128i tens = _mm_and_si128(_mm_mullo_epi32(g, lanes(__libnumtext_group_twenty)),
                               lanes(__libnumtext_group_place_tens));
  __m128i h = _mm_and_si128(_mm_mullo_epi32(e, lanes(__libnumtext_group_hundred)),
                            lanes(__libnumtext_group_mask_15_by4));
  __m128i units = _mm_and_si128(_mm_mullo_epi32(h, lanes(__libnumtext_group_units_shift)),
                                lanes(__libnumtext_group_place_units));
  return _mm_or_si128(_mm_or_si128(thousands, hundreds), _mm_or_si128(tens, units));
}

// Index of the first digit value that is not 0 among the first `width` bytes; the
// callers guarantee one exists. __builtin_ctz on a non-zero word gives the same answer
// as BSF on processors without TZCNT.
NCV_SSE4 NCV_ALWAYS_INLINE unsigned leading_zero_digits(__m128i digits, unsigned width) {
  unsigned zero = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())));
  unsigned nonzero = ~zero & ((1u << width) - 1);
  return unsigned(__builtin_ctz(nonzero));
}

// Stores the first k bytes (k <= 16) of v at dst and touches no other byte: the
// selection of a __libnumtext_mask entry is always such a prefix. A few plain stores
// beat a masked store, which bypasses the cache on many processors.
NCV_SSE4 NCV_ALWAYS_INLINE void store_prefix(char* dst, __m128i v, size_t k) {
  if (k == 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
    return;
  }
  if (k & 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), v);
    v = _mm_srli_si128(v, 8);
    dst += 8;
  }
  if (k & 4) {
    _mm_storeu_si32(dst, v);
    v = _mm_srli_si128(v, 4);
    dst += 4;
  }
  if (k & 2) {
    _mm_storeu_si16(dst, v);
    v = _mm_srli_si128(v, 2);
    dst += 2;
  }
  if (k & 1) *dst = char(_mm_cvtsi128_si32(v));
}

// Writes a block of `width` characters holding D digits first, under the discipline.
// Copy: the first min(N, width) block bytes, then the zero byte at D when N > D (block
// bytes between them are the block's filler). Terminated: min(D, N - 1) digits and the
// zero byte after them, or the zero byte alone when N = 1.
template <discipline Disc>
NCV_SSE4 NCV_ALWAYS_INLINE void write_block(writer<Disc>& w, __m128i block, size_t width, size_t digits) {
  char* p = w.pos();
  size_t n = w.capacity();
  if (n == 0) return;
  if constexpr (Disc == discipline::copy) {
    store_prefix(p, block, n < width ? n : width);
    if (n > digits) p[digits] = '\0';
  } else {
    size_t k = n - 1 < digits ? n - 1 : digits;
    store_prefix(p, block, k);
    p[k] = '\0';
  }
}

template <discipline Disc>
NCV_SSE4 NCV_ALWAYS_INLINE void put_pair(writer<Disc>& w, unsigned n) {
  uint32_t pair = to_decimal_char_2[n];
  w.put(char(pair >> 16));
  w.put(char(pair));
}

// 1000000 <= m <= 4294967295: hi = m div 10^8 is the prefix (0 to 42), the eight lower
// digits form the block from the groups mid and lo.
template <discipline Disc>
NCV_SSE4 int32_t write_u32_vector(writer<Disc>& w, uint32_t m) {
  uint32_t hi = m / 100000000;
  uint32_t rest = m - hi * 100000000;
  uint32_t mid = rest / 10000;
  uint32_t lo = rest - mid * 10000;
  __m128i digits = group_digits(_mm_set_epi32(0, 0, int(lo), int(mid)));
  // characters in the low eight bytes, zero bytes above
  __m128i block = _mm_move_epi64(_mm_add_epi8(digits, lanes(__libnumtext_group_char_bias)));
  size_t d = 8;
  int32_t prefix = 0;
  if (hi == 0) {
    unsigned z = leading_zero_digits(digits, 8);  // 0 or 1 here
    block = _mm_srl_epi64(block, _mm_cvtsi32_si128(int(8 * z)));
    d = 8 - z;
  } else if (hi < 10) {
    w.put(char(to_decimal_char_1[hi]));
    prefix = 1;
  } else {
    put_pair(w, hi);
    prefix = 2;
  }
  write_block(w, block, 8, d);
  return prefix + int32_t(d);
}

// 1000000 <= m < 2^64: base-10000 groups W0 (lowest) to W3 form the sixteen-digit
// block, W4 = m div 10^16 (at most 1844) the prefix.
template <discipline Disc>
NCV_SSE4 int32_t write_u64_vector(writer<Disc>& w, uint64_t m) {
  uint64_t m1 = m / 10000, m2 = m1 / 10000, m3 = m2 / 10000;
  uint32_t w0 = uint32_t(m - m1 * 10000), w1 = uint32_t(m1 - m2 * 10000);
  uint32_t w2 = uint32_t(m2 - m3 * 10000);
  uint32_t w4 = uint32_t(m3 / 10000), w3 = uint32_t(m3 - uint64_t(w4) * 10000);
  __m128i digits = group_digits(_mm_set_epi32(int(w0), int(w1), int(w2), int(w3)));
  __m128i block = _mm_add_epi8(digits, lanes(__libnumtext_group_char_bias));
  size_t d = 16;
  int32_t prefix = 0;
  if (w4 == 0) {
    // z = 0..9 leading "0"s: rotate them behind the digits; for z = 9 the bytes at
    // positions 7 and 15 become zero bytes.
    unsigned z = leading_zero_digits(digits, 16);
    __m128i iota = _mm_set_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    __m128i index = _mm_and_si128(_mm_add_epi8(iota, _mm_set1_epi8(char(z))), _mm_set1_epi8(15));
    if (z == 9) index = _mm_or_si128(index, _mm_set_epi8(-128, 0, 0, 0, 0, 0, 0, 0, -128, 0, 0, 0, 0, 0, 0, 0));
    block = _mm_shuffle_epi8(block, index);
    d = 16 - z;
  } else if (w4 < 10) {
    w.put(char(to_decimal_char_1[w4]));
    prefix = 1;
  } else if (w4 < 100) {
    put_pair(w, w4);
    prefix = 2;
  } else {
    if (w4 >= 1000) {
      w.put('1');
      w4 -= 1000;
      prefix = 1;
    }
    w.put(char(to_decimal_char_1[w4 / 100]));
    put_pair(w, w4 % 100);
    prefix += 3;
  }
  write_block(w, block, 16, d);
  return prefix + int32_t(d);
}

// The careful road, right for every capacity; out of line, so that the full road saves
// no registers for it.
template <class T, discipline Disc>
NCV_SSE4 __attribute__((noinline)) int32_t format_decimal_sse4_careful(char* buf, size_t cap, T value) {
  writer<Disc> w(buf, cap);
  int32_t sign;
  auto m = take_sign(w, value, sign);
  if (m < 1000000) return sign + write_magnitude<10>(w, m);
  if constexpr (sizeof(T) == 4)
    return sign + write_u32_vector(w, uint32_t(m));
  else
    return sign + write_u64_vector(w, uint64_t(m));
}

// The filler that the careful road's block store leaves behind the terminator of a
// 7- to 14-digit magnitude under the 64-bit copy discipline, written ahead of the text
// that then covers positions 0..D: "0" characters at block positions D + 1 to
// min(N, 16) - 1, and a zero byte at position 15 for seven digits. With N >= 16 one
// 16-byte store; below, N >= D + 2 >= 9, so two 8-byte stores at 0 and N - 8 cover
// exactly [0, N).
NCV_SSE4 NCV_ALWAYS_INLINE void write_block_filler(char* p, size_t n, int32_t digits) {
  if (n >= 16) {
    __m128i zeros = _mm_set1_epi8('0');
    if (digits == 7) zeros = _mm_insert_epi8(zeros, 0, 15);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), zeros);
  } else {
    __m128i zeros = _mm_set1_epi8('0');
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), zeros);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 8), zeros);
  }
}

// The full road where the capacity holds the whole text, as in the portable procedure
// (which beats the vector method there at every digit count: bench/integer_bench.cpp),
// plus the 64-bit copy discipline's filler; the careful road otherwise.
template <class T, discipline Disc>
NCV_SSE4 NCV_ALWAYS_INLINE int32_t format_decimal_sse4(char* buf, size_t cap, T value) {
  auto v = split_sign(value);
  int32_t digits = digit_count<10>(v.m);
  int32_t len = v.sign + digits;
  if (__builtin_expect(!holds_text(cap, len), 0)) return format_decimal_sse4_careful<T, Disc>(buf, cap, value);
  if constexpr (sizeof(T) == 8 && Disc == discipline::copy) {
    size_t n = cap - size_t(v.sign);
    if (digits >= 7 && digits <= 14 && n > size_t(digits) + 1) write_block_filler(buf + v.sign, n, digits);
  }
  write_whole_text<10>(buf, v.m, len, digits);
  return len;
}

}  // namespace

NCV_SSE4 int32_t careful_format_for_test(int formatter, char* buf, size_t cap, uint64_t bits) {
  int index = 0;
#define NCV_CAREFUL_CASE(base, T, disc)                                                     \
  if (formatter == index++)                                                                 \
    return format_decimal_sse4_careful<T, discipline::disc>(buf, cap, T(bits));
  NCV_DECIMAL_FORMATTERS(NCV_CAREFUL_CASE)
#undef NCV_CAREFUL_CASE
  return -1;
}

NCV_SSE4 void group_digits_for_test(const uint32_t groups[4], uint8_t out[16]) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(groups));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), group_digits(x));
}

}  // namespace ncv::sse4

#define NCV_DEFINE_SSE4_FORMATTER(base, T, disc)                              \
  NCV_EXPORT NCV_SSE4 int32_t base##_sse4(char* buf, size_t cap, T value) {  \
    return ncv::sse4::format_decimal_sse4<T, ncv::discipline::disc>(buf, cap, value); \
  }
NCV_DECIMAL_FORMATTERS(NCV_DEFINE_SSE4_FORMATTER)
