#include "float_parse/decimal_scaling.h"

namespace ncv {
namespace {

struct uint128 {
  uint64_t high, low;
};

// floor(v x t / 2^32) for the 96-bit t = words[0] x 2^64 + words[1] x 2^32 + words[2]:
// the upper 128 bits of the 160-bit product, from six 32 x 32-bit products. A column
// sum adds at most four 32-bit halves to the carry of the column below (at most 4),
// so it stays below 2^35. The lowest 32 bits are dropped without a sticky bit.
NCV_ALWAYS_INLINE uint128 product_96(uint64_t v, const uint32_t* words) {
  uint64_t v0 = uint32_t(v), v1 = v >> 32;
  uint64_t t0 = words[2], t1 = words[1], t2 = words[0];
  uint64_t p00 = v0 * t0, p01 = v0 * t1, p02 = v0 * t2;
  uint64_t p10 = v1 * t0, p11 = v1 * t1, p12 = v1 * t2;
  constexpr uint64_t low32 = 0xFFFFFFFF;
  uint64_t c = (p00 >> 32) + (p01 & low32) + (p10 & low32);
  uint64_t w1 = c & low32;
  c = (c >> 32) + (p01 >> 32) + (p10 >> 32) + (p02 & low32) + (p11 & low32);
  uint64_t w2 = c & low32;
  c = (c >> 32) + (p02 >> 32) + (p11 >> 32) + (p12 & low32);
  uint64_t w3 = c & low32;
  uint64_t w4 = (c >> 32) + (p12 >> 32);  // below 2^32: the product is below 2^160
  return {w4 << 32 | w3, w2 << 32 | w1};
}

}  // namespace
}  // namespace ncv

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
