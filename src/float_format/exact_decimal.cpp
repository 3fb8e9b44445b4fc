// SPDX-License-Identifier: MIT
#include "float_format/exact_decimal.h"

namespace ncv::exact_digits {
namespace {

// A value below the cut's place (nothing kept is nonzero): zero, or one unit of the
// cut's place when the direction rounds it up. d1 is the first digit beyond the cut.
decimal below_cut(int64_t cut, unsigned d1, bool sticky, bool negative, direction dir) {
  static constexpr char one[] = "1";
  if (rounds_up(dir, negative, 0, d1, sticky)) return {one, 1, cut};
  return {one, 0, cut};
}

int bit_length(uint64_t m) { return 64 - __builtin_clzll(m); }

}  // namespace

// The decimal digits of 0 < v < 10^19: t = floor(bits x 1233 /
// 2^12), and every v of that bit length has t or t + 1 digits, told apart by v >= 10^t
// (checked for every bit length by tools/gen_exact_format_tables.py).
int decimal_length(uint64_t v) {
  static constexpr uint64_t tens[20] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                        1000000000, 10000000000, 100000000000, 1000000000000,
                                        10000000000000, 100000000000000, 1000000000000000,
                                        10000000000000000, 100000000000000000, 1000000000000000000,
                                        10000000000000000000u};
  int t = ((64 - __builtin_clzll(v)) * 1233) >> 12;
  return t + 1 - (v < tens[t]);
}

void set_pow5_product(big& out, uint64_t m, int64_t k) {
  int64_t j = k / pow5_table_step;
  out.check(j < pow5_table_entries);
  const uint64_t* entry = __exact_format_pow5_tbl + __exact_format_pow5_offsets[j];
  int size = __exact_format_pow5_offsets[j + 1] - __exact_format_pow5_offsets[j];
  for (int i = 0; i < size; ++i) out.limb[i] = entry[i];
  out.size = size;
  out.multiply_add(m, 0);
  out.multiply_pow5(k - j * pow5_table_step);
}

uint64_t divide_chunk(big& r, const big& d, bool scale) {
  if (scale) r.multiply_add(chunk_base, 0);
  int n = d.size;
  if (r.size < n) return 0;
  // the estimate from r's limbs n and n - 1 over d's top limb: r < 10^19 d keeps
  // r[n] below d[n - 1], so the quotient fits 64 bits
  uint64_t hi = r.size > n ? r.limb[n] : 0, lo = r.limb[n - 1], q, rem;
  __asm__("divq %[d]" : "=a"(q), "=d"(rem) : "0"(lo), "1"(hi), [d] "r"(d.limb[n - 1]) : "cc");
  if (r.size == n) r.limb[n] = 0;
  // r - q x d, over limbs 0 .. n; the top limb read as signed tells a negative result
  uint64_t carry = 0, borrow = 0;
  for (int i = 0; i < n; ++i) {
    unsigned __int128 p = (unsigned __int128)q * d.limb[i] + carry;
    carry = uint64_t(p >> 64);
    uint64_t low = uint64_t(p);
    uint64_t t = r.limb[i] - low;
    uint64_t b1 = r.limb[i] < low;
    r.limb[i] = t - borrow;
    borrow = b1 | (t < borrow);
  }
  r.limb[n] = r.limb[n] - carry - borrow;
  while (int64_t(r.limb[n]) < 0) {  // at most twice
    --q;
    uint64_t c = 0;
    for (int i = 0; i < n; ++i) {
      unsigned __int128 sum = (unsigned __int128)r.limb[i] + d.limb[i] + c;
      r.limb[i] = uint64_t(sum);
      c = uint64_t(sum >> 64);
    }
    r.limb[n] += c;
  }
  r.size = n + 1;
  while (r.size > 0 && r.limb[r.size - 1] == 0) --r.size;
  return q;
}

decimal round_exact(uint64_t m, int32_t e, cut_rule rule, bool negative, direction dir, digit_area_t& area) {
  int32_t magnitude = e + bit_length(m);  // the value lies below 2^magnitude
  int64_t skip = magnitude <= 0 ? leading_zero_bound(magnitude) : 0;
  if (rule.fixed && skip > rule.n) return below_cut(-rule.n, 0, true, negative, dir);
  expansion x(m, e, skip, rule.fixed);

  char* base = area.c + 1;  // area.c[0]: the place of a carry before the first digit
  int64_t len = 0, top = 0, first = 0;
  int64_t cut = rule.fixed ? -rule.n : 0;  // the place of the last digit kept
  uint64_t chunk;
  int64_t chunk_top;
  bool more;
  while ((more = x.next(chunk, chunk_top))) {
    if (len == 0) {
      // below the first digit beyond the cut: nothing kept, d1 zero
      if (rule.fixed && chunk_top < cut - 1) return below_cut(cut, 0, true, negative, dir);
      if (chunk == 0) continue;  // zeros before the first digit
      put_chunk(base, chunk);
      len = chunk_digits;
      top = chunk_top;
      first = chunk_digits - decimal_length(chunk);
      if (!rule.fixed) cut = top - first - rule.n + 1;
    } else {
      if (len + chunk_digits + 1 > digit_area) __builtin_trap();  // obligation 1
      put_chunk(base + len, chunk);
      len += chunk_digits;
    }
    if (top - len + 1 <= cut - 1) break;  // d1 collected
  }

  // the digit at place p: collected, or zero above the first chunk and past the end
  auto digit_at = [&](int64_t p) -> unsigned {
    int64_t i = top - p;
    return i >= 0 && i < len ? unsigned(base[i] - '0') : 0;
  };
  int64_t end = top - cut;  // index of the last digit kept
  unsigned d1 = digit_at(cut - 1);
  bool sticky = more && !x.rest_zero();
  for (int64_t i = end + 2 < 0 ? 0 : end + 2; !sticky && i < len; ++i) sticky = base[i] != '0';

  if (end < first) {
    // fixed only: every kept digit is zero
    return below_cut(cut, d1, sticky, negative, dir);
  }
  if (end >= len) return {base + first, len - first, top - first};  // nothing cut
  if (!rounds_up(dir, negative, unsigned(base[end] - '0'), d1, sticky))
    return {base + first, end - first + 1, top - first};
  int64_t i = end;
  for (; i >= first && base[i] == '9'; --i) base[i] = '0';
  if (i >= first) {
    ++base[i];
    return {base + first, end - first + 1, top - first};
  }
  base[first - 1] = '1';  // first >= 0: base[-1] is area.c[0]
  return {base + first - 1, end - first + 2, top - first + 1};
}

}  // namespace ncv::exact_digits
