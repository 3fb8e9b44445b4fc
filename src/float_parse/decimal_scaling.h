// The decimal scaling steps: a decimal significand times a normalised power of ten
// from a table, as a scaled binary value for the final rounding.
#ifndef NCV_FLOAT_PARSE_DECIMAL_SCALING_H
#define NCV_FLOAT_PARSE_DECIMAL_SCALING_H

#include "float_parse/float_parse_tables.h"
#include "float_parse/final_rounding.h"

// sign x v x 10^e for a decimal significand v of at most 19 digits: the 128 leading
// bits of the product with the 96-bit table entry, rounded once by the x87 unit. Zero
// for v = 0 (errno untouched); for e outside the table, ERANGE and zero (e < 0) or
// infinity.
extern "C" NCV_HIDDEN long double decimal2ld(int sign, uint64_t v, int e);

namespace ncv {

// sign x v x 10^a for 0 < v < 10^9, float_table_min <= a <= float_table_max. The
// product with the 32-bit entry is exact (below 2^62); v is not normalised first.
NCV_ALWAYS_INLINE float scale_to_float(int sign, uint32_t v, int a) {
  uint64_t p = uint64_t(v) * __string_to_float_tbl[a - float_table_min];
  int n = __builtin_clzll(p);
  return rounding::round_inline<rounding::float_format>(sign, binary_exponent_of_pow10(a) - 31 - n, p << n, 0);
}

// sign x v x 10^a for 0 < v < 10^19, double_table_min <= a <= double_table_max. The
// high word leaves out the low cross product and halves the other two before adding
// them, so it may fall short of the exact upper 64 bits by up to two units; the low
// word is the exact lower half, and stays as it is when the high word is normalised.
NCV_ALWAYS_INLINE double scale_to_double(int sign, uint64_t v, int a) {
  int s = __builtin_clzll(v);
  v <<= s;
  uint64_t t = __string_to_double_tbl[a - double_table_min];
  uint64_t vh = v >> 32, vl = uint32_t(v), th = t >> 32, tl = uint32_t(t);
  uint64_t h = th * vh + ((((vl * th) >> 1) + ((vh * tl) >> 1)) >> 31);
  uint64_t l = v * t;
  int n = __builtin_clzll(h);  // h >= 2^62 - 2
  return rounding::round_inline<rounding::double_format>(sign, binary_exponent_of_pow10(a) + 1 - s - n, h << n, l);
}

}  // namespace ncv

#endif
