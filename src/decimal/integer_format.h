// The portable integer formatter: one procedure for every width, radix and discipline.
// Digits come two at a time from a digit-pair table, least significant pair first, into
// a digit area in the call's frame; a leading "0" of the top pair is dropped and the
// digits are written most significant first under the discipline.
#ifndef NCV_DECIMAL_INTEGER_FORMAT_H
#define NCV_DECIMAL_INTEGER_FORMAT_H

#include <type_traits>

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
  // Divisions by the constant 100 compile to a multiplication by a reciprocal.
  template <class U>
  static NCV_ALWAYS_INLINE unsigned low_pair(U m) { return unsigned(m % 100); }
  template <class U>
  static NCV_ALWAYS_INLINE U drop_pair(U m) { return m / 100; }
};

// Room for the most digit slots any magnitude needs: 22 octal digits of 2^64 - 1.
inline constexpr int digit_area_slots = 24;

// Fills the digit area from its end, one pair per step, and returns the first slot
// used. Once the magnitude fits 32 bits the steps continue in 32-bit arithmetic, whose
// reciprocal multiplication is shorter; the number of steps is unchanged.
template <unsigned Radix, class U>
NCV_ALWAYS_INLINE int fill_digit_area(char* area, U m) {
  using traits = radix_traits<Radix>;
  int top = digit_area_slots;  // slot k lives at area[digit_area_slots - 1 - k]
  if constexpr (sizeof(U) > sizeof(uint32_t)) {
    while (m > UINT32_MAX) {
      uint32_t pair = traits::pairs()[traits::low_pair(m)];
      area[--top] = char(pair);
      area[--top] = char(pair >> 16);
      m = traits::drop_pair(m);
    }
  }
  uint32_t n = uint32_t(m);
  for (;;) {
    uint32_t pair = traits::pairs()[traits::low_pair(n)];
    area[--top] = char(pair);
    area[--top] = char(pair >> 16);
    if (n < traits::pair_base) break;
    n = traits::drop_pair(n);
  }
  return top;
}

// Magnitudes of at most four digit pairs keep their slots in one 64-bit word instead
// of the area, the most significant slot in the lowest byte, so that the word's bytes
// are the text in order. Byte stores to the area followed by its byte-wise copy cost
// more than the pairs themselves (4 decimal digits: 12.4 ns through the area, 7.0 ns
// this way); the word goes to the buffer in whole pieces, front to back.
template <unsigned Radix>
inline constexpr uint64_t word_area_limit = uint64_t(radix_traits<Radix>::pair_base) * radix_traits<Radix>::pair_base *
                                            radix_traits<Radix>::pair_base * radix_traits<Radix>::pair_base - 1;
static_assert(word_area_limit<10> == 99999999);

template <unsigned Radix, discipline D>
NCV_ALWAYS_INLINE int32_t write_short_magnitude(writer<D>& w, uint32_t m) {
  using traits = radix_traits<Radix>;
  uint64_t slots = 0;
  int32_t count = 0;
  uint32_t pair;
  for (;;) {
    pair = traits::pairs()[traits::low_pair(m)];
    slots = slots << 16 | (pair >> 16) | (pair & 0xff) << 8;  // tens slot, then units slot
    count += 2;
    if (m < traits::pair_base) break;
    m = traits::drop_pair(m);
  }
  // Only the top pair can start with "0"; keep it when it is the only digit left.
  if ((pair >> 16) == '0' && count > 1) {
    slots >>= 8;
    --count;
  }
  w.put_word(slots, size_t(count));
  w.finish();
  return count;
}

// Writes the digits of m under w's discipline and returns their count D.
template <unsigned Radix, class U, discipline D>
NCV_ALWAYS_INLINE int32_t write_magnitude(writer<D>& w, U m) {
  if (m <= word_area_limit<Radix>) return write_short_magnitude<Radix>(w, uint32_t(m));
  char area[digit_area_slots];
  int top = fill_digit_area<Radix>(area, m);
  if (area[top] == '0' && top < digit_area_slots - 1) ++top;
  size_t digits = size_t(digit_area_slots - top);
  w.put_run(area + top, digits);
  w.finish();
  return int32_t(digits);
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

// Returns L, the full length of the text, whatever the capacity.
template <class T, unsigned Radix, discipline D>
NCV_ALWAYS_INLINE int32_t format_integer(char* buf, size_t cap, T value) {
  writer<D> w(buf, cap);
  int32_t sign;
  auto m = take_sign(w, value, sign);
  return sign + write_magnitude<Radix>(w, m);
}

}  // namespace ncv

#endif
