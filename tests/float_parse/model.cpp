// SPDX-License-Identifier: MIT
#include "float_parse/model.h"

#include <fenv.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace model {

// Turns decimal text or digit runs into float, double and x87 bit patterns by integer arithmetic
// alone, with the rounding direction passed as an argument. The text entry points scan with cut,
// the digit-run ones with cut_run; the leading 9 or 19 digits become an integer and digits beyond
// them move into the decimal exponent. That integer is multiplied by a rounded power of ten,
// normalised so that its top bit is set, and packed by the round_ functions. Long double adds a
// second block of digits through an exact sum. The power tables, built from big on first use, are
// the only shared state.
int fe_mode(direction d) {
  switch (d) {
    case nearest: return FE_TONEAREST;
    case downward: return FE_DOWNWARD;
    case upward: return FE_UPWARD;
    case toward_zero: return FE_TOWARDZERO;
  }
  abort();
}

const char* name(direction d) {
  // Indexed by the enumerator's value, so the order must follow the declaration of direction.
  static const char* const names[] = {"nearest", "downward", "upward", "toward_zero"};
  return names[d];
}

// ---- big integers ----

big::big(uint64_t v) {
  // Zero leaves the limb list empty, the form that is_zero and bit_length take for zero.
  while (v) {
    limbs_.push_back(uint32_t(v));
    v >>= 32;
  }
}

// Restores the invariant that the top limb is non-zero; bit_length passes that limb to
// __builtin_clz, which is undefined for 0.
void big::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

big big::pow10(int n) {
  big r(1);
  for (int i = 0; i < n; ++i) r.mul_small(10);
  return r;
}

int big::bit_length() const {
  if (limbs_.empty()) return 0;
  // With limbs {0, 1}, the value 2^32, this gives 1 * 32 + (32 - 31) = 33.
  return int(limbs_.size() - 1) * 32 + (32 - __builtin_clz(limbs_.back()));
}

bool big::bit(int i) const {
  // Positions outside the number read as 0, so a caller may ask for bit drop - 1 without checking
  // its range.
  if (i < 0) return false;
  size_t limb = size_t(i) / 32;
  return limb < limbs_.size() && (limbs_[limb] >> (i % 32) & 1);
}

bool big::any_below(int i) const {
  if (i <= 0) return false;
  size_t full = size_t(i) / 32;
  for (size_t j = 0; j < full && j < limbs_.size(); ++j)
    if (limbs_[j]) return true;
  // The limb that i cuts through is masked to its low bits: i = 40 tests all of limb 0 above, then
  // the low 8 bits of limb 1.
  return full < limbs_.size() && i % 32 && (limbs_[full] & ((1u << (i % 32)) - 1)) != 0;
}

uint64_t big::bits(int lo, int n) const {
  if (n == 0) return 0;
  auto limb = [this](long i) -> uint64_t { return i >= 0 && size_t(i) < limbs_.size() ? limbs_[size_t(i)] : 0; };
  // Rounds towards minus infinity so that r stays in 0 to 31 for a negative lo too: lo = -1 gives
  // q = -1 and r = 31. Limbs below position 0 read as zeros.
  long q = lo >= 0 ? lo / 32 : -((31 - lo) / 32);
  int r = lo - int(q) * 32;
  // Four limbs are enough, since r + n is at most 31 + 64 = 95 bits.
  u128 window = u128(limb(q + 3)) << 96 | u128(limb(q + 2)) << 64 | u128(limb(q + 1)) << 32 | limb(q);
  uint64_t v = uint64_t(window >> r);
  // A mask for n = 64 would need a shift by the full width of the type, which is undefined.
  return n == 64 ? v : v & ((uint64_t(1) << n) - 1);
}

big big::shifted_left(int n) const {
  big r;
  if (limbs_.empty()) return r;
  r.limbs_.assign(size_t(n / 32), 0);
  uint32_t carry = 0;
  int s = n % 32;
  for (uint32_t l : limbs_) {
    // A shift by whole limbs is kept apart because 32 - s would then be 32, an undefined shift of
    // a 32-bit limb.
    r.limbs_.push_back(s ? (l << s | carry) : l);
    carry = s ? l >> (32 - s) : 0;
  }
  r.limbs_.push_back(carry);
  r.trim();
  return r;
}

big big::plus(const big& o) const {
  big r;
  uint64_t carry = 0;
  for (size_t i = 0; i < std::max(limbs_.size(), o.limbs_.size()); ++i) {
    // The 64-bit carry comes first so that the whole sum is formed in 64 bits; two 32-bit limbs
    // added on their own would wrap.
    uint64_t sum = carry + (i < limbs_.size() ? limbs_[i] : 0) + (i < o.limbs_.size() ? o.limbs_[i] : 0);
    r.limbs_.push_back(uint32_t(sum));
    carry = sum >> 32;
  }
  r.limbs_.push_back(uint32_t(carry));
  r.trim();
  return r;
}

void big::mul_small(uint32_t m) {
  uint64_t carry = 0;
  for (uint32_t& l : limbs_) {
    // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 is still below 2^64.
    uint64_t p = uint64_t(l) * m + carry;
    l = uint32_t(p);
    carry = p >> 32;
  }
  if (carry) limbs_.push_back(uint32_t(carry));
  trim();
}

// Long division from the top limb down. The remainder stays below d, so each partial quotient fits
// one limb: 2^32 by 10 leaves 0 in the top limb, 429496729 in the low one and returns 6.
uint32_t big::div_small(uint32_t d) {
  uint64_t rem = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    uint64_t cur = rem << 32 | limbs_[i];
    limbs_[i] = uint32_t(cur / d);
    rem = cur % d;
  }
  trim();
  return uint32_t(rem);
}

// ---- powers of ten ----

namespace {

// The top `width` bits of x, rounded to nearest (ties to even unless `inexact`, which
// says that x itself is the floor of the value); x has at least width bits, or is
// shifted up exactly.
u128 top_bits_rounded(const big& x, int width, bool inexact) {
  int drop = x.bit_length() - width;
  // Nothing is dropped, so the value is exact: 10^0 at width 32 has one bit, drop is -31 and the
  // result is 2^31.
  if (drop <= 0) return (u128(x.bits(64, 64)) << 64 | x.bits(0, 64)) << -drop;
  u128 kept = u128(x.bits(drop + 64, width - 64 > 0 ? width - 64 : 0)) << 64 | x.bits(drop, width < 64 ? width : 64);
  // For a floored x the lost fraction counts as a non-zero rest, so an apparent tie lies above one
  // half and rounds up.
  bool half = x.bit(drop - 1), rest = inexact || x.any_below(drop - 1);
  return kept + (half && (rest || (kept & 1)));
}

// Each array starts at the lowest exponent of its range, so an exponent is looked up by adding 64,
// 343 or 4970.
struct power_tables {
  std::vector<uint32_t> p32;
  std::vector<uint64_t> p64;
  std::vector<uint32_t> p96;  // high, middle, low per entry
  std::vector<int> k;         // floor(log2 10^e)
};

void store(power_tables& t, int e, const big& exact_or_floor, bool inexact) {
  size_t i = size_t(e + 4970);
  // The two narrower tables cover only part of the range that the callers walk; the 96-bit table
  // takes every exponent.
  if (e >= -64 && e <= 38) t.p32[size_t(e + 64)] = uint32_t(top_bits_rounded(exact_or_floor, 32, inexact));
  if (e >= -343 && e <= 309) t.p64[size_t(e + 343)] = uint64_t(top_bits_rounded(exact_or_floor, 64, inexact));
  u128 w = top_bits_rounded(exact_or_floor, 96, inexact);
  t.p96[3 * i] = uint32_t(w >> 64);
  t.p96[3 * i + 1] = uint32_t(w >> 32);
  t.p96[3 * i + 2] = uint32_t(w);
}

// 10^e exactly for e >= 0; for e < 0 the floor of 2^top / 10^-e by repeated short
// division (floor(floor(x / 10) / 10) = floor(x / 100)), whose rest is never zero.
const power_tables& tables() {
  static power_tables t;
  static std::once_flag once;
  // Concurrent first callers wait here until the tables are full; after that they are only read.
  std::call_once(once, [] {
    // The sizes are the inclusive ranges: 38 + 64 + 1 = 103, 309 + 343 + 1 = 653 and 4933 + 4970 +
    // 1 = 9904.
    t.p32.resize(103);
    t.p64.resize(653);
    t.p96.resize(3 * 9904);
    t.k.resize(9904);
    big up(1);
    for (int e = 0; e <= 4933; ++e) {
      // 10^3 = 1000 has 10 bits, so its entry is 9.
      t.k[size_t(e + 4970)] = up.bit_length() - 1;
      store(t, e, up, false);
      up.mul_small(10);
    }
    const int top = 16700;  // 2^top / 10^4970 keeps more than 96 + 8 bits
    big down = big(1).shifted_left(top);
    for (int m = 1; m <= 4970; ++m) {
      down.div_small(10);
      // Taking the floor keeps the bit length, so the logarithm is exact: 2^16700 / 10 has 16697
      // bits, which gives -4 for 10^-1.
      t.k[size_t(4970 - m)] = down.bit_length() - 1 - top;
      store(t, -m, down, true);
    }
  });
  return t;
}

}  // namespace

// The lookups test no bounds. float_value, double_value and decimal_to_long_double turn away
// exponents beyond their table before they call them.
int floor_log2_pow10(int a) { return tables().k[size_t(a + 4970)]; }
uint32_t pow10_32(int a) { return tables().p32[size_t(a + 64)]; }
uint64_t pow10_64(int a) { return tables().p64[size_t(a + 343)]; }
void pow10_96(int e, uint32_t w[3]) {
  const uint32_t* p = &tables().p96[size_t(e + 4970) * 3];
  w[0] = p[0];
  w[1] = p[1];
  w[2] = p[2];
}

// ---- rounding ----

static bool round_up(bool odd, bool half, bool rest, bool negative, direction d) {
  // half is the highest dropped bit and rest tells whether a lower one is set. Magnitudes are
  // rounded, so upward enlarges only positive values and downward only negative ones.
  switch (d) {
    case nearest: return half && (rest || odd);
    case upward: return !negative && (half || rest);
    case downward: return negative && (half || rest);
    case toward_zero: return false;
  }
  abort();
}

u128 round_shift(u128 x, int n, bool negative, direction d, bool* inexact) {
  // Without this exit, half would be formed by a shift of -1.
  if (n == 0) {
    if (inexact) *inexact = false;
    return x;
  }
  u128 q = x >> n, rest = x & ((u128(1) << n) - 1), half = u128(1) << (n - 1);
  if (inexact) *inexact = rest != 0;
  // For x = 5 and n = 3, q is 0, the half bit 4 is set and 1 remains below it, so nearest gives 1.
  return q + round_up(q & 1, rest & half, rest & (half - 1), negative, d);
}

// Whether an overflowing value becomes infinity (else the largest finite value).
static bool overflow_to_infinity(bool negative, direction d) {
  // A direction that points back towards zero stops at the largest finite value.
  return d == nearest || (d == upward && !negative) || (d == downward && negative);
}

// The value is s * 2^e with the top bit of s set. Both overflow limits at e = 64 apply in every
// direction: from halfway between the largest finite value and 2^128 on the result is infinity,
// and below that, but above the largest finite value, it is that value.
uint32_t round_float(int sign, int e, uint64_t s, direction d, bool* erange) {
  bool neg = sign & 1;
  uint32_t sb = uint32_t(neg) << 31;
  *erange = false;
  if (e > 64 || (e == 64 && s >= 0xFFFFFF8000000000)) {
    *erange = true;
    return sb | 0x7F800000;
  }
  if (e == 64 && s > 0xFFFFFF0000000000) return sb | 0x7F7FFFFF;
  if (e >= -189) {
    u128 q = round_shift(s, 40, neg, d);  // 24 bits
    // 1.0 arrives as 2^63 * 2^-63, and -63 + 190 gives the biased exponent 127.
    int biased = e + 190;
    // Rounding 0xFFFFFF up gives 2^24, one bit too many; halving it is exact and moves the value
    // to the next exponent.
    if (q >> 24) {
      q >>= 1;
      ++biased;
    }
    if (biased >= 255) {
      *erange = true;
      return sb | 0x7F800000;
    }
    return sb | uint32_t(biased) << 23 | (uint32_t(q) & 0x7FFFFF);
  }
  // m counts units of 2^-149, the smallest subnormal. At e = -213 the value is between half a unit
  // and one unit, and s = 2^63 is exactly half, which goes to the even 0. Range error is reported
  // here only when m ends as 0, not for other subnormal results.
  uint32_t m;
  if (e <= -213)
    m = e == -213 && s != uint64_t(1) << 63;  // nearest-even, whatever the direction
  else if (e == -190 && s >= 0xFFFFFF0000000000)
    m = 0x00800000;
  else
    m = uint32_t(round_shift(s, -149 - e, neg, d));  // 2^23 is the smallest normal
  *erange = m == 0;
  return sb | m;
}

uint64_t round_double(int sign, int e, uint64_t s, uint64_t l, direction d, bool* erange) {
  bool neg = sign & 1;
  uint64_t sb = uint64_t(neg) << 63;
  *erange = false;
  if (e > 960 || (e == 960 && s >= 0xFFFFFFFFFFFFFC00)) {
    *erange = true;
    return sb | 0x7FF0000000000000;
  }
  if (e == 960 && s > 0xFFFFFFFFFFFFF800) return sb | 0x7FEFFFFFFFFFFFFF;
  if (e >= -1085) {
    // S, then bits 23 to 63 of L below it; the rest of L takes no part
    u128 x = u128(s) << 41 | (l >> 23);
    // The shift drops the 11 low bits of S and the 41 bits taken from L.
    u128 q = round_shift(x, 52, neg, d);  // 53 bits
    int biased = e + 1086;
    if (q >> 53) {
      q >>= 1;
      ++biased;
    }
    if (biased >= 2047) {
      *erange = true;
      return sb | 0x7FF0000000000000;
    }
    return sb | uint64_t(biased) << 52 | (uint64_t(q) & 0xFFFFFFFFFFFFF);
  }
  // m counts units of 2^-1074 and is rounded from S alone; L plays no part below the normal range.
  uint64_t m;
  if (e <= -1138)
    m = e == -1138 && s != uint64_t(1) << 63;
  else if (e == -1086 && s >= 0xFFFFFFFFFFFFF800)
    m = uint64_t(1) << 52;
  else
    m = uint64_t(round_shift(s, -1074 - e, neg, d));
  *erange = m == 0;
  return sb | m;
}

static ld_bits ld_overflow(bool neg, direction d) {
  uint16_t sb = uint16_t(neg << 15);
  // The x87 format stores its integer bit, so infinity carries 2^63 as its significand.
  if (overflow_to_infinity(neg, d)) return {uint16_t(sb | 0x7FFF), uint64_t(1) << 63};
  return {uint16_t(sb | 0x7FFE), ~uint64_t(0)};
}

ld_bits round_long_double(int sign, int e, uint64_t s, uint64_t l, direction d) {
  bool neg = sign & 1;
  uint16_t sb = uint16_t(neg << 15);
  // The second test catches values at least half a unit above the largest finite one.
  if (e > 16320 || (e == 16320 && s == ~uint64_t(0) && l >> 63)) return ld_overflow(neg, d);
  if (e >= -16445) {
    u128 q = round_shift(u128(s) << 64 | l, 64, neg, d);
    // At e = -16445 the value is at least 2^-16382, the smallest normal, and the field is 1.
    int biased = e + 16446;
    if (q >> 64) {
      q >>= 1;
      ++biased;
    }
    if (biased >= 0x7FFF) return ld_overflow(neg, d);
    // The integer bit belongs in the stored significand, so nothing is masked off as it is for
    // float and double.
    return {uint16_t(sb | biased), uint64_t(q)};
  }
  // Only the side of one half on which the value lies matters here, so two fixed fractions serve:
  // 5/8 rounds to 1 under nearest and 2^-100 to 0, while the directed modes treat both alike.
  if (e <= -16509) {
    // 0.625 units of the smallest subnormal, or far below half a unit
    u128 q = e == -16509 && s != uint64_t(1) << 63 ? round_shift(5, 3, neg, d) : round_shift(1, 100, neg, d);
    return {sb, uint64_t(q)};
  }
  if (e == -16446 && s == ~uint64_t(0)) return {uint16_t(sb | 1), uint64_t(1) << 63};
  // k runs from 1 at e = -16446 to 63 at e = -16508, which keeps the later shift by 64 + k within
  // round_shift's limit of 127.
  int k = -16445 - e;
  if ((s & ((uint64_t(1) << k) - 1)) == 0) return {sb, s >> k};  // L is not consulted
  u128 q = round_shift(u128(s) << 64 | l, 64 + k, neg, d);
  // Rounding reached 2^63 units, which is the smallest normal and needs the exponent field 1.
  if (q >> 63) return {uint16_t(sb | 1), uint64_t(q)};
  return {sb, uint64_t(q)};
}

// value = m x 2^e of an x87 value; false for infinity
static bool ld_integer(ld_bits x, big& m, int& e) {
  int field = x.sign_exponent & 0x7FFF;
  if (field == 0x7FFF) return false;
  m = big(x.significand);
  // Field 0 has the same scale as field 1: 1 - 16383 - 63 = -16445.
  e = field == 0 ? -16445 : field - 16383 - 63;
  return true;
}

ld_bits add_long_double(ld_bits x, ld_bits y, direction d) {
  // Both operands have the same sign, so the sign of x serves for the sum and the magnitudes are
  // simply added.
  bool neg = x.sign_exponent >> 15;
  uint16_t sb = uint16_t(neg << 15);
  big mx, my;
  int ex, ey;
  if (!ld_integer(x, mx, ex) || !ld_integer(y, my, ey)) return {uint16_t(sb | 0x7FFF), uint64_t(1) << 63};
  // Aligning to the smaller exponent shifts only to the left, so the sum is exact and is rounded
  // just once below.
  int e = std::min(ex, ey);
  big m = mx.shifted_left(ex - e).plus(my.shifted_left(ey - e));
  if (m.is_zero()) return {sb, 0};
  // the last kept bit: 64 bits for a normal result, else the unit 2^-16445
  int lsb = std::max(e + m.bit_length() - 64, -16445);
  // For 1.0 + 1.0, e is -63 and m is 2^64 with 65 bits, so lsb is -62 and one bit is dropped; q
  // becomes 2^63 and the field 16384, which is 2.0.
  int drop = lsb - e;
  u128 q;
  if (drop <= 0) {
    q = u128(m.bits(0, 64)) << -drop;
  } else {
    q = m.bits(drop, 64);
    q += round_up(q & 1, m.bit(drop - 1), m.any_below(drop - 1), neg, d);
    if (q >> 64) {
      q >>= 1;
      ++lsb;
    }
  }
  if (!(uint64_t(q) >> 63)) return {sb, uint64_t(q)};  // subnormal
  int field = lsb + 63 + 16383;
  if (field >= 0x7FFF) return ld_overflow(neg, d);
  return {uint16_t(sb | field), uint64_t(q)};
}

// ---- the parsers ----

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool c_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only the text is folded to lower case, so w must be given in lower case. An i past the end of
// the text simply fails to match.
bool starts_ci(const std::string& t, size_t i, const char* w) {
  for (size_t j = 0; w[j]; ++j)
    if (i + j >= t.size() || lower(t[i + j]) != w[j]) return false;
  return true;
}

// strtoull in base 0 over a run of digits, letters and '_': true with the value when
// it reads the whole run (saturated at 2^64 - 1). *overflow tells that the digits it
// read exceed 64 bits, for which strtoull sets ERANGE.
bool whole_run_payload(const std::string& s, uint64_t& v, bool* overflow) {
  *overflow = false;
  if (s.empty()) return false;
  unsigned base = 10;
  size_t i = 0;
  // Without a hexadecimal digit after it, 0x is read as octal: the scan stops at the x and the run
  // counts as not wholly read.
  if (s.size() >= 3 && s[0] == '0' && lower(s[1]) == 'x' && isxdigit((unsigned char)s[2])) {
    base = 16;
    i = 2;
  } else if (s[0] == '0') {
    base = 8;
    i = 1;
  }
  u128 acc = 0;
  for (; i < s.size(); ++i) {
    char c = lower(s[i]);
    // Letters map to 10 to 35 and an underscore to 99, so a character that is no digit of the base
    // ends the loop.
    unsigned dv = digit(c) ? unsigned(c - '0') : (c >= 'a' && c <= 'z') ? unsigned(c - 'a' + 10) : 99;
    if (dv >= base) break;
    acc = acc * base + dv;
    // Saturating at each step keeps acc small enough for the next multiplication however long the
    // run is.
    if (acc > ~uint64_t(0)) {
      *overflow = true;
      acc = ~uint64_t(0);
    }
  }
  v = uint64_t(acc);
  return i == s.size();
}

// The text cut into its parts.
struct pieces {
  enum kind { none, number, infinity, nan } what = none;
  bool negative = false;
  size_t end = 0;
  std::string significant;  // digits from the first non-zero one on
  int64_t fraction_digits = 0;
  int32_t exponent = 0;
  bool exponent_overflow = false;
  bool has_payload = false;
  bool payload_overflow = false;  // libc's strtoull sets ERANGE
  uint64_t payload = 0;
};

// what stays none and end stays 0 until a form is recognised, so white space or a sign alone
// consumes nothing.
pieces cut(const std::string& t) {
  pieces p;
  size_t i = 0;
  while (i < t.size() && c_space(t[i])) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
  if (starts_ci(t, i, "inf")) {
    p.what = pieces::infinity;
    // The longer word counts only when complete; infinit ends after its first three letters.
    p.end = starts_ci(t, i + 3, "inity") ? i + 8 : i + 3;
    return p;
  }
  if (starts_ci(t, i, "nan")) {
    p.what = pieces::nan;
    p.end = i + 3;
    if (i + 3 < t.size() && t[i + 3] == '(') {
      size_t j = i + 4;
      while (j < t.size() && (digit(t[j]) || c_alpha(t[j]) || t[j] == '_')) ++j;
      // Without the closing parenthesis the end stays just after the word. With it the whole group
      // is consumed, even when the payload is not usable.
      if (j < t.size() && t[j] == ')') {
        p.has_payload = whole_run_payload(t.substr(i + 4, j - i - 4), p.payload, &p.payload_overflow);
        p.end = j + 1;
      }
    }
    return p;
  }
  size_t int_begin = i;
  while (i < t.size() && digit(t[i])) ++i;
  std::string all = t.substr(int_begin, i - int_begin);
  if (i < t.size() && t[i] == '.') {
    size_t f = i + 1;
    while (f < t.size() && digit(t[f])) ++f;
    if (all.empty() && f == i + 1) return p;  // a point without a digit on either side
    p.fraction_digits = int64_t(f - i - 1);
    all += t.substr(i + 1, f - i - 1);
    i = f;
  } else if (all.empty()) {
    return p;
  }
  p.what = pieces::number;
  // Zeros after the point are skipped too: 0.05 leaves the digit 5 with two fraction digits, that
  // is 5 * 10^-2.
  size_t nz = all.find_first_not_of('0');
  p.significant = nz == std::string::npos ? "" : all.substr(nz);
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    size_t b = i;
    while (i < t.size() && digit(t[i])) ++i;
    // Leading zeros count towards the seven digits. Up to seven, the value is below 10^7 and fits
    // int32_t.
    if (i - b > 7) {
      p.exponent = 2147483647;
      p.exponent_overflow = true;
    } else {
      // std::stol throws on an empty string, so an exponent without digits is set to 0 directly.
      p.exponent = b == i ? 0 : int32_t(std::stol(t.substr(b, i - b)));
    }
    if (eneg) p.exponent = -p.exponent;
  }
  p.end = i;
  return p;
}

// Stops at the end of s, so a block that starts beyond it gives 0. Callers ask for at most 19
// digits, whose value is below 10^19 and fits 64 bits.
uint64_t leading_value(const std::string& s, size_t from, size_t n) {
  uint64_t v = 0;
  for (size_t j = from; j < from + n && j < s.size(); ++j) v = v * 10 + uint64_t(s[j] - '0');
  return v;
}

// (sign, V, a) through the float and double scaling steps.
uint32_t float_value(bool neg, uint64_t v, int64_t a, direction d, bool* erange) {
  // Beyond the table the result is settled, because v is between 1 and 999999999: below -64 the
  // value is under 10^-55, above 38 it is at least 10^39.
  if (a < -64 || a > 38) {
    *erange = true;
    return uint32_t(neg) << 31 | (a < 0 ? 0 : 0x7F800000);
  }
  uint64_t p = v * pow10_32(int(a));
  // The table entry is 10^a * 2^(31 - k). For v = 1 and a = 0, p is 2^31 with e = -31, and
  // normalising gives 2^63 with e = -63.
  int e = floor_log2_pow10(int(a)) - 31;
  while (!(p >> 63)) {
    p <<= 1;
    --e;
  }
  return round_float(neg, e, p, d, erange);
}

uint64_t double_value(bool neg, uint64_t v, int64_t a, direction d, bool* erange) {
  if (a < -343 || a > 309) {
    *erange = true;
    return uint64_t(neg) << 63 | (a < 0 ? 0 : 0x7FF0000000000000);
  }
  int s = 0;
  // Ends only for a non-zero v, which the callers ensure by returning early when there is no
  // significant digit.
  while (!(v >> 63)) {
    v <<= 1;
    ++s;
  }
  uint64_t t = pow10_64(int(a));
  u128 vh = v >> 32, vl = uint32_t(v), th = t >> 32, tl = uint32_t(t);
  // the high word as the library forms it: no low cross product, the other two halved
  u128 h = th * vh + ((((vl * th) >> 1) + ((vh * tl) >> 1)) >> 31);
  uint64_t l = uint64_t(u128(v) * t);
  // v was scaled by 2^s and the entry by 2^(63 - k), and h stands 64 bits up in the product, which
  // together leave k + 1 - s.
  int e = floor_log2_pow10(int(a)) + 1 - s;
  while (!(h >> 63)) {
    h <<= 1;
    --e;
  }
  return round_double(neg, e, uint64_t(h), l, d, erange);
}

}  // namespace

// Sets *erange but does not clear it, so the caller starts it at false and one flag can serve two
// calls in a row.
ld_bits decimal_to_long_double(bool neg, uint64_t v, int64_t e, direction d, bool* erange) {
  uint16_t sb = uint16_t(neg << 15);
  // Must come before the normalisation, since __builtin_clzll is undefined for 0.
  if (v == 0) return {sb, 0};
  if (e < -4970 || e > 4933) {
    *erange = true;
    return e < 0 ? ld_bits{sb, 0} : ld_bits{uint16_t(sb | 0x7FFF), uint64_t(1) << 63};
  }
  int s = __builtin_clzll(v);
  uint64_t vn = v << s;
  uint32_t w[3];
  pow10_96(int(e), w);
  u128 low = u128(vn) * (uint64_t(w[1]) << 32 | w[2]);
  u128 high = u128(vn) * w[0];
  u128 p = (high << 32) + (low >> 32);  // floor(v x T / 2^32), below 2^128
  // For v = 1 and e = 0, s is 63, p is 2^126 and be is -62; one shift gives 2^127 and -63, which
  // packs as 1.0.
  int be = floor_log2_pow10(int(e)) + 1 - s;
  while (!(p >> 127)) {
    p <<= 1;
    --be;
  }
  return round_long_double(neg, be, uint64_t(p >> 64), uint64_t(p), d);
}

namespace {

ld_bits ld_value(bool neg, uint64_t head, uint64_t tail, int t, int64_t a, direction d, bool* erange) {
  ld_bits x = decimal_to_long_double(neg, head, a, d, erange);
  // The tail stands t decimal places below the head, hence a - t. Both parts and their sum are
  // each rounded in direction d.
  if (tail != 0) x = add_long_double(x, decimal_to_long_double(neg, tail, a - t, d, erange), d);
  int field = x.sign_exponent & 0x7FFF;
  if ((field == 0 && x.significand == 0) || field == 0x7FFF) *erange = true;
  return x;
}

}  // namespace

result32 text_to_float(const std::string& text, direction d) {
  pieces p = cut(text);
  uint32_t sb = uint32_t(p.negative) << 31;
  switch (p.what) {
    case pieces::none: return {0, 0, false};
    case pieces::infinity: return {sb | 0x7F800000, long(p.end), false};
    case pieces::nan:
      // The sign of the text is not carried into a NaN; the payload is cut to the 22 bits below
      // the quiet bit.
      return {0x7FC00000 | uint32_t(p.has_payload ? p.payload & 0x3FFFFF : 0), long(p.end), p.payload_overflow};
    case pieces::number: break;
  }
  // All digits were zero, so the result is a signed zero whatever the exponent says, with no range
  // error.
  if (p.significant.empty()) return {sb, long(p.end), false};
  // Digits after the ninth are cut off, not rounded, and each raises the exponent by one:
  // 1234567891.5 has 11 digits, so a = 0 + 2 - 1 = 1 and the value is 123456789 * 10^1.
  int64_t dropped = std::max<int64_t>(0, int64_t(p.significant.size()) - 9);
  // A saturated exponent is taken as it stands, so a long digit string cannot bring it back into
  // range.
  int64_t a = p.exponent_overflow ? p.exponent : p.exponent + dropped - p.fraction_digits;
  bool erange = false;
  uint32_t bits = float_value(p.negative, leading_value(p.significant, 0, 9), a, d, &erange);
  return {bits, long(p.end), erange};
}

result64 text_to_double(const std::string& text, direction d) {
  pieces p = cut(text);
  uint64_t sb = uint64_t(p.negative) << 63;
  switch (p.what) {
    case pieces::none: return {0, 0, false};
    case pieces::infinity: return {sb | 0x7FF0000000000000, long(p.end), false};
    case pieces::nan:
      return {0x7FF8000000000000 | (p.has_payload ? p.payload & 0x7FFFFFFFFFFFF : 0), long(p.end), p.payload_overflow};
    case pieces::number: break;
  }
  if (p.significant.empty()) return {sb, long(p.end), false};
  int64_t dropped = std::max<int64_t>(0, int64_t(p.significant.size()) - 19);
  int64_t a = p.exponent_overflow ? p.exponent : p.exponent + dropped - p.fraction_digits;
  bool erange = false;
  uint64_t bits = double_value(p.negative, leading_value(p.significant, 0, 19), a, d, &erange);
  return {bits, long(p.end), erange};
}

result80 text_to_long_double(const std::string& text, direction d) {
  pieces p = cut(text);
  uint16_t sb = uint16_t(p.negative << 15);
  switch (p.what) {
    case pieces::none: return {{0, 0}, 0, false};
    case pieces::infinity: return {{uint16_t(sb | 0x7FFF), uint64_t(1) << 63}, long(p.end), false};
    case pieces::nan:
      return {{0x7FFF, 0xC000000000000000 | (p.has_payload ? p.payload : 0)}, long(p.end), p.payload_overflow};
    case pieces::number: break;
  }
  if (p.significant.empty()) return {{sb, 0}, long(p.end), false};
  int64_t beyond = std::max<int64_t>(0, int64_t(p.significant.size()) - 19);
  // The second block holds at most 19 digits. Digits after the 38th only count in a through
  // beyond: with 45 digits, beyond is 26, t is 19 and the tail's power is 7 higher than the last
  // digit's.
  int t = int(std::min<int64_t>(beyond, 19));
  int64_t a = p.exponent_overflow ? p.exponent : p.exponent + beyond - p.fraction_digits;
  bool erange = false;
  ld_bits bits = ld_value(p.negative, leading_value(p.significant, 0, 19), leading_value(p.significant, 19, size_t(t)),
                          t, a, d, &erange);
  return {bits, long(p.end), erange};
}

namespace {

// The digit run: leading zeros, then the digits up to the first non-digit.
struct run {
  long end;
  std::string significant;
};

run cut_run(const std::string& digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  size_t b = i;
  while (i < digits.size() && digit(digits[i])) ++i;
  // end includes the leading zeros, so it is the offset of the first character that was not read.
  return {long(i), digits.substr(b, i - b)};
}

}  // namespace

result32 digits_to_float(const std::string& digits, int exponent, direction d) {
  run r = cut_run(digits);
  if (r.significant.empty()) return {0, r.end, false};
  // Widened before the addition, so an exponent near the limit of int does not wrap.
  int64_t a = int64_t(exponent) + std::max<int64_t>(0, int64_t(r.significant.size()) - 9);
  bool erange = false;
  uint32_t bits = float_value(false, leading_value(r.significant, 0, 9), a, d, &erange);
  return {bits, r.end, erange};
}

result64 digits_to_double(const std::string& digits, int exponent, direction d) {
  run r = cut_run(digits);
  if (r.significant.empty()) return {0, r.end, false};
  int64_t a = int64_t(exponent) + std::max<int64_t>(0, int64_t(r.significant.size()) - 19);
  bool erange = false;
  uint64_t bits = double_value(false, leading_value(r.significant, 0, 19), a, d, &erange);
  return {bits, r.end, erange};
}

result80 digits_to_long_double(const std::string& digits, int exponent, direction d) {
  run r = cut_run(digits);
  if (r.significant.empty()) return {{0, 0}, r.end, false};
  int64_t beyond = std::max<int64_t>(0, int64_t(r.significant.size()) - 19);
  int t = int(std::min<int64_t>(beyond, 19));
  bool erange = false;
  ld_bits bits = ld_value(false, leading_value(r.significant, 0, 19), leading_value(r.significant, 19, size_t(t)), t,
                          int64_t(exponent) + beyond, d, &erange);
  return {bits, r.end, erange};
}

// ---- distances ----

static int64_t ordered(uint64_t magnitude_order, bool negative) {
  // Maps sign and magnitude onto one number line on which both zeros fall on 0, so the smallest
  // subnormals of either sign are 2 apart.
  return negative ? -int64_t(magnitude_order) : int64_t(magnitude_order);
}

uint64_t ulps32(uint32_t a, uint32_t b) {
  int64_t x = ordered(a & 0x7FFFFFFF, a >> 31), y = ordered(b & 0x7FFFFFFF, b >> 31);
  return uint64_t(x > y ? x - y : y - x);
}

uint64_t ulps64(uint64_t a, uint64_t b) {
  int64_t x = ordered(a & ~(uint64_t(1) << 63), a >> 63), y = ordered(b & ~(uint64_t(1) << 63), b >> 63);
  return x > y ? uint64_t(x - y) : uint64_t(y - x);
}

u128 ulps80(ld_bits a, ld_bits b) {
  auto order = [](ld_bits v) -> __int128 {
    int field = v.sign_exponent & 0x7FFF;
    // Subtracting 1 from the field joins the ranges without a gap: the last subnormal is 2^63 - 1,
    // and field 1 with significand 2^63 follows as 2^63.
    __int128 m = field == 0 ? __int128(v.significand)
                            : __int128(field - 1) * (__int128(1) << 63) + __int128(v.significand);
    return v.sign_exponent >> 15 ? -m : m;
  };
  __int128 x = order(a), y = order(b);
  return u128(x > y ? x - y : y - x);
}

}  // namespace model
