// SPDX-License-Identifier: MIT
// Double formatters: the three styles in both disciplines against glibc's "%.*g",
// "%.*e" and "%.*f" under the rounding direction, precision and capacity the input
// picks (precisions from -399 to 399: the native ones, the wide road's and those handed
// to libc), and the wide road's own text where it takes the call.
//
// Input: control (1 byte: rounding direction in bits 0-1, style in bits 2-3),
// precision (2 bytes, signed), capacity (2 bytes), value (8 bytes, the bit pattern),
// and optionally the x87 control byte of fuzz::read_x87_control.
#include "float_format_check.h"
#include "numtext.h"

namespace {

const fuzz::format_entry<double> entries[3][2] = {
    {{"__NCV_d_to_str", __NCV_d_to_str, true}, {"__NCV_double_to_string", __NCV_double_to_string, false}},
    {{"__NCV_d_to_str_e", __NCV_d_to_str_e, true}, {"__NCV_double_to_string_e", __NCV_double_to_string_e, false}},
    {{"__NCV_d_to_str_f", __NCV_d_to_str_f, true}, {"__NCV_double_to_string_f", __NCV_double_to_string_f, false}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  fuzz::format_call c = fuzz::read_format_call(in, 2048);
  const double v = __builtin_bit_cast(double, in.bytes(8));
  const bool delegated = fuzz::delegated_call(c.style, c.precision, v, 18, 17);
  fuzz::read_x87_control(in, c);
  fuzz::check_style(entries[c.style], c, v, v, delegated);
  return 0;
}
