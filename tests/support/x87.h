// SPDX-License-Identifier: MIT
// The x87 control word's precision field, which some programs and older runtimes set
// to 24 or 53 bits: a guard that sets it for its lifetime and then restores the whole
// control word, shared by the tests and the fuzz targets; and an 80-bit pattern built
// from its fields.
#ifndef NUMTEXT_TEST_SUPPORT_X87_H
#define NUMTEXT_TEST_SUPPORT_X87_H

#include <stdint.h>
#include <string.h>

namespace test {

// In this order: a fuzz input picks its precision by index.
inline constexpr int x87_precisions[3] = {64, 53, 24};

inline uint16_t x87_control_word() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

inline void set_x87_control_word(uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw) : "memory"); }

// The precision field (bits 8-9): 0 for 24 bits, 2 for 53, 3 for 64.
class x87_precision_guard {
 public:
  explicit x87_precision_guard(int bits) : saved_(x87_control_word()) {
    uint16_t field = bits == 24 ? 0 : bits == 53 ? 2 : 3;
    set_x87_control_word(uint16_t((saved_ & ~0x300u) | field << 8));
  }
  ~x87_precision_guard() { set_x87_control_word(saved_); }
  x87_precision_guard(const x87_precision_guard&) = delete;
  x87_precision_guard& operator=(const x87_precision_guard&) = delete;

 private:
  uint16_t saved_;
};

// The x87 extended value of a sign, a 15-bit exponent field and a 64-bit significand
// (its integer bit included), any pattern, the non-canonical ones too; built in memory,
// never through the x87 unit, which may change such a pattern.
inline long double x87_value(bool negative, unsigned exponent, uint64_t significand) {
  unsigned char bytes[sizeof(long double)] = {};
  memcpy(bytes, &significand, 8);
  uint16_t top = uint16_t((negative ? 0x8000u : 0u) | (exponent & 0x7fffu));
  memcpy(bytes + 8, &top, 2);
  long double v;
  memcpy(&v, bytes, sizeof v);
  return v;
}

}  // namespace test

#endif
