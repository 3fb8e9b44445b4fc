// SPDX-License-Identifier: MIT
// Float formatters: the three styles in both disciplines against glibc's "%.*g",
// "%.*e" and "%.*f" of the value widened to double, under the rounding direction,
// precision and capacity the input picks (native precisions up to 9, 8 and 6, and
// the larger ones handed to libc).
//
// Input: control (1 byte: rounding direction in bits 0-1, style in bits 2-3),
// precision (2 bytes, signed), capacity (2 bytes), value (4 bytes, the bit pattern).
#include "float_format_check.h"
#include "numtext.h"

namespace {

const fuzz::format_entry<float> entries[3][2] = {
    {{"__NCV_f_to_str", __NCV_f_to_str, true}, {"__NCV_float_to_string", __NCV_float_to_string, false}},
    {{"__NCV_f_to_str_e", __NCV_f_to_str_e, true}, {"__NCV_float_to_string_e", __NCV_float_to_string_e, false}},
    {{"__NCV_f_to_str_f", __NCV_f_to_str_f, true}, {"__NCV_float_to_string_f", __NCV_float_to_string_f, false}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  fuzz::format_call c = fuzz::read_format_call(in, 2048);
  const float v = __builtin_bit_cast(float, uint32_t(in.bytes(4)));
  const bool delegated = fuzz::delegated_call(c.style, c.precision, double(v), 9, 8);
  fuzz::read_x87_control(in, c);
  fuzz::check_style(entries[c.style], c, v, double(v), delegated);
  return 0;
}
