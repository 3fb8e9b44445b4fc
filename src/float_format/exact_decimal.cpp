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

decimal round_exact(uint64_t m, int32_t e, cut_rule rule, bool negative, direction dir, digit_area_t& area) {
  int32_t magnitude = e + bit_length(m);  // the value lies below 2^magnitude
  int64_t skip = magnitude <= 0 ? leading_zero_bound(magnitude) : 0;
  if (rule.fixed && skip > rule.n) return below_cut(-rule.n, 0, true, negative, dir);
  expansion x(m, e, skip);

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
      while (base[first] == '0') ++first;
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
