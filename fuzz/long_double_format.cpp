// SPDX-License-Identifier: MIT
// Long double formatters: the three styles in both disciplines against glibc's
// "%.*Lg", "%.*Le" and "%.*Lf" under the rounding direction, precision and capacity the
// input picks; every 80-bit pattern, the ones that are not valid x87 numbers (printed
// by libc) included.
//
// Input: control (1 byte: rounding direction in bits 0-1, style in bits 2-3, a wide
// precision in bit 4), precision (2 bytes, signed), capacity (2 bytes), with bit 4 the
// precision's high half (2 bytes), value (10 bytes: significand, then sign and
// exponent).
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
  constexpr size_t capacity_limit = 8192;
  fuzz::format_call c = fuzz::read_format_call(in, capacity_limit);
  struct {
    uint64_t significand;
    uint16_t sign_exponent;
    uint16_t padding[3];
  } bits{in.bytes(8), uint16_t(in.bytes(2)), {0, 0, 0}};
  const long double v = __builtin_bit_cast(long double, bits);
  // the integer bit set exactly for the nonzero exponent fields, else libc's road
  const bool field = (bits.sign_exponent & 0x7fff) != 0, integer = bits.significand >> 63 != 0;
  const bool by_libc = field != integer;
  // libc prints those at any precision, with working memory for every digit
  if (by_libc && c.precision > fuzz::exact_precision) c.precision %= fuzz::exact_precision + 1;
  fuzz::check_style(entries[c.style], c, v, v, by_libc, capacity_limit);
  return 0;
}
