/* SPDX-License-Identifier: MIT */
// A slow, exact model of the decimal parsers, written apart from the library: powers
// of ten from big integers, rounding by integer arithmetic in each direction, and a
// scanner that first cuts the text into its parts and then counts digits.
#ifndef NUMTEXT_TEST_FLOAT_PARSE_MODEL_H
#define NUMTEXT_TEST_FLOAT_PARSE_MODEL_H

#include <stdint.h>

#include <string>
#include <vector>

namespace model {

using u128 = unsigned __int128;

enum direction { nearest, downward, upward, toward_zero };
inline constexpr direction all_directions[] = {nearest, downward, upward, toward_zero};
int fe_mode(direction d);  // FE_TONEAREST, ...
const char* name(direction d);

// Non-negative big integer, 32-bit limbs, least significant first.
class big {
 public:
  big() = default;
  explicit big(uint64_t v);
  static big pow10(int n);
  int bit_length() const;
  bool bit(int i) const;
  bool any_below(int i) const;   // some bit below position i is set
  uint64_t bits(int lo, int n) const;  // n <= 64 bits from position lo
  big shifted_left(int n) const;
  big plus(const big& o) const;
  void mul_small(uint32_t m);
  uint32_t div_small(uint32_t d);  // returns the remainder
  bool is_zero() const { return limbs_.empty(); }

 private:
  void trim();
  std::vector<uint32_t> limbs_;
};

// floor(log2 10^a) for -4970 <= a <= 4933, and the integer nearest to
// 10^a x 2^(width - 1 - k) for the three table widths and ranges.
int floor_log2_pow10(int a);
uint32_t pow10_32(int a);             // -64..38
uint64_t pow10_64(int a);             // -343..309
void pow10_96(int e, uint32_t w[3]);  // -4970..4933: high, middle, low

// q = floor(x / 2^n) rounded in direction d for a value of sign `negative`; n < 128.
u128 round_shift(u128 x, int n, bool negative, direction d, bool* inexact = nullptr);

struct ld_bits {
  uint16_t sign_exponent;
  uint64_t significand;
  bool operator==(const ld_bits&) const = default;
};

// The final rounding, as exact integer rounding of the same scaled value.
uint32_t round_float(int sign, int e, uint64_t s, direction d, bool* erange);
uint64_t round_double(int sign, int e, uint64_t s, uint64_t l, direction d, bool* erange);
ld_bits round_long_double(int sign, int e, uint64_t s, uint64_t l, direction d);

// decimal2ld: v x 10^e through the 96-bit power and the long double rounding.
ld_bits decimal_to_long_double(bool negative, uint64_t v, int64_t e, direction d, bool* erange);

// The correctly rounded x87 sum of two finite or infinite values of the same sign.
ld_bits add_long_double(ld_bits x, ld_bits y, direction d);

struct result32 {
  uint32_t bits;
  long end;
  bool erange;
};
struct result64 {
  uint64_t bits;
  long end;
  bool erange;
};
struct result80 {
  ld_bits bits;
  long end;
  bool erange;
};

// text is zero-terminated in the C locale; end is an offset from the text.
result32 text_to_float(const std::string& text, direction d);
result64 text_to_double(const std::string& text, direction d);
result80 text_to_long_double(const std::string& text, direction d);

// The digit-run parsers: digits holds exactly the count characters that may be read.
result32 digits_to_float(const std::string& digits, int exponent, direction d);
result64 digits_to_double(const std::string& digits, int exponent, direction d);
result80 digits_to_long_double(const std::string& digits, int exponent, direction d);

// Distance in units in the last place between two values of one format, counted along
// the ordered finite values (infinity is one past the largest finite value).
uint64_t ulps32(uint32_t a, uint32_t b);
uint64_t ulps64(uint64_t a, uint64_t b);
u128 ulps80(ld_bits a, ld_bits b);

}  // namespace model

#endif
