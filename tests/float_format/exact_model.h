/* SPDX-License-Identifier: MIT */
// An exact model of the binary-to-decimal contracts, written from the contracts alone:
// the value and the power of ten are formed as big integers, and the significand and
// remainder come from an exact long division.
#ifndef NUMTEXT_TESTS_FLOAT_FORMAT_EXACT_MODEL_H
#define NUMTEXT_TESTS_FLOAT_FORMAT_EXACT_MODEL_H

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>

namespace model {

// Non-negative integer of up to 16 64-bit limbs (1024 bits), least significant first.
class big {
 public:
  static constexpr int max_limbs = 16;

  explicit big(uint64_t v = 0) : n_(v ? 1 : 0) { w_[0] = v; }

  big& mul(uint64_t f) {
    unsigned __int128 carry = 0;
    for (int i = 0; i < n_; ++i) {
      carry += (unsigned __int128)w_[i] * f;
      w_[i] = uint64_t(carry);
      carry >>= 64;
    }
    if (carry) push(uint64_t(carry));
    return *this;
  }
  big& mul_pow5(int n) {
    for (; n >= 27; n -= 27) mul(7450580596923828125ull);  // 5^27
    uint64_t f = 1;
    while (n-- > 0) f *= 5;
    return mul(f);
  }
  big& shl(int s) {
    if (n_ == 0) return *this;
    int limbs = s / 64, bits = s % 64;
    int n = n_ + limbs + 1;
    if (n > max_limbs) abort();
    for (int i = n - 1; i >= 0; --i) {
      int src = i - limbs;
      uint64_t hi = src >= 0 && src < n_ ? w_[src] : 0;
      uint64_t lo = src - 1 >= 0 && src - 1 < n_ ? w_[src - 1] : 0;
      w_[i] = bits ? hi << bits | lo >> (64 - bits) : hi;
    }
    n_ = n;
    trim();
    return *this;
  }
  big& shr1() {
    for (int i = 0; i < n_; ++i) w_[i] = w_[i] >> 1 | (i + 1 < n_ ? w_[i + 1] << 63 : 0);
    trim();
    return *this;
  }
  big& add(const big& o) {
    unsigned __int128 carry = 0;
    int n = std::max(n_, o.n_);
    for (int i = 0; i < n; ++i) {
      carry += (unsigned __int128)(i < n_ ? w_[i] : 0) + (i < o.n_ ? o.w_[i] : 0);
      w_[i] = uint64_t(carry);
      carry >>= 64;
    }
    n_ = n;
    if (carry) push(1);
    return *this;
  }
  big& sub(const big& o) {  // requires *this >= o
    uint64_t borrow = 0;
    for (int i = 0; i < n_; ++i) {
      uint64_t b = i < o.n_ ? o.w_[i] : 0;
      uint64_t d = w_[i] - b - borrow;
      borrow = (w_[i] < b || (w_[i] == b && borrow)) ? 1 : 0;
      w_[i] = d;
    }
    trim();
    return *this;
  }
  int cmp(const big& o) const {
    if (n_ != o.n_) return n_ < o.n_ ? -1 : 1;
    for (int i = n_ - 1; i >= 0; --i)
      if (w_[i] != o.w_[i]) return w_[i] < o.w_[i] ? -1 : 1;
    return 0;
  }
  bool zero() const { return n_ == 0; }
  int bit_length() const { return n_ == 0 ? 0 : 64 * (n_ - 1) + 64 - __builtin_clzll(w_[n_ - 1]); }

 private:
  void push(uint64_t v) {
    if (n_ == max_limbs) abort();
    w_[n_++] = v;
  }
  void trim() {
    while (n_ > 0 && w_[n_ - 1] == 0) --n_;
  }
  uint64_t w_[max_limbs];
  int n_;
};

// floor(num / den), which must be below 2^64; num becomes the remainder.
inline uint64_t divide(big& num, const big& den) {
  int top = num.bit_length() - den.bit_length();
  if (top < 0) return 0;
  if (top > 63) abort();
  big d = den;
  d.shl(top);
  uint64_t q = 0;
  for (int i = top; i >= 0; --i, d.shr1()) {
    if (num.cmp(d) >= 0) {
      num.sub(d);
      q |= uint64_t(1) << i;
    }
  }
  return q;
}

// x = sig * 2^e exactly.
struct binary {
  uint64_t sig;
  int e;
};

inline binary split(double x) {
  uint64_t bits;
  memcpy(&bits, &x, 8);
  uint64_t field = bits >> 52 & 0x7ff, frac = bits & ((uint64_t(1) << 52) - 1);
  return field ? binary{frac | uint64_t(1) << 52, int(field) - 1075} : binary{frac, -1074};
}

inline binary split(float x) {
  uint32_t bits;
  memcpy(&bits, &x, 4);
  uint32_t field = bits >> 23 & 0xff, frac = bits & ((1u << 23) - 1);
  return field ? binary{frac | 1u << 23, int(field) - 150} : binary{frac, -149};
}

// x * 10^t = num / den.
struct ratio {
  big num, den;
};

inline ratio scaled(binary x, int t) {
  ratio r{big(x.sig), big(1)};
  if (t >= 0)
    r.num.mul_pow5(t);
  else
    r.den.mul_pow5(-t);
  int s = x.e + t;
  if (s >= 0)
    r.num.shl(s);
  else
    r.den.shl(-s);
  return r;
}

struct decimal {
  uint64_t q;
  int32_t k;
  double hint;
  bool operator==(const decimal&) const = default;
};

// k = floor(log10 x), q = floor(x * 10^(17-k)), hint from f = x * 10^(17-k) - q.
inline decimal binary64(double x) {
  binary b = split(x);
  int32_t k = int32_t(floorl(log10l((long double)x)));  // a guess, corrected below
  for (;;) {
    ratio r = scaled(b, 17 - k);
    big limit = r.den;
    limit.mul(1000000000000000000ull);  // q < 10^18 <=> num < 10^18 den
    if (r.num.cmp(limit) >= 0) {
      ++k;
      continue;
    }
    uint64_t q = divide(r.num, r.den);
    if (q < 100000000000000000ull) {
      --k;
      continue;
    }
    double hint = 0;
    if (!r.num.zero()) {
      r.num.shl(1);
      int c = r.num.cmp(r.den);
      hint = c < 0 ? 0.25 : c == 0 ? 0.5 : 0.75;
    }
    return {q, k, hint};
  }
}

// k: the smallest with N = x * 10^(-k) < 10^9 - 1/2; q = floor(N + 1/2); hint from
// r = N - q. Aborts if N < 10^8 - 1/2 (the contract's lower bound).
inline decimal binary32(float x) {
  binary b = split(x);
  // 2N < 2 * 10^9 - 1, with N = num / den
  auto fits = [&](int32_t k) {
    ratio r = scaled(b, -k);
    big lhs = r.num, rhs = r.den;
    lhs.mul(2);
    rhs.mul(1999999999);
    return lhs.cmp(rhs) < 0;
  };
  int32_t k = int32_t(floor(log10((double)x))) - 8;
  while (!fits(k)) ++k;
  while (fits(k - 1)) --k;
  ratio r = scaled(b, -k);
  big low = r.den, twice = r.num;
  low.mul(199999999);
  twice.mul(2);
  if (twice.cmp(low) < 0) abort();
  // q = floor((2 num + den) / (2 den)); the remainder rem = 2 num + den - 2 q den
  // gives r = (rem - den) / (2 den).
  big n2 = twice, d2 = r.den;
  n2.add(r.den);
  d2.mul(2);
  uint64_t q = divide(n2, d2);
  int c = n2.cmp(r.den);
  double hint;
  if (c == 0)
    hint = 0;
  else if (n2.zero())
    hint = -0.5;
  else
    hint = c > 0 ? 0.25 : -0.25;
  return {q, k, hint};
}

}  // namespace model

#endif
