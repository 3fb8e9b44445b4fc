// SPDX-License-Identifier: MIT
// The four shortest formatters against std::to_chars(first, last, value) under the
// rounding direction, type, discipline and capacity the input picks, the buffer ending
// at a guard page.
//
// Input: control (1 byte: rounding direction in bits 0-1, float when bit 2 is set, the
// terminated discipline when bit 3 is set), capacity (1 byte, taken modulo 40), value
// (8 bytes, the bit pattern; a float takes the low 4).
#include <charconv>
#include <string>

#include "fuzz_support.h"
#include "numtext.h"
#include "support/guard.h"

namespace {

template <class T>
void check(T v, int mode, bool terminated, size_t cap, const char* name) {
  char b[64];
  const std::string want(b, std::to_chars(b, b + sizeof b, v).ptr);
  static test::guarded_region region;
  char* out = region.tail(cap);
  memset(out, 'X', cap);
  int32_t len;
  {
    fuzz::rounding r(mode);
    if constexpr (sizeof(T) == 8)
      len = terminated ? __NCV_double_to_string_s(out, cap, v) : __NCV_d_to_str_s(out, cap, v);
    else
      len = terminated ? __NCV_float_to_string_s(out, cap, v) : __NCV_f_to_str_s(out, cap, v);
  }
  const size_t l = want.size();
  size_t text = terminated ? (cap == 0 ? 0 : (cap - 1 < l ? cap - 1 : l)) : (cap < l ? cap : l);
  bool zero = terminated ? cap > 0 : cap > l;
  if (len != int32_t(l) || memcmp(out, want.data(), text) != 0 || (zero && out[text] != '\0'))
    fuzz::fail("%s cap %zu (%s): returned %d \"%s\", to_chars \"%s\"", name, cap, fuzz::direction_name(mode),
               len, fuzz::shown(out, text).c_str(), want.c_str());
  for (size_t i = text + zero; i < cap; ++i)
    if (out[i] != 'X') fuzz::fail("%s cap %zu: byte %zu written past the text", name, cap, i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t control = in.byte();
  const size_t cap = in.byte() % 40;
  const uint64_t bits = in.bytes(8);
  const int mode = fuzz::directions[control & 3];
  const bool terminated = control & 8;
  if (control & 4)
    check(__builtin_bit_cast(float, uint32_t(bits)), mode, terminated, cap,
          terminated ? "__NCV_float_to_string_s" : "__NCV_f_to_str_s");
  else
    check(__builtin_bit_cast(double, bits), mode, terminated, cap,
          terminated ? "__NCV_double_to_string_s" : "__NCV_d_to_str_s");
  return 0;
}
