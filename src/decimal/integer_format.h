/* SPDX-License-Identifier: MIT */
// The portable integer formatter: one procedure for every width, radix and discipline,
// on two roads.
//
// Full road, when the capacity holds the whole text and its zero byte (N > L): the
// digits are counted first, then written two at a time from a text-order pair table
// straight into the caller's buffer (decimal: front to back by fixed-point steps;
// octal and hexadecimal: from the last digit back by shifts).
//
// Careful road, for the shorter capacities: digits come two at a time from the digit-
// pair table, least significant pair first, into a digit area of 64-bit words in the
// call's frame; a leading "0" of the top pair is dropped and the digits are written
// most significant first under the discipline.
//
// Both roads write the same bytes and return the same length for every value and
// capacity they take (the full road is checked against the careful one by test).
#ifndef NCV_DECIMAL_INTEGER_FORMAT_H
#define NCV_DECIMAL_INTEGER_FORMAT_H

#include <type_traits>

#include "common/digit_words.h"
#include "common/ncv.h"
#include "decimal/decimal_tables.h"

namespace ncv {

// How one radix splits a magnitude into digit pairs. Specialised per radix; the pair
// tables hold the lower digit's character in bits 0-15 and the higher one's above.
template <unsigned Radix>
struct radix_traits;

template <>
struct radix_traits<10> {
  static constexpr unsigned pair_base = 100;
  static NCV_ALWAYS_INLINE const uint32_t* pairs() { return to_decimal_char_2; }
  static NCV_ALWAYS_INLINE const char* pair_chars() { return decimal_pair_chars; }
  // Divisions by the constant 100 compile to a multiplication by a reciprocal.
  template <class U>
  static NCV_ALWAYS_INLINE unsigned low_pair(U m) { return unsigned(m % 100); }
  template <class U>
  static NCV_ALWAYS_INLINE U drop_pair(U m) { return m / 100; }
};

// The digit slots are kept in 64-bit words of eight slots each, the more significant
// slot in the lower byte, so that a word's bytes are its part of the text in order.
// Byte stores to an area in memory followed by a byte-wise copy cost more than the
// pairs themselves (4 decimal digits: 12.4 ns that way, 7.0 ns this way); whole
// words go to the buffer in pieces of 8, 4, 2 and 1 bytes, front to back.
//
// A word takes four pairs: magnitudes up to word_limit fill one (the top word, whose
// leading "0" slot is trimmed), larger ones first fill full words from the least
// significant end, one digit pair per division step as before. At most two full
// words: 2^64 has 20 decimal, 22 octal and 16 hexadecimal digits.
template <unsigned Radix>
inline constexpr uint64_t word_limit = uint64_t(radix_traits<Radix>::pair_base) * radix_traits<Radix>::pair_base *
                                       radix_traits<Radix>::pair_base * radix_traits<Radix>::pair_base - 1;
static_assert(word_limit<10> == 99999999);

// The slot pair of m's lowest pair shifted into the word below the slots already there.
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE uint64_t push_pair(uint64_t word, U m) {
  uint32_t pair = radix_traits<Radix>::pairs()[radix_traits<Radix>::low_pair(m)];
  return word << 16 | (pair >> 16) | (pair & 0xff) << 8;  // tens slot, then units slot
}

// The eight slots of m <= word_limit, leading "0" slots included.
template <unsigned Radix>
NCV_ALWAYS_INLINE uint64_t full_word(uint32_t m) {
  uint64_t word = 0;
  for (int i = 0; i < 4; ++i) {
    word = push_pair<Radix>(word, m);
    m = radix_traits<Radix>::drop_pair(m);
  }
  return word;
}

struct top_word {
  uint64_t slots;
  int32_t count;  // 1 to 8
};

// The slots of m <= word_limit without a leading "0" (the magnitude 0 keeps one).
template <unsigned Radix>
NCV_ALWAYS_INLINE top_word make_top_word(uint32_t m) {
  using traits = radix_traits<Radix>;
  uint64_t slots = 0;
  int32_t count = 0;
  for (;;) {
    slots = push_pair<Radix>(slots, m);
    count += 2;
    if (m < traits::pair_base) break;
    m = traits::drop_pair(m);
  }
  // only the top pair can start with "0"
  if ((slots & 0xff) == '0' && count > 1) {
    slots >>= 8;
    --count;
  }
  return {slots, count};
}

// Writes the digits of m under w's discipline and returns their count D.
template <unsigned Radix, class U, discipline D>
NCV_ALWAYS_INLINE int32_t write_magnitude(writer<D>& w, U m) {
  uint64_t full[2];
  int full_words = 0;
  // Only where m can exceed one word (not for 32-bit hexadecimal, whose word holds
  // every value and whose word base 2^32 would not fit U).
  if constexpr (sizeof(U) > sizeof(uint32_t) || word_limit<Radix> < UINT32_MAX) {
    // Splitting off eight digits at a time (a multiplication by a reciprocal) lets the
    // pairs of each word be taken in 32-bit arithmetic, and the words independently.
    constexpr U word_base = U(word_limit<Radix> + 1);
    while (m > word_limit<Radix>) {
      U rest = m / word_base;
      full[full_words++] = full_word<Radix>(uint32_t(m - rest * word_base));
      m = rest;
    }
  }
  top_word top = make_top_word<Radix>(uint32_t(m));
  w.put_word(top.slots, size_t(top.count));
  for (int i = full_words - 1; i >= 0; --i) w.put_word(full[i], 8);
  w.finish();
  return top.count + 8 * full_words;
}

// The sign step shared by every integer formatter: a negative value's magnitude is its
// two's-complement negation read as unsigned (2^31 and 2^63 for the most negative
// values); "-" goes through the discipline like any other byte.
template <class T, discipline D>
NCV_ALWAYS_INLINE std::make_unsigned_t<T> take_sign(writer<D>& w, T value, int32_t& sign) {
  using U = std::make_unsigned_t<T>;
  U m = U(value);
  sign = 0;
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) {
      m = U(U(0) - m);
      sign = 1;
      w.put('-');
    }
  }
  return m;
}

// The careful road, right for every capacity: returns L, the full length of the text.
template <class T, unsigned Radix, discipline D>
NCV_ALWAYS_INLINE int32_t format_integer_careful(char* buf, size_t cap, T value) {
  writer<D> w(buf, cap);
  int32_t sign;
  auto m = take_sign(w, value, sign);
  return sign + write_magnitude<Radix>(w, m);
}

// ---- The full road ----

// The bit length of m | 1: 1 to the width of U (BSR; no newer instruction).
template <class U>
NCV_ALWAYS_INLINE unsigned bit_length(U m) {
  if constexpr (sizeof(U) == 8)
    return 64u - unsigned(__builtin_clzll(uint64_t(m) | 1));
  else
    return 32u - unsigned(__builtin_clz(uint32_t(m) | 1));
}

// The number of digits of m in the radix (1 for m = 0).
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE int32_t digit_count(U m) {
  unsigned b = bit_length(m);
  if constexpr (Radix == 10 && sizeof(U) == 4) {
    // four instructions where the estimate and threshold below take five
    return int32_t((uint64_t(m) + decimal_digit_count_32[b - 1]) >> 32);
  } else if constexpr (Radix == 10) {
    unsigned t = decimal_digit_estimates[b - 1];
    return int32_t(t + (uint64_t(m) >= decimal_digit_thresholds[t]));
  } else if constexpr (Radix == 8) {
    return int32_t((b + 2) / 3);
  } else {
    static_assert(Radix == 16);
    return int32_t((b + 3) / 4);
  }
}

NCV_ALWAYS_INLINE void copy_pair(char* dst, const char* pair) { __builtin_memcpy(dst, pair, 2); }

// x in a register the compiler knows nothing about: a multiplication by it stays one
// IMUL, where GCC would spell x * 100 as three instructions (LEA, LEA, SHL).
NCV_ALWAYS_INLINE uint64_t opaque(uint64_t x) {
  __asm__("" : "+r"(x));
  return x;
}

// Fixed-point digit pairs (decimal_fixed_point_steps): the fraction bits of t = m *
// step and the mask that keeps them.
inline constexpr unsigned fixed_point_bits = 57;
inline constexpr uint64_t fixed_point_fraction = (uint64_t(1) << fixed_point_bits) - 1;

// Writes the `digits` digits of m < 2^32 (digits = digit_count<10>(m)) front to back at
// p: the one or two leading digits, then R = 2 * pairs more, one pair per step. An odd
// count's single leading digit h is written as the pair of 10h, whose "0" the next pair
// (or, for one digit, the zero byte the caller writes next) covers: no branch on the
// parity. Writes p[0..max(digits, 2) - 1].
NCV_ALWAYS_INLINE void put_decimal_front(char* p, uint32_t m, int32_t digits) {
  unsigned odd = unsigned(digits) & 1;
  unsigned pairs = unsigned(digits - 1) >> 1;
  uint64_t t = uint64_t(m) * decimal_fixed_point_steps[pairs];
  copy_pair(p, decimal_pair_chars + 2 * unsigned(t >> fixed_point_bits) * (1 + 9 * odd));
  // the pairs after the leading digits end at p + digits; one entry into the unrolled
  // steps beats a loop (10 digits: 7 instructions a pair instead of 10)
  char* end = p + digits;
  uint64_t f = t & fixed_point_fraction;
  uint64_t hundred = opaque(100);
  auto step = [&f, hundred](char* at) {
    f *= hundred;
    copy_pair(at, decimal_pair_chars + 2 * (f >> fixed_point_bits));
    f &= fixed_point_fraction;
  };
  switch (pairs) {
    case 4:
      step(end - 8);
      [[fallthrough]];
    case 3:
      step(end - 6);
      [[fallthrough]];
    case 2:
      step(end - 4);
      [[fallthrough]];
    case 1:
      step(end - 2);
      break;
    default:
      break;
  }
}

// Writes exactly eight digits of r < 10^8, leading zeros included, at p.
NCV_ALWAYS_INLINE void put_decimal_8(char* p, uint32_t r) {
  uint64_t f = uint64_t(r) * decimal_fixed_point_steps[3];
  uint64_t hundred = opaque(100);
  copy_pair(p, decimal_pair_chars + 2 * (f >> fixed_point_bits));
  for (int i = 1; i < 4; ++i) {
    f = (f & fixed_point_fraction) * hundred;
    copy_pair(p + 2 * i, decimal_pair_chars + 2 * (f >> fixed_point_bits));
  }
}

// m / 100 for m < 43699 as (m * hundreds_factor) >> hundreds_shift (here m < 10^4;
// every m below 10^6 is checked by test through the roads that use it).
inline constexpr uint32_t hundreds_factor = 5243;
inline constexpr unsigned hundreds_shift = 19;
NCV_ALWAYS_INLINE unsigned hundreds_of(uint32_t m) { return (m * hundreds_factor) >> hundreds_shift; }

// The base of the eight-digit runs that a magnitude beyond 32 bits is split into.
inline constexpr uint64_t eight_digit_base = 100000000;

// Writes the `digits` decimal digits of m at p: a magnitude beyond 32 bits as a head of
// at most ten digits and one or two eight-digit runs (2^64 < 10^20). The runs are split
// off first and written after the head, as put_decimal_front may write one byte beyond
// it; one head writer for every width keeps the road small enough to need no saved
// registers.
template <class U>
NCV_ALWAYS_INLINE void put_decimal(char* p, U m, int32_t digits) {
  if constexpr (sizeof(U) == 8) {
    if (m > UINT32_MAX) {
      uint64_t q = m / eight_digit_base;
      uint32_t low = uint32_t(m - q * eight_digit_base);
      uint32_t mid = 0;
      bool two_runs = q > UINT32_MAX;
      if (two_runs) {
        uint64_t q2 = q / eight_digit_base;
        mid = uint32_t(q - q2 * eight_digit_base);
        q = q2;
      }
      int32_t head = digits - (two_runs ? 16 : 8);
      put_decimal_front(p, uint32_t(q), head);
      if (two_runs) put_decimal_8(p + head, mid);
      put_decimal_8(p + digits - 8, low);
      return;
    }
  }
  // Up to four digits need no fixed point: the leading pair of m (of 10m for an odd
  // count, whose "0" the next pair or the zero byte covers, as in put_decimal_front),
  // then for three or four digits the last pair (1-4 digits: 64-66 -> 49-55
  // instructions a call).
  unsigned odd = unsigned(digits) & 1;
  if (digits <= 2) {
    copy_pair(p, decimal_pair_chars + 2 * unsigned(m) * (1 + 9 * odd));
  } else if (digits <= 4) {
    unsigned hundreds = hundreds_of(uint32_t(m));
    copy_pair(p, decimal_pair_chars + 2 * hundreds * (1 + 9 * odd));
    copy_pair(p + digits - 2, decimal_pair_chars + 2 * (uint32_t(m) - hundreds * 100));
  } else {
    put_decimal_front(p, uint32_t(m), digits);
  }
}

// ---- Digits by whole words (the lists' wide road) ----

// The text of m < 10^4 as the characters of a word (the first in its lowest byte, zero
// bytes above) and their count: one load from decimal_short_texts and a bit scan, in
// place of the pair table's two loads, the split by 100 and the shift past leading
// zeros (the list of 0 to 9999: 47 -> 26 instructions a value, callgrind, and 1.4 ->
// 1.2 ns a value, std::to_chars 2.6, bench/list_bench.cpp; the table is 40 KB).
struct short_text {
  uint64_t chars;
  int32_t digits;
};
NCV_ALWAYS_INLINE short_text four_digit_text(uint32_t m) {
  uint32_t t = decimal_short_texts[m];
  // t != 0 and its highest set bit lies in the byte of the last character (generator)
  return {t, int32_t(uint32_t(31 - __builtin_clz(t)) >> 3) + 1};
}

// The wide road's bytes: at most this many from the start of a value's text, sign and
// separator word included (1 + 4 + 16 digits + 8, rounded up).
inline constexpr size_t decimal_word_window = 32;

// Writes the `digits` (= digit_count<10>(m)) digits of m at p by whole-word stores;
// the bytes after them up to p + 20 may be written too. Below 10^4 the pair table's
// word; below 10^8 eight digits shifted past their leading zeros; above, a head of up
// to eight digits (four from 10^16 on) and sixteen from the SSE2 lanes.
template <class U>
NCV_ALWAYS_INLINE void put_decimal_words(char* p, U m, int32_t digits) {
  if (digits <= 4) {
    store8(p, four_digit_text(uint32_t(m)).chars);
    return;
  }
  if (digits <= 8) {
    store8(p, (eight_digits(uint32_t(m)) | ascii_zeros) >> (8 * (8 - digits)));
    return;
  }
  uint64_t q = uint64_t(m) / eight_digit_base;
  uint32_t low = uint32_t(uint64_t(m) - q * eight_digit_base);
  if (digits <= 16) {
    sixteen both = sixteen_digits(uint32_t(q), low);
    int32_t head = digits - 8;
    store8(p, (both.lo | ascii_zeros) >> (8 * (8 - head)));
    store8(p + head, both.hi | ascii_zeros);
    return;
  }
  uint64_t top = q / eight_digit_base;  // at most 1844
  sixteen both = sixteen_digits(uint32_t(q - top * eight_digit_base), low);
  short_text head = four_digit_text(uint32_t(top));
  store8(p, head.chars);
  store8(p + head.digits, both.lo | ascii_zeros);
  store8(p + head.digits + 8, both.hi | ascii_zeros);
}

// Writes the digit_count<Radix>(m) digits of m so that the last one is at end - 1, and
// touches no other byte.
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE void put_digits_back(char* end, U m) {
  using traits = radix_traits<Radix>;
  const char* pairs = traits::pair_chars();
  while (m >= traits::pair_base) {
    end -= 2;
    copy_pair(end, pairs + 2 * traits::low_pair(m));
    m = traits::drop_pair(m);
  }
  if (m >= Radix)
    copy_pair(end - 2, pairs + 2 * unsigned(m));
  else
    end[-1] = pairs[2 * unsigned(m) + 1];
}

// A value split into its sign and magnitude (2^31 and 2^63 for the most negative).
template <class T>
struct signed_magnitude {
  std::make_unsigned_t<T> m;
  int32_t sign;  // 1 for a negative value
};

template <class T>
NCV_ALWAYS_INLINE signed_magnitude<T> split_sign(T value) {
  using U = std::make_unsigned_t<T>;
  if constexpr (std::is_signed_v<T>) {
    if (value < 0) return {U(U(0) - U(value)), 1};
  }
  return {U(value), 0};
}

// Whether a capacity holds the whole text of length len and its zero byte, which both
// disciplines then write alike (a copy-discipline capacity of exactly L, which leaves
// the zero byte out, takes the careful road).
NCV_ALWAYS_INLINE bool holds_text(size_t cap, int32_t len) { return cap > size_t(len); }

// The full road for a capacity that holds_text: the text of length len (sign, then the
// `digits` digits of m) and its zero byte, nothing else.
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE void write_whole_text(char* buf, U m, int32_t len, int32_t digits) {
  // a "-" at buf[0] that a non-negative value's first digit then covers: no branch
  *buf = '-';
  if constexpr (Radix == 10)
    put_decimal(buf + (len - digits), m, digits);
  else
    put_digits_back<Radix>(buf + len, m);
  buf[len] = '\0';
}

// The careful road as a function of its own, which the full road reaches by a tail
// call: kept out of line, its register needs no longer make the full road save and
// restore registers (64-bit decimal: four pushes and pops a call).
template <class T, unsigned Radix, discipline D>
__attribute__((noinline)) int32_t format_integer_careful_outlined(char* buf, size_t cap, T value) {
  return format_integer_careful<T, Radix, D>(buf, cap, value);
}

// Where the careful road runs: in place (the dispatchers, which carry the whole
// portable procedure in their own body) or out of line (every other entry).
enum class careful_road { in_place, outlined };

// Returns L, the full length of the text, whatever the capacity.
template <class T, unsigned Radix, discipline D, careful_road Careful = careful_road::outlined>
NCV_ALWAYS_INLINE int32_t format_integer(char* buf, size_t cap, T value) {
  auto v = split_sign(value);
  int32_t digits = digit_count<Radix>(v.m);
  int32_t len = v.sign + digits;
  if (__builtin_expect(!holds_text(cap, len), 0)) {
    if constexpr (Careful == careful_road::in_place)
      return format_integer_careful<T, Radix, D>(buf, cap, value);
    else
      return format_integer_careful_outlined<T, Radix, D>(buf, cap, value);
  }
  write_whole_text<Radix>(buf, v.m, len, digits);
  return len;
}

}  // namespace ncv

#endif
