// SPDX-License-Identifier: MIT
#include "float_parse/decimal_scaling.h"


long double decimal2ld(int sign, uint64_t v, int e) {
  using namespace ncv;
  const unsigned sign_bit = unsigned(sign & 1) << 15;
  if (v == 0) return make_x87(sign_bit, 0);
  if (e < long_double_table_min || e > long_double_table_max) {
    set_erange();
    return e < 0 ? make_x87(sign_bit, 0) : make_x87(sign_bit | 0x7FFF, integer_bit);
  }
  int s = __builtin_clzll(v);
  uint128 p = product_96(v << s, __string_to_long_double_tbl[e - long_double_table_min]);
  int be = binary_exponent_of_pow10_wide(e) + 1 - s;
  // v and the entry are normalised, so the product is at least 2^126: at most one shift.
  if (!(p.high >> 63)) {
    p = {p.high << 1 | p.low >> 63, p.low << 1};
    --be;
  }
  return __NCV_round_and_signal_long_double(sign, be, p.high, p.low);
}
