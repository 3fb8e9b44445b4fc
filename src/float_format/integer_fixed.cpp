// SPDX-License-Identifier: MIT
// The fixed style of the doubles that are integers (integer_fixed.h).
//
// Method. x = m x 2^e = X x 2^(8 i) with X = m << (e mod 8) and i = floor(e / 8). The
// table holds 2^(8 i) in base 10^16, digits P[0 .. n), so x = sum X P[j] 10^(16 j), and
// one pass from the lowest column up gives x's base-10^16 digits D[j] with the carries
// c[0] = 0, c[j + 1] 10^16 + D[j] = X P[j] + c[j]; the last carry gives the top one or
// two digits. Each digit's 16 characters go to a local area, right to left, as soon as
// its column gives it (SSE2 lanes, common/digit_words.h); the text is copied out after.
// A column has no 128-bit division: q' = floor(X F[j] / 2^64), with the table's
// F[j] = floor(P[j] 2^64 / 10^16), estimates q = floor(X P[j] / 10^16); r' = X P[j] -
// q' 10^16 and s = r' + c[j] fit 64 bits, t = floor(s / 10^16) is the compiler's
// division by a constant, D[j] = s - t 10^16 and c[j + 1] = q' + t. The carry runs
// through an addition and that division alone; a column's two products do not wait
// for it, and the digit writing of one column overlaps the next.
//
// Proof obligations:
// 1. The table: row i is 2^(8 i), its digits below 10^16, its top digit nonzero, and
//    F[j] = floor(P[j] 2^64 / 10^16); rows 0 .. 121 cover every e <= 971 (the largest
//    double's e, 2046 - 1075). Checked by tools/gen_exact_format_tables.py, which the
//    generated-tables test reruns.
// 2. X < 2^53 x 2^7 = 2^60 (m < 2^53).
// 3. The estimate: 0 <= X P / 10^16 - X F / 2^64 = X (P 2^64 / 10^16 - F) / 2^64 <
//    X / 2^64 < 1/16, so q' is q or q - 1 and 0 <= r' < 2 x 10^16; X P - q' 10^16 taken
//    mod 2^64 is r' itself.
// 4. The carries: c[j] <= X for every j (c[0] = 0, and c[j + 1] <= (X (10^16 - 1) + X) /
//    10^16 = X). So s < 2 x 10^16 + 2^60 < 2^64, D[j] < 10^16, and X P[j] + c[j] =
//    q' 10^16 + s = (q' + t) 10^16 + D[j]: the carry and the digit are exact.
// 5. The last carry c[n] <= X < 2^60 < 10^32 gives D[n] = c[n] mod 10^16 and D[n + 1] =
//    floor(c[n] / 10^16); the top digit of x is the highest nonzero one, D[n - 1] when
//    c[n] = 0 (x >= 2^(8 i) >= 10^(16 (n - 1)), P[n - 1] being nonzero).
// 6. The area: the longest row has 19 digits (2^968), so x has at most 21 (the
//    generator checks it): 336 bytes.
// 7. The bytes: a capacity above the text's length L gets the text and its zero byte by
//    stores within buf[0 .. L]; a shorter one through the discipline's writer (the
//    digits, ".", the zeros), the bytes of the exact road. L = sign + digits + (p > 0 ?
//    1 + p : 0); a text longer than INT_MAX goes to the exact road, which refuses it.
// Checked against glibc in the four directions at every exponent, precision and
// capacity around the length by tests/float_format/integer_fixed_test.cpp and its long
// twin. Stack: the 336-byte area and a few words, 432 bytes (GCC 12, -fstack-usage);
// a text longer than INT_MAX goes on to the exact road's stack (exact_decimal.h).
#include "float_format/integer_fixed.h"

#include <emmintrin.h>
#include <limits.h>

#include "common/digit_words.h"
#include "float_format/decimal_layout.h"
#include "float_format/delegate.h"
#include "float_format/exact_format_tables.h"

namespace ncv {
namespace {

using u128 = unsigned __int128;
constexpr uint64_t digit_base = 10000000000000000u;  // 10^16
constexpr int group_chars = 16;
constexpr int max_groups = 21;  // base-10^16 digits of the largest double (obligation 6)


// The 16 characters of v < 10^16, leading zeros included.
NCV_ALWAYS_INLINE void put16(char* p, uint64_t v) {
  uint64_t hi = v / 100000000;
  store16(p, _mm_or_si128(sixteen_digit_bytes<true>(uint32_t(hi), uint32_t(v - hi * 100000000)), _mm_set1_epi8('0')));
}

// The decimal digits of m x 2^e (m < 2^53, 0 <= e <= 971) in whole 16-digit groups
// ending at end, the top group's leading zeros included: the top group, and the count
// of its digits from the first nonzero one.
struct groups {
  const char* top;
  int32_t lead;
};

NCV_ALWAYS_INLINE groups expand(uint64_t m, int32_t e, char* end) {
  using namespace exact_digits;
  static_assert(pow2_16_table_step == 8 && pow2_16_table_entries * pow2_16_table_step > 971);
  const int32_t row = e >> 3;
  const uint64_t(*p)[2] = __exact_format_pow2_16_tbl + __exact_format_pow2_16_offsets[row];
  const int n = __exact_format_pow2_16_offsets[row + 1] - __exact_format_pow2_16_offsets[row];
  const uint64_t x = m << (e & 7);  // below 2^60 (obligation 2)
  uint64_t carry = 0;
  char* q = end;
  for (int j = 0; j < n; ++j) {
    uint64_t estimate = uint64_t((u128(x) * p[j][1]) >> 64);  // obligation 3
    uint64_t s = x * p[j][0] - estimate * digit_base + carry;  // below 2^64 (obligation 4)
    uint64_t t = s / digit_base;
    carry = estimate + t;
    q -= group_chars;
    put16(q, s - t * digit_base);
  }
  if (carry != 0) {  // below 2^60: one or two digits more (obligation 5)
    uint64_t high = carry / digit_base;
    q -= group_chars;
    put16(q, carry - high * digit_base);
    if (high != 0) {
      q -= group_chars;
      put16(q, high);
    }
  }
  // the top group is nonzero: its first character that is not '0'
  unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(load16(q), _mm_set1_epi8('0'))));
  unsigned others = ~zeros & 0xffff;
  return {q, group_chars - (31 - __builtin_clz(others & (0 - others)))};  // the lowest set bit, by bsr
}

// n zeros at p, exactly those bytes.
NCV_ALWAYS_INLINE void put_zero_run(char* p, int32_t n) {
  if (n < group_chars) {
    put_zeros(p, n);
    return;
  }
  for (int32_t i = 0; i + group_chars < n; i += group_chars) store16(p + i, _mm_set1_epi8('0'));
  store16(p + n - group_chars, _mm_set1_epi8('0'));
}

}  // namespace

template <discipline D>
int32_t print_integer_fixed(char* buf, size_t cap, int32_t precision, double value) {
  using L = binary64_layout;
  const uint64_t bits = bit_cast<uint64_t>(value);
  const int32_t p = precision < 0 ? 6 : precision;
  const bool negative = L::negative(bits);
  const int32_t e = int32_t(L::field(bits)) - L::bias - L::fraction_bits;
  char area[group_chars * max_groups];
  char* const end = area + sizeof area;
  const groups g = expand((bits & L::fraction_mask) | L::hidden_bit, e, end);
  const char* first = g.top + group_chars - g.lead;
  const int32_t digits = int32_t(end - first);
  const int64_t length = int64_t(negative) + digits + (p > 0 ? 1 + int64_t(p) : 0);
  if (__builtin_expect(length > INT_MAX, 0)) return delegate_print<D>(buf, cap, conversion::fixed, precision, value);
  if (__builtin_expect(cap > size_t(length), 1)) {
    char* out = buf;
    *out = '-';
    out += negative;
    // the lead, then whole groups, each load the one store that wrote its group (a
    // load across two stores waits for both to reach the cache)
    exact_copy(out, first, g.lead);  // each load within the one store that wrote it
    out += g.lead;
    for (const char* group = g.top + group_chars; group != end; group += group_chars, out += group_chars)
      store16(out, load16(group));
    if (p > 0) {
      *out++ = '.';
      put_zero_run(out, p);
      out += p;
    }
    *out = '\0';
  } else {
    writer<D> w(buf, cap);
    if (negative) w.put('-');
    w.put_run(first, size_t(digits));
    if (p > 0) {
      w.put('.');
      w.put_repeat('0', size_t(p));
    }
    w.finish();
  }
  return int32_t(length);
}

template int32_t print_integer_fixed<discipline::copy>(char*, size_t, int32_t, double);
template int32_t print_integer_fixed<discipline::terminated>(char*, size_t, int32_t, double);

}  // namespace ncv
