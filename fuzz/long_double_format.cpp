// SPDX-License-Identifier: MIT
// Long double formatters: the three styles in both disciplines (the wide road, libc
// where it declines) against glibc's "%.*Lg", "%.*Le" and "%.*Lf" under the rounding
// direction, precision, capacity and x87 control word the input picks, and the wide
// road's own text where it takes the call; every 80-bit pattern, the ones that are not
// valid x87 numbers included.
//
// Input: control (1 byte: rounding direction in bits 0-1, style in bits 2-3),
// precision (2 bytes, signed), capacity (2 bytes), value (10 bytes: significand, then
// sign and exponent), and optionally the x87 control byte of fuzz::read_x87_control.
#include "float_format_check.h"
#include "numtext.h"

namespace {

const fuzz::format_entry<long double> entries[3][2] = {
    {{"__NCV_ld_to_str", __NCV_ld_to_str, true}, {"__NCV_long_double_to_string", __NCV_long_double_to_string, false}},
    {{"__NCV_ld_to_str_e", __NCV_ld_to_str_e, true},
     {"__NCV_long_double_to_string_e", __NCV_long_double_to_string_e, false}},
    {{"__NCV_ld_to_str_f", __NCV_ld_to_str_f, true},
     {"__NCV_long_double_to_string_f", __NCV_long_double_to_string_f, false}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  fuzz::format_call c = fuzz::read_format_call(in, 8192);
  struct {
    uint64_t significand;
    uint16_t sign_exponent;
    uint16_t padding[3];
  } bits{in.bytes(8), uint16_t(in.bytes(2)), {0, 0, 0}};
  const long double v = __builtin_bit_cast(long double, bits);
  fuzz::read_x87_control(in, c);
  fuzz::check_style(entries[c.style], c, v, v, true);
  return 0;
}
