// SPDX-License-Identifier: MIT
// The exact conversions against glibc's strtof, strtod and strtold in all four rounding
// directions: the same bits and ERANGE exactly when glibc sets it. The oracle text is
// spelt from the decimal number (or, for round_binary, a hexadecimal text of the same
// bits), so every case is an exact statement about one value.
#include <errno.h>
#include <fenv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact_parse/exact_core.h"
#include "support/random.h"
#include "support/rounding.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using ncv::exact::decimal_number;
using u128 = unsigned __int128;

using test::direction_name;
using test::directions;

uint64_t sample(uint64_t n) { return test::scaled(n * NUMTEXT_SWEEP_SCALE); }

// A decimal number as the reader hands it over, with its own storage.
struct number {
  std::string integer, fraction;
  int64_t exponent = 0;
  bool negative = false;

  decimal_number view() const {
    return {integer.data(), integer.size(), fraction.data(), fraction.size(), exponent, negative};
  }
  std::string text() const {
    std::string t = negative ? "-" : "";
    t += integer;
    if (!fraction.empty()) t += "." + fraction;
    t += "e" + std::to_string(exponent);
    return t;
  }
};

// digits x 10^exponent, the digits all before the point.
number from_digits(std::string digits, int64_t exponent, bool negative = false) {
  number n;
  n.integer = std::move(digits);
  n.exponent = exponent;
  n.negative = negative;
  return n;
}

// The same value spelt another way: the point moved by a random amount (the digits
// split between the runs, or leading and trailing zeros added), the exponent adjusted.
number respell(const number& n, test::rng& r) {
  std::string all = n.integer + n.fraction;
  int64_t exponent = n.exponent - int64_t(n.fraction.size());  // value = all x 10^exponent
  if (r.chance(30)) all = std::string(r.range(1, 30), '0') + all;
  if (r.chance(30)) {
    size_t z = r.range(1, 30);
    all += std::string(z, '0');
    exponent -= int64_t(z);
  }
  size_t cut = r.range(0, all.size());
  number m;
  m.integer = all.substr(0, cut);
  m.fraction = all.substr(cut);
  m.exponent = exponent + int64_t(m.fraction.size());
  m.negative = n.negative;
  if (m.integer.empty() && m.fraction.empty()) m.integer = "0";
  return m;
}

template <class T>
struct type;

template <>
struct type<float> {
  static float oracle(const char* s) { return strtof(s, nullptr); }
  static float convert(const decimal_number& n, bool& e) { return ncv::exact::to_float(n, e); }
  static bool same(float a, float b) { return __builtin_bit_cast(uint32_t, a) == __builtin_bit_cast(uint32_t, b); }
  static std::string show(float v) {
    char b[64];
    snprintf(b, sizeof b, "%a", double(v));
    return b;
  }
  static constexpr int precision = 24, min_exponent = -126, max_exponent = 127, digits = 9;
};

template <>
struct type<double> {
  static double oracle(const char* s) { return strtod(s, nullptr); }
  static double convert(const decimal_number& n, bool& e) { return ncv::exact::to_double(n, e); }
  static bool same(double a, double b) { return __builtin_bit_cast(uint64_t, a) == __builtin_bit_cast(uint64_t, b); }
  static std::string show(double v) {
    char b[64];
    snprintf(b, sizeof b, "%a", v);
    return b;
  }
  static constexpr int precision = 53, min_exponent = -1022, max_exponent = 1023, digits = 17;
};

struct x87 {
  uint64_t significand;
  uint16_t sign_exponent;
  uint16_t padding[3];
};

template <>
struct type<long double> {
  static long double oracle(const char* s) { return strtold(s, nullptr); }
  static long double convert(const decimal_number& n, bool& e) { return ncv::exact::to_long_double(n, e); }
  static bool same(long double a, long double b) {
    x87 x = __builtin_bit_cast(x87, a), y = __builtin_bit_cast(x87, b);
    return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
  }
  static std::string show(long double v) {
    char b[64];
    snprintf(b, sizeof b, "%La", v);
    return b;
  }
  static constexpr int precision = 64, min_exponent = -16382, max_exponent = 16383, digits = 21;
};

// Failures are reported for the first few cases only, every one counted.
struct tally {
  uint64_t cases = 0, failures = 0;
  ~tally() { EXPECT_EQ(failures, 0u) << "of " << cases << " cases"; }
};

std::string shorten(const std::string& s) { return s.size() <= 160 ? s : s.substr(0, 120) + "...(" + std::to_string(s.size()) + " bytes)"; }

template <class T>
void check(const number& n, tally& t) {
  ++t.cases;
  const std::string text = n.text();
  const decimal_number view = n.view();
  for (int d : directions) {
    fesetround(d);
    errno = 0;
    T want = type<T>::oracle(text.c_str());
    bool want_range = errno == ERANGE;
    bool range = false;
    T got = type<T>::convert(view, range);
    fesetround(FE_TONEAREST);
    if (!type<T>::same(got, want) || range != want_range) {
      if (++t.failures <= 10)
        ADD_FAILURE() << shorten(text) << " " << direction_name(d) << ": got " << type<T>::show(got)
                      << (range ? " ERANGE" : "") << ", glibc " << type<T>::show(want) << (want_range ? " ERANGE" : "");
    }
  }
}

// Exact decimal expansion of M x 2^E, as digits and the exponent of the last one.
struct decimal_expansion {
  std::string digits;
  int64_t exponent;
};

decimal_expansion expand(u128 m, int64_t e) {
  // base 10^9 limbs, least significant first
  std::vector<uint32_t> limbs;
  while (m != 0) {
    limbs.push_back(uint32_t(m % 1000000000));
    m /= 1000000000;
  }
  auto multiply = [&](uint32_t f, int64_t times) {
    for (int64_t k = 0; k < times; ++k) {
      uint64_t carry = 0;
      for (uint32_t& l : limbs) {
        carry += uint64_t(l) * f;
        l = uint32_t(carry % 1000000000);
        carry /= 1000000000;
      }
      for (; carry != 0; carry /= 1000000000) limbs.push_back(uint32_t(carry % 1000000000));
    }
  };
  int64_t exponent = 0;
  // by 2^13 and 5^13 at a time (both below 2^32 / 10^9 x 10^9)
  int64_t k = e >= 0 ? e : -e;
  uint32_t big = e >= 0 ? 8192 : 1220703125;
  multiply(big, k / 13);
  multiply(e >= 0 ? 2 : 5, k % 13);
  if (e < 0) exponent = e;
  std::string s;
  for (size_t i = limbs.size(); i-- > 0;) {
    char b[16];
    snprintf(b, sizeof b, i + 1 == limbs.size() ? "%u" : "%09u", limbs[i]);
    s += b;
  }
  if (s.empty()) s = "0";
  return {s, exponent};
}

// The expansion of M x 2^-k for many M with one k: 5^k once, then one product each.
class expansion_by_pow5 {
 public:
  decimal_expansion operator()(u128 m, int64_t k) {
    if (k != k_) {
      k_ = k;
      decimal_expansion p = expand(1, -k);
      pow5_.clear();  // base 10^9, least significant first
      for (size_t end = p.digits.size(); end > 0; end = end > 9 ? end - 9 : 0) {
        size_t begin = end > 9 ? end - 9 : 0;
        pow5_.push_back(uint32_t(strtoul(p.digits.substr(begin, end - begin).c_str(), nullptr, 10)));
      }
    }
    std::vector<uint32_t> f;
    for (; m != 0; m /= 1000000000) f.push_back(uint32_t(m % 1000000000));
    std::vector<uint64_t> r(pow5_.size() + f.size() + 1, 0);
    for (size_t j = 0; j < f.size(); ++j) {
      uint64_t carry = 0;
      for (size_t i = 0; i < pow5_.size() || carry; ++i) {
        uint64_t t = r[i + j] + (i < pow5_.size() ? uint64_t(pow5_[i]) * f[j] : 0) + carry;
        r[i + j] = t % 1000000000;
        carry = t / 1000000000;
      }
    }
    while (r.size() > 1 && r.back() == 0) r.pop_back();
    std::string s;
    for (size_t i = r.size(); i-- > 0;) {
      char b[16];
      snprintf(b, sizeof b, i + 1 == r.size() ? "%u" : "%09u", unsigned(r[i]));
      s += b;
    }
    return {s, -k};
  }

 private:
  int64_t k_ = -1;
  std::vector<uint32_t> pow5_;
};

// A finite non-negative value as m x 2^e with the unit in its last place 2^e.
template <class T>
void decompose(T x, u128& m, int64_t& e) {
  if constexpr (sizeof(T) == 4 || sizeof(T) == 8) {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U b = __builtin_bit_cast(U, x);
    constexpr int frac = type<T>::precision - 1;
    U field = b >> frac;
    m = b & ((U(1) << frac) - 1);
    if (field) m |= U(1) << frac;
    e = (field ? int64_t(field) : 1) + type<T>::min_exponent - 1 - frac;
  } else {
    x87 f = __builtin_bit_cast(x87, x);
    m = f.significand;
    int field = f.sign_exponent & 0x7fff;
    e = (field ? field : 1) - 16383 - 63;
  }
}

template <class T>
T random_finite(test::rng& r) {
  if constexpr (sizeof(T) == 4) {
    uint32_t b;
    do b = uint32_t(r.bits()) & 0x7fffffff;
    while ((b >> 23) == 0xff);
    return __builtin_bit_cast(float, b);
  } else if constexpr (sizeof(T) == 8) {
    uint64_t b;
    do b = r.bits() & 0x7fffffffffffffff;
    while ((b >> 52) == 0x7ff);
    return __builtin_bit_cast(double, b);
  } else {
    x87 f{};
    f.sign_exponent = uint16_t(r.range(0, 0x7ffe));
    f.significand = r.bits();
    if (f.sign_exponent == 0) f.significand &= ~(uint64_t(1) << 63);
    else f.significand |= uint64_t(1) << 63;
    return __builtin_bit_cast(long double, f);
  }
}

// A value between 2^-100 and 2^100, every significand bit random.
template <class T>
T random_moderate(test::rng& r) {
  x87 f{};
  f.sign_exponent = uint16_t(0x3fff - 100 + r.range(0, 200));
  f.significand = r.bits() | uint64_t(1) << 63;
  long double v = __builtin_bit_cast(long double, f);
  if constexpr (sizeof(T) == 16) return v;
  // cut to the type's precision by truncation (exact)
  int drop = 64 - type<T>::precision;
  f.significand = f.significand >> drop << drop;
  return T(__builtin_bit_cast(long double, f));
}

// Values whose neighbourhoods hold the range boundaries: zero, the subnormal ends, the
// smallest normal, one, the largest finite value.
template <class T>
std::vector<T> edge_values() {
  std::vector<T> v;
  if constexpr (sizeof(T) == 4) {
    for (uint32_t b : {0u, 1u, 2u, 3u, 0x7fffffu, 0x7ffffeu, 0x800000u, 0x800001u, 0x3f800000u, 0x7f7fffffu, 0x7f7ffffeu})
      v.push_back(__builtin_bit_cast(float, b));
  } else if constexpr (sizeof(T) == 8) {
    for (uint64_t b : {0ull, 1ull, 2ull, 3ull, 0xfffffffffffffull, 0xffffffffffffeull, 0x10000000000000ull,
                       0x10000000000001ull, 0x3ff0000000000000ull, 0x7fefffffffffffffull, 0x7feffffffffffffeull})
      v.push_back(__builtin_bit_cast(double, b));
  } else {
    struct {
      uint16_t e;
      uint64_t s;
    } list[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 0x7fffffffffffffff}, {0, 0x7ffffffffffffffe},
                {1, 0x8000000000000000}, {1, 0x8000000000000001}, {0x3fff, 0x8000000000000000},
                {0x7ffe, 0xffffffffffffffff}, {0x7ffe, 0xfffffffffffffffe}};
    for (auto& c : list) {
      x87 f{};
      f.sign_exponent = c.e;
      f.significand = c.s;
      v.push_back(__builtin_bit_cast(long double, f));
    }
  }
  return v;
}

// Around a finite x >= 0 and its upper neighbour x + 2^e: x itself and the midpoint,
// exactly, a little below (the expansion cut short) and a little above (a far 1).
template <class T>
void check_neighbourhood(T x, bool negative, test::rng& r, tally& t, size_t far = 0) {
  u128 m;
  int64_t e;
  decompose(x, m, e);
  for (int half = 0; half < 2; ++half) {
    u128 mm = half ? 2 * m + 1 : m;
    if (mm == 0) continue;
    decimal_expansion x10 = expand(mm, half ? e - 1 : e);
    number exact = from_digits(x10.digits, x10.exponent, negative);
    check<T>(r.chance(50) ? respell(exact, r) : exact, t);
    if (x10.digits.size() > 1) {
      size_t cut = r.range(1, x10.digits.size() - 1);
      check<T>(from_digits(x10.digits.substr(0, cut), x10.exponent + int64_t(x10.digits.size() - cut), negative), t);
    }
    size_t zeros = far ? far : r.range(0, 40);
    check<T>(from_digits(x10.digits + std::string(zeros, '0') + "1", x10.exponent - int64_t(zeros) - 1, negative), t);
  }
}

template <class T>
class ExactCore : public ::testing::Test {};
using types = ::testing::Types<float, double, long double>;
TYPED_TEST_SUITE(ExactCore, types);

TYPED_TEST(ExactCore, RoundTripAndShortTexts) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(1);
  tally t;
  for (uint64_t i = 0, count = sample(20000); i < count; ++i) {
    T x = random_finite<T>(r);
    int digits = r.chance(50) ? type<T>::digits : int(r.range(1, type<T>::digits + 2));
    char b[128];
    snprintf(b, sizeof b, "%.*Le", digits - 1, (long double)x);
    const char* point = strchr(b, '.');
    const char* ex = strchr(b, 'e');
    number n;
    n.integer = std::string(b, 1);
    if (point) n.fraction = std::string(point + 1, ex);
    n.exponent = strtoll(ex + 1, nullptr, 10);
    n.negative = r.chance(50);
    check<T>(r.chance(50) ? respell(n, r) : n, t);
  }
}

TYPED_TEST(ExactCore, RandomDigitStrings) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(2);
  tally t;
  const int lo = type<T>::min_exponent * 3 / 10 - type<T>::precision / 3 - 25;
  const int hi = type<T>::max_exponent * 3 / 10 + 5;
  for (uint64_t i = 0, count = sample(20000); i < count; ++i) {
    size_t len = r.chance(70) ? r.range(1, 20) : r.range(21, 60);
    std::string d;
    for (size_t k = 0; k < len; ++k) d += char('0' + r.range(0, 9));
    check<T>(respell(from_digits(d, int64_t(r.range(0, uint64_t(hi - lo))) + lo, r.chance(50)), r), t);
  }
}

TYPED_TEST(ExactCore, HalfwayAndBoundaryPoints) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(3);
  tally t;
  for (T x : edge_values<T>()) check_neighbourhood<T>(x, r.chance(50), r, t);
  for (uint64_t i = 0, n = sample(sizeof(T) > 8 ? 1500 : 4000); i < n; ++i) {
    T x = random_finite<T>(r);
    if (r.chance(80)) x = random_moderate<T>(r);  // most where the expansions are short
    check_neighbourhood<T>(x, r.chance(50), r, t);
  }
}

// Below the smallest normal value glibc reports ERANGE for an inexact result that is
// tiny after rounding: 2^emin - 2^(emin - p - 1), where rounding to the full precision
// reaches 2^emin, separates the tiny values from the others; just below it, the
// subnormal midpoint 2^emin - 2^(emin - p). Each exactly, a little below and a little
// above, with either sign, in every direction; and the same at the overflow threshold
// 2^(emax + 1) - 2^(emax - p), the midpoint above the largest finite value.
//
// glibc 2.36 misrounds some of these: a value in [2^(emin - 1), 2^emin) whose p + 1
// significant bits end in a 1 with nothing after it is rounded by strtof and strtod
// (decimal and hexadecimal alike) as if that last bit were zero, so that
// (2^25 - 3) x 2^-151 rounds upward to the largest float subnormal, below the value,
// without ERANGE. There the exact values of float and double are checked against the
// processor instead: strtold reads them exactly (64 bits suffice, in long double's
// normal range), the conversion to the type rounds in the direction, and its
// underflow flag (x86 detects tininess after rounding) and overflow flag stand for
// ERANGE. long double has no wider type; its exact values at the tininess threshold
// are left to RoundBinary's and the neighbourhood tests' bit patterns.
template <class T>
void check_exact_dyadic(const number& n, tally& t) {
  ++t.cases;
  const std::string text = n.text();
  for (int d : directions) {
    fesetround(d);
    long double exact = strtold(text.c_str(), nullptr);
    feclearexcept(FE_ALL_EXCEPT);
    volatile T want = T(exact);
    bool want_range = fetestexcept(FE_UNDERFLOW | FE_OVERFLOW) != 0;
    bool range = false;
    T got = type<T>::convert(n.view(), range);
    fesetround(FE_TONEAREST);
    if (!type<T>::same(got, want) || range != want_range) {
      if (++t.failures <= 10)
        ADD_FAILURE() << shorten(text) << " " << direction_name(d) << ": got " << type<T>::show(got)
                      << (range ? " ERANGE" : "") << ", processor " << type<T>::show(want) << (want_range ? " ERANGE" : "");
    }
  }
}

TYPED_TEST(ExactCore, TininessAndOverflowThresholds) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(6);
  tally t;
  constexpr int p = type<T>::precision, emin = type<T>::min_exponent, emax = type<T>::max_exponent;
  const u128 top = (u128(1) << (p + 1)) - 1;  // 2^(p + 1) - 1
  struct point {
    u128 m;
    int64_t e;
  } points[] = {{top, emin - p - 1}, {top - 2, emin - p - 1}, {top - 1, emin - p - 1}, {top, emax - p}};
  for (const point& c : points) {
    decimal_expansion x = expand(c.m, c.e);
    for (bool negative : {false, true}) {
      bool glibc_fault = c.e == emin - p - 1 && (c.m & 1);
      if (sizeof(T) <= 8)
        check_exact_dyadic<T>(from_digits(x.digits, x.exponent, negative), t);
      else if (!glibc_fault)
        check<T>(from_digits(x.digits, x.exponent, negative), t);
      size_t cut = r.range(1, x.digits.size() - 1);
      check<T>(from_digits(x.digits.substr(0, cut), x.exponent + int64_t(x.digits.size() - cut), negative), t);
      check<T>(from_digits(x.digits + "0001", x.exponent - 4, negative), t);
      check<T>(respell(from_digits(x.digits + std::string(3000, '0') + "1", x.exponent - 3001, negative), r), t);
    }
  }
}

// Overflow and underflow with ERANGE raise the processor's overflow and underflow
// flags, as glibc's products do.
TYPED_TEST(ExactCore, RangeErrorsRaiseFlags) {
  using T = TypeParam;
  for (const char* d : {"1", "5", "12345678901234567890123"})
    for (int64_t e : {int64_t(-5000), int64_t(-100000), int64_t(5000), int64_t(100000)})
      for (int dir : directions) {
        number n = from_digits(d, e, dir == FE_DOWNWARD);
        fesetround(dir);
        feclearexcept(FE_ALL_EXCEPT);
        (void)type<T>::oracle(n.text().c_str());
        int want = fetestexcept(FE_OVERFLOW | FE_UNDERFLOW);
        feclearexcept(FE_ALL_EXCEPT);
        bool range = false;
        (void)type<T>::convert(n.view(), range);
        int got = fetestexcept(FE_OVERFLOW | FE_UNDERFLOW);
        fesetround(FE_TONEAREST);
        EXPECT_EQ(got, want) << n.text() << " " << direction_name(dir);
        EXPECT_TRUE(range) << n.text() << " " << direction_name(dir);
      }
}

// Digits far beyond any that can matter, non-zero only at the end: their sticky bit
// alone breaks a tie or leaves an exact value.
TYPED_TEST(ExactCore, LongDigitStrings) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(4);
  tally t;
  for (T x : edge_values<T>()) check_neighbourhood<T>(x, false, r, t, 20000);
  for (T x : {T(1), T(0.5), T(3), T(1e10), T(1e-10)}) check_neighbourhood<T>(x, true, r, t, 100000);
  // one, then a million zeros, then a one: just above one
  std::string big = "1" + std::string(1000000, '0') + "1";
  check<T>(from_digits(big, -1000001), t);
  check<T>(from_digits(big, 0), t);  // far out of range
  number n;
  n.integer = "0";
  n.fraction = std::string(1000000, '0') + "1234";
  n.exponent = 1000000 + 2;
  check<T>(n, t);
}

TYPED_TEST(ExactCore, HugeAndTinyExponents) {
  using T = TypeParam;
  tally t;
  const int64_t limit = ncv::exact::exponent_limit;
  for (int64_t e : {limit, -limit, limit - 1, -limit + 1, int64_t(1) << 40, -(int64_t(1) << 40), int64_t(5000),
                    int64_t(-5000), int64_t(4933), int64_t(-4951), int64_t(-4970), int64_t(309), int64_t(-324),
                    int64_t(-343), int64_t(39), int64_t(-46), int64_t(-65)})
    for (const char* d : {"0", "1", "9", "12345678901234567890123", "000"}) {
      check<T>(from_digits(d, e), t);
      check<T>(from_digits(d, e, true), t);
    }
  // zero with a huge exponent, and a non-zero digit after many zeros
  number n;
  n.integer = std::string(5000, '0');
  n.fraction = std::string(5000, '0') + "7";
  n.exponent = 5000;
  check<T>(n, t);
  n.exponent = -limit;
  check<T>(n, t);
  n.fraction = "";
  n.exponent = limit;
  check<T>(n, t);
}

TYPED_TEST(ExactCore, ExactPowersOfTenAndTwo) {
  using T = TypeParam;
  tally t;
  for (int e = -5000; e <= 5000; ++e) check<T>(from_digits("1", e), t);
  for (int e = -200; e <= 200; ++e) {
    decimal_expansion x = expand(1, e);
    check<T>(from_digits(x.digits, x.exponent), t);
  }
}

// round_binary against a hexadecimal text of the same bits, at every rounding and
// range boundary: exponents through the subnormal range, the normal ends and far
// beyond, significands with runs of ones or zeros below a random position (which puts
// the bits after the rounding position at just below, at and just above half).
//
// glibc rounds a hexadecimal text with a subnormal result as if the bit after the
// leading precision bits were zero (its round bit is dropped when the significand is
// shifted into the subnormal position): 0xdde4008p-162 is 28402.0009765625 times the
// smallest float subnormal, which strtof rounds upward to 28402 without ERANGE. Its
// decimal reader has no such fault, so below the smallest normal the oracle is strtod
// on the value's exact decimal expansion (plus a far 1 for the sticky bit).
template <class T>
void check_binary(bool negative, uint64_t high, uint64_t low, bool sticky, int64_t exponent, tally& t,
                  expansion_by_pow5& expand_subnormal) {
  ++t.cases;
  char hex[128];
  snprintf(hex, sizeof hex, "%s0x%016llx%016llx%sp%lld", negative ? "-" : "", (unsigned long long)high,
           (unsigned long long)low, sticky ? ".1" : "", (long long)(exponent - 64));
  std::string text = hex;
  // glibc's decimal reader misrounds too where the value lies in the binade below the
  // smallest normal with p + 1 significant bits, the last one set (see
  // TininessAndOverflowThresholds): the processor's conversion decides those for float
  // and double; long double has no wider type to read them exactly.
  constexpr int p = type<T>::precision;
  const u128 bits = u128(high) << 64 | low;
  const bool glibc_fault = exponent + 63 == type<T>::min_exponent - 1 && !sticky &&
                           (bits & ((u128(1) << (128 - p)) - 1)) == u128(1) << (127 - p);
  if (glibc_fault && sizeof(T) > 8) return;
  if (high != 0 && exponent + 63 < type<T>::min_exponent && exponent + 63 > type<T>::min_exponent - 400) {
    decimal_expansion x = expand_subnormal(u128(high) << 64 | low, 64 - exponent);
    if (sticky) {
      x.digits += std::string(5, '0') + "1";
      x.exponent -= 6;
    }
    text = from_digits(x.digits, x.exponent, negative).text();
  }
  for (int d : directions) {
    fesetround(d);
    errno = 0;
    T want;
    bool want_range;
    if (glibc_fault) {
      long double exact = strtold(text.c_str(), nullptr);
      feclearexcept(FE_ALL_EXCEPT);
      volatile T converted = T(exact);
      want = converted;
      want_range = fetestexcept(FE_UNDERFLOW) != 0;
    } else {
      want = type<T>::oracle(text.c_str());
      want_range = errno == ERANGE;
    }
    bool range = false;
    T got = ncv::exact::round_binary<T>(negative, high, low, sticky, exponent, range);
    if constexpr (sizeof(T) <= 8) {
      // the 64-bit form, with the low word folded into its sticky bit
      bool range64 = false;
      T got64 = ncv::exact::round_binary<T>(negative, high, sticky || low != 0, exponent, range64);
      if (!type<T>::same(got64, got) || range64 != range) range = !want_range;
    }
    fesetround(FE_TONEAREST);
    if (!type<T>::same(got, want) || range != want_range) {
      if (++t.failures <= 10)
        ADD_FAILURE() << hex << " " << direction_name(d) << ": got " << type<T>::show(got) << (range ? " ERANGE" : "")
                      << ", glibc " << type<T>::show(want) << (want_range ? " ERANGE" : "");
    }
  }
}

TYPED_TEST(ExactCore, RoundBinary) {
  using T = TypeParam;
  NUMTEXT_SEED_TRACE();
  test::rng r(5);
  tally t;
  constexpr int p = type<T>::precision, emin = type<T>::min_exponent, emax = type<T>::max_exponent;
  expansion_by_pow5 by_pow5;
  std::vector<int64_t> leads;
  for (int64_t e = emin - p - 3; e <= emin + 2; ++e) leads.push_back(e);
  for (int64_t e = emax - 2; e <= emax + 2; ++e) leads.push_back(e);
  for (int64_t e : {int64_t(0), int64_t(-1), int64_t(1) << 40, -(int64_t(1) << 40)}) leads.push_back(e);
  for (int64_t lead : leads) {
    // the decimal oracle of the subnormal range is slow for long double's
    const bool decimal_oracle = lead < emin && lead > emin - 400;
    for (uint64_t i = 0, n = sample(decimal_oracle && p == 64 ? 20 : 300); i < n; ++i) {
      u128 x = u128(r.bits()) << 64 | r.bits();
      unsigned cut = unsigned(r.range(0, 127));
      u128 below = (u128(1) << cut) - 1;
      switch (r.range(0, 3)) {
        case 0: x &= ~below; break;
        case 1: x |= below; break;
        case 2: x = (x & ~below) | (u128(1) << cut >> 1); break;
        default: break;
      }
      x |= u128(1) << 127;
      check_binary<T>(r.chance(50), uint64_t(x >> 64), uint64_t(x), r.chance(30), lead - 63, t, by_pow5);
    }
  }
  check_binary<T>(false, 0, 0, false, 0, t, by_pow5);
  check_binary<T>(true, 0, 0, false, 0, t, by_pow5);
}

}  // namespace
