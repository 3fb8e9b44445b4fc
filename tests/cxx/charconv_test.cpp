// SPDX-License-Identifier: MIT
// numtext.hpp against libstdc++'s <charconv>: every overload on random samples of every
// type, base and format, compared in text, pointer, error and value; short buffers end
// at a guard page, texts too. The printf styles are also compared with snprintf in all
// four rounding directions, and from_chars is checked to round to nearest in each.
#include "numtext.hpp"

#include <ctype.h>
#include <errno.h>
#include <fenv.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <stdio.h>
#include <string.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"
#include "support/x87.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

// The sample sizes below, times the sweep scale (the long twin of this test).
uint64_t samples(uint64_t n) { return test::scaled(n * NUMTEXT_SWEEP_SCALE); }

constexpr int kDirections[] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
constexpr int kLibraryBases[] = {10, 16, 8};

const char* format_name(std::chars_format f) {
  switch (f) {
    case std::chars_format::scientific: return "scientific";
    case std::chars_format::fixed: return "fixed";
    case std::chars_format::hex: return "hex";
    case std::chars_format::general: return "general";
  }
  return "other";
}

// The bytes that hold a value (10 for the x87 long double).
template <class T>
std::string bits_of(T v) {
  constexpr size_t n = std::is_same_v<T, long double> ? 10 : sizeof(T);
  unsigned char b[sizeof(T)];
  memcpy(b, &v, sizeof(T));
  std::string s;
  char hex[3];
  for (size_t i = n; i-- > 0;) {
    snprintf(hex, sizeof hex, "%02x", b[i]);
    s += hex;
  }
  return s;
}

// --- to_chars ----------------------------------------------------------------------

// The text std::to_chars writes, from a roomy buffer.
template <class F>
std::string std_text(F&& to_chars) {
  char buf[8192];
  std::to_chars_result r = to_chars(buf, buf + sizeof buf);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// numtext's to_chars into buffers that end at a guard page: the whole text with room,
// exactly its length, one byte less and none. `call` is (first, last) -> result.
template <class F>
void expect_to_chars(const std::string& want, F&& call, const std::string& what) {
  static const test::guarded_region region;
  SCOPED_TRACE(what + " -> \"" + want + "\"");
  size_t n = want.size();
  for (size_t room : {n + 7, n, n - 1, size_t(0)}) {
    if (room > region.page_size() || (room == n - 1 && n == 0)) continue;
    char* first = region.tail(room);
    std::to_chars_result r = call(first, first + room);
    if (room >= n) {
      ASSERT_EQ(r.ec, std::errc()) << "room " << room;
      ASSERT_EQ(r.ptr, first + n) << "room " << room;
      ASSERT_EQ(std::string(first, n), want) << "room " << room;
    } else {
      ASSERT_EQ(r.ec, std::errc::value_too_large) << "room " << room;
      ASSERT_EQ(r.ptr, first + room) << "room " << room;
    }
  }
}

template <class T>
void compare_integer_to_chars(T v, int base) {
  std::string want = std_text([&](char* f, char* l) { return std::to_chars(f, l, v, base); });
  expect_to_chars(want, [&](char* f, char* l) { return numtext::to_chars(f, l, v, base); },
                  std::to_string(v) + " base " + std::to_string(base));
  if (base == 10) {
    std::to_chars_result r{};
    expect_to_chars(want, [&](char* f, char* l) { return r = numtext::to_chars(f, l, v); },
                    std::to_string(v) + " default base");
  }
}

template <class T>
T random_integer(test::rng& g) {
  uint64_t b = g.bits_of_random_length();
  if (g.chance(5)) b = g.chance(50) ? uint64_t(std::numeric_limits<T>::max()) : uint64_t(std::numeric_limits<T>::min());
  T v = T(b);
  using U = std::make_unsigned_t<T>;
  if (std::is_signed_v<T> && g.chance(50)) v = T(U(U(0) - U(v)));
  return v;
}

template <class T>
void integer_to_chars_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(20000); i < n; ++i) {
    T v = random_integer<T>(g);
    int base = g.chance(60) ? kLibraryBases[g.range(0, 2)] : int(g.range(2, 36));
    compare_integer_to_chars(v, base);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxToChars, IntegersInEveryBase) {
  integer_to_chars_sample<int32_t>(1);
  integer_to_chars_sample<uint32_t>(2);
  integer_to_chars_sample<int64_t>(3);
  integer_to_chars_sample<uint64_t>(4);
  // The other integer types go through the 32-bit and 64-bit functions.
  integer_to_chars_sample<long long>(5);
  integer_to_chars_sample<unsigned long long>(6);
  integer_to_chars_sample<short>(7);
  integer_to_chars_sample<unsigned char>(8);
  integer_to_chars_sample<signed char>(9);
  integer_to_chars_sample<char>(10);
}

TEST(CxxToChars, IntegerExtremes) {
  for (int base : {2, 8, 10, 16, 36}) {
    compare_integer_to_chars(std::numeric_limits<int32_t>::min(), base);
    compare_integer_to_chars(std::numeric_limits<int64_t>::min(), base);
    compare_integer_to_chars(std::numeric_limits<uint64_t>::max(), base);
    compare_integer_to_chars(0, base);
  }
}

TEST(CxxToChars, BaseOutsideTheRange) {
  char buf[70];
  for (int base : {-1, 0, 1, 37, 100}) {
    std::to_chars_result r = numtext::to_chars(buf, buf + sizeof buf, 42, base);
    EXPECT_EQ(r.ec, std::errc::invalid_argument) << base;
    EXPECT_EQ(r.ptr, buf) << base;
  }
}

// numtext::to_string of every integer type gives std::to_string's text.
template <class T>
void integer_to_string_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(2000); i < n; ++i) {
    T v = random_integer<T>(g);
    ASSERT_EQ(numtext::to_string(v), std::to_string(v));
  }
}

TEST(CxxToString, Integers) {
  integer_to_string_sample<int>(41);
  integer_to_string_sample<unsigned>(42);
  integer_to_string_sample<long>(43);
  integer_to_string_sample<unsigned long>(44);
  integer_to_string_sample<long long>(45);
  integer_to_string_sample<unsigned long long>(46);
  integer_to_string_sample<short>(47);
  integer_to_string_sample<signed char>(48);
  EXPECT_EQ(numtext::to_string(true), std::to_string(true));
  EXPECT_EQ(numtext::to_string('A'), std::to_string('A'));
}

#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
// __int128 and unsigned __int128 (GNU dialects, where libstdc++ takes them): every base,
// both directions, beside libstdc++.
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

template <class T>
void int128_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(20000); i < n; ++i) {
    uint128 b = uint128(g.bits_of_random_length()) << g.range(0, 64) | g.bits_of_random_length();
    if (g.chance(5)) b = g.chance(50) ? uint128(~uint128(0) >> std::is_signed_v<T>) : uint128(1) << 127;
    T v = T(b);
    int base = g.chance(30) ? kLibraryBases[g.range(0, 2)] : int(g.range(2, 36));
    std::string want = std_text([&](char* f, char* l) { return std::to_chars(f, l, v, base); });
    expect_to_chars(want, [&](char* f, char* l) { return numtext::to_chars(f, l, v, base); },
                    "128-bit base " + std::to_string(base) + " " + want);
    if (testing::Test::HasFatalFailure()) return;
    // The text read back, and changed: a digit more (out of range beyond the largest),
    // a leading "-", a stray letter.
    std::string text = want;
    if (g.chance(20)) text += char('0' + g.range(0, 9));
    if (g.chance(10)) text.insert(text.begin() + long(g.range(0, text.size())), 'z');
    if (g.chance(10)) text = "-" + text;
    T got = T(77), ref = T(77);
    std::from_chars_result r = numtext::from_chars(text.data(), text.data() + text.size(), got, base);
    std::from_chars_result s = std::from_chars(text.data(), text.data() + text.size(), ref, base);
    ASSERT_EQ(r.ptr, s.ptr) << text << " base " << base;
    ASSERT_EQ(r.ec, s.ec) << text << " base " << base;
    ASSERT_TRUE(got == ref) << text << " base " << base;
  }
}

TEST(CxxToChars, Int128InEveryBase) {
  int128_sample<int128>(51);
  int128_sample<uint128>(52);
  char buf[8];
  EXPECT_EQ(numtext::to_chars(buf, buf + sizeof buf, int128(1) << 100, 37).ec,
            std::errc::invalid_argument);
  EXPECT_EQ(numtext::to_string(-(int128(1) << 100)), "-1267650600228229401496703205376");
  EXPECT_EQ(numtext::to_string(~uint128(0)), "340282366920938463463374607431768211455");
}
#endif

template <class T>
T random_float(test::rng& g) {
  T v;
  if constexpr (std::is_same_v<T, long double>) {
    // A random x87 value: random exponent field, the integer bit set for normals and
    // clear for subnormals.
    uint64_t s = g.bits();
    unsigned e = unsigned(g.range(0, 0x7fff));
    if (g.chance(70)) e = unsigned(g.range(16383 - 80, 16383 + 80));
    if (g.chance(10)) s >>= g.range(1, 63);
    s = e == 0 ? s & ~(uint64_t(1) << 63) : s | (uint64_t(1) << 63);
    uint16_t top = uint16_t(e | (g.chance(50) ? 0x8000 : 0));
    memset(&v, 0, sizeof v);
    memcpy(&v, &s, 8);
    memcpy(reinterpret_cast<char*>(&v) + 8, &top, 2);
  } else {
    using U = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    U b = U(g.bits());
    if (g.chance(60)) {
      // A value near 1, where every precision matters.
      T x = T(g.range(0, 1000000)) / T(1000) * std::pow(T(10), T(int(g.range(0, 30)) - 15));
      memcpy(&b, &x, sizeof b);
      if (g.chance(50)) b = U(b ^ U(g.range(0, 3)));
    }
    memcpy(&v, &b, sizeof v);
  }
  return v;
}

template <class T>
void shortest_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(100000); i < n; ++i) {
    T v = random_float<T>(g);
    std::string want = std_text([&](char* f, char* l) { return std::to_chars(f, l, v); });
    expect_to_chars(want, [&](char* f, char* l) { return numtext::to_chars(f, l, v); },
                    "shortest " + bits_of(v));
    ASSERT_EQ(numtext::to_string(v), want);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxToChars, Shortest) {
  shortest_sample<double>(11);
  shortest_sample<float>(12);
}

constexpr std::chars_format kFormats[] = {std::chars_format::general, std::chars_format::scientific,
                                          std::chars_format::fixed, std::chars_format::hex};
// The shortest text without a precision: std::to_chars(first, last, value, fmt) for
// each format, and for long double also without a format.
template <class T>
void compare_shortest(T v) {
  static std::vector<char> roomy(20000);
  auto std_shortest = [&](auto&&... fmt) {
    std::to_chars_result r = std::to_chars(roomy.data(), roomy.data() + roomy.size(), v, fmt...);
    EXPECT_EQ(r.ec, std::errc()) << bits_of(v);
    return std::string(roomy.data(), r.ptr);
  };
  for (std::chars_format f : kFormats) {
    std::string want = std_shortest(f);
    expect_to_chars(want, [&](char* a, char* b) { return numtext::to_chars(a, b, v, f); },
                    std::string(format_name(f)) + " shortest " + bits_of(v));
    if (testing::Test::HasFatalFailure()) return;
  }
  if constexpr (std::is_same_v<T, long double>) {
    std::string want = std_shortest();
    expect_to_chars(want, [&](char* a, char* b) { return numtext::to_chars(a, b, v); },
                    "shortest " + bits_of(v));
    ASSERT_EQ(numtext::to_string(v), want);
  }
}

// Values where the shortest digits take the long road: powers of two (closer to the
// lower neighbour), integers above 2^53 (2^24) that the fixed layout prints exactly,
// the ends of the range and the layout's thresholds.
template <class T>
std::vector<T> shortest_edges() {
  std::vector<T> v = {T(0), -T(0), T(1), T(0.1), T(1.5), T(100000), T(1e6), T(123456),
                      T(1234567), T(1e-4), T(1e-5), T(1.25e-5), T(9.5), T(999999.5),
                      std::numeric_limits<T>::max(), std::numeric_limits<T>::min(),
                      std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::infinity(),
                      -std::numeric_limits<T>::infinity(), std::numeric_limits<T>::quiet_NaN(),
                      -std::numeric_limits<T>::quiet_NaN()};
  for (int e = std::numeric_limits<T>::min_exponent - 1; e <= std::numeric_limits<T>::max_exponent - 1;
       e += std::is_same_v<T, long double> ? 97 : 7)
    v.push_back(std::ldexp(T(1), e));
  T big = std::ldexp(T(1), std::numeric_limits<T>::digits);
  for (int k = 1; k < 200; k += 3) v.push_back(big * T(k) + big * T(k % 2));
  for (T x = T(1e15); x < T(1e24); x *= T(10)) v.push_back(-x);
  return v;
}

template <class T>
void shortest_format_sample(uint64_t salt, uint64_t count) {
  NUMTEXT_SEED_TRACE();
  for (T v : shortest_edges<T>()) {
    compare_shortest(v);
    if (testing::Test::HasFatalFailure()) return;
  }
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(count); i < n; ++i) {
    T v = random_float<T>(g);
    // Long double fixed texts of huge and tiny values run to thousands of digits.
    if (std::is_same_v<T, long double> && !(std::fabs(v) < 1e300L && std::fabs(v) > 1e-300L) &&
        !g.chance(5))
      continue;
    compare_shortest(v);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxToChars, ShortestInEveryFormat) {
  shortest_format_sample<double>(13, 20000);
  shortest_format_sample<float>(14, 20000);
}

// libstdc++'s shortest long double, also where the caller rounds in another direction
// (the text never depends on it).
TEST(CxxToChars, ShortestLongDouble) {
  shortest_format_sample<long double>(15, 3000);
  // Values of 2^65 and more whose significand is a multiple of 5^(q - 1) and not of
  // 5^q, q = floor((e - 65) log10 2) - 1: where libstdc++'s digits are not the closest.
  test::rng g(16);
  for (int e = 70; e <= 160; ++e) {
    int q = int(std::floor((e - 65) * std::log10(2.0))) - 1;
    uint64_t power = 1;
    for (int i = 0; i < q - 1; ++i) power *= 5;
    if (q - 1 > 27) break;  // 5^(q - 1) no longer fits a significand
    uint64_t least = (uint64_t(1) << 63) / power + 1;
    for (int i = 0; i < 40; ++i) {
      uint64_t k = least + g.range(0, least / 2);
      if (k % 5 == 0) ++k;
      uint64_t significand = k * power;
      long double v;
      uint16_t top = uint16_t(16383 + e);
      memset(&v, 0, sizeof v);
      memcpy(&v, &significand, 8);
      memcpy(reinterpret_cast<char*>(&v) + 8, &top, 2);
      compare_shortest(v);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  for (int d : kDirections) {
    test::rounding_guard rs(d);
    for (long double v : {0.1L, 1.5L, -2.5e-4000L, 0x1p-16445L, 0x1p16383L, 1e21L, 1e22L,
                          0.3L, 123456789012345678901.0L})
      compare_shortest(v);
  }
}


int random_precision(test::rng& g, std::chars_format f, bool is_long_double) {
  if (g.chance(10)) return -int(g.range(1, 3));
  if (g.chance(5)) return int(g.range(0, is_long_double && f == std::chars_format::fixed ? 200 : 800));
  return int(g.range(0, 25));
}

template <class T>
void precision_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(20000); i < n; ++i) {
    T v = random_float<T>(g);
    std::chars_format f = kFormats[g.range(0, 3)];
    // Long double "%f" texts of huge values run to thousands of digits: keep them few.
    if (std::is_same_v<T, long double> && f == std::chars_format::fixed && std::fabs(v) > 1e60L &&
        !g.chance(2))
      continue;
    int p = random_precision(g, f, std::is_same_v<T, long double>);
    std::string want = std_text([&](char* a, char* b) { return std::to_chars(a, b, v, f, p); });
    if (testing::Test::HasFatalFailure()) return;
    if (want.size() > 4000) continue;
    expect_to_chars(want, [&](char* a, char* b) { return numtext::to_chars(a, b, v, f, p); },
                    std::string(format_name(f)) + " " + std::to_string(p) + " " + bits_of(v));
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxToChars, PrecisionInEveryFormat) {
  precision_sample<double>(21);
  precision_sample<float>(22);
  precision_sample<long double>(23);
}

TEST(CxxToChars, HexEdges) {
  auto check = [](auto v, int p) {
    std::string want = std_text([&](char* a, char* b) { return std::to_chars(a, b, v, std::chars_format::hex, p); });
    expect_to_chars(want, [&](char* a, char* b) { return numtext::to_chars(a, b, v, std::chars_format::hex, p); },
                    "hex " + std::to_string(p) + " " + bits_of(v));
  };
  for (int p : {-1, 0, 1, 2, 3, 12, 13, 14, 15, 16, 30}) {
    for (double v : {0x1.8p0, 0x1.28p0, 0x1.38p0, 0x1.fffffffffffffp1023, 0x0.fffffffffffffp-1022,
                     0x0.0000000000001p-1022, 0x0.8p-1022, 0.0, -0.0, 1.0 / 0.0, -1.0 / 0.0,
                     std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()}) {
      check(v, p);
      check(float(v), p);
      check((long double)v, p);
    }
    for (long double v : {0x1.f8p0L, 0x1.ffffffffffffffffp0L, 0x1.fffffffffffffffep16383L,
                          std::numeric_limits<long double>::denorm_min(),
                          std::numeric_limits<long double>::min() * 0.9999L,
                          std::numeric_limits<long double>::min()})
      check(v, p);
    for (float v : {0x1.fffffep127f, 0x0.fffffep-126f, std::numeric_limits<float>::denorm_min()}) check(v, p);
  }
}

TEST(CxxToChars, OtherFormatValuesActAsGeneral) {
  for (int f : {0, 5, 6, 7}) {
    char a[64], b[64];
    std::to_chars_result r = numtext::to_chars(a, a + sizeof a, 1234.5678, std::chars_format(f), 3);
    std::to_chars_result s = std::to_chars(b, b + sizeof b, 1234.5678, std::chars_format(f), 3);
    EXPECT_EQ(std::string(a, r.ptr), std::string(b, s.ptr)) << f;
  }
}

// The printf styles follow the caller's rounding direction as snprintf does (libstdc++
// rounds to nearest in all of them).
template <class T>
void directed_precision_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  // printf's conversion for each of kFormats, for float and double and for long double
  static const char* const printf_formats[3] = {"%.*g", "%.*e", "%.*f"};
  static const char* const long_double_formats[3] = {"%.*Lg", "%.*Le", "%.*Lf"};
  for (uint64_t i = 0, n = samples(6000); i < n; ++i) {
    T v = random_float<T>(g);
    int k = int(g.range(0, 2));
    std::chars_format f = kFormats[k];
    int p = int(g.range(0, 20));
    if (f == std::chars_format::fixed && !(std::fabs(v) < T(1e30))) continue;
    for (int d : kDirections) {
      test::rounding_guard rs(d);
      char want[512];
      int n1;
      if constexpr (std::is_same_v<T, long double>)
        n1 = snprintf(want, sizeof want, long_double_formats[k], p, v);
      else
        n1 = snprintf(want, sizeof want, printf_formats[k], p, double(v));
      char got[512];
      std::to_chars_result r = numtext::to_chars(got, got + sizeof got, v, f, p);
      ASSERT_EQ(r.ec, std::errc());
      ASSERT_EQ(std::string(got, r.ptr), std::string(want, size_t(n1)))
          << format_name(f) << " " << p << " " << bits_of(v) << " direction " << d;
    }
  }
}

TEST(CxxToChars, PrecisionFollowsTheRoundingDirection) {
  directed_precision_sample<double>(31);
  directed_precision_sample<float>(32);
  directed_precision_sample<long double>(33);
}

// --- from_chars --------------------------------------------------------------------

// numtext parses text placed against a guard page, libstdc++ a copy, into values starting from the same
// sentinel; pointer, error and value (bits) must agree, and errno is left alone.
template <class T, class Arg>
void compare_from_chars(const std::string& text, Arg arg) {
  static const test::guarded_region region;
  const char* t = region.place(text);
  T want = T(77), got = T(77);
  // libstdc++'s long double reader runs strlen over the text: it reads the terminated
  // copy, numtext the guarded one.
  std::from_chars_result s = std::from_chars(text.c_str(), text.c_str() + text.size(), want, arg);
  s.ptr = t + (s.ptr - text.c_str());
  errno = 1234;
  std::from_chars_result r = numtext::from_chars(t, t + text.size(), got, arg);
  ASSERT_EQ(errno, 1234) << "\"" << text << "\"";
  if constexpr (std::is_same_v<T, long double>) {
    // where glibc's strtold takes an inexact hexadecimal subnormal for exact (see
    // LongDoubleHexSubnormalsGlibcTakesForExact)
    if (int(arg) == int(std::chars_format::hex) && s.ec == std::errc() &&
        r.ec == std::errc::result_out_of_range && std::fabs(want) < std::numeric_limits<T>::min()) {
      ASSERT_EQ(r.ptr, s.ptr) << "\"" << text << "\"";
      ASSERT_EQ(got, T(77)) << "\"" << text << "\"";
      return;
    }
  }
  ASSERT_EQ(r.ec, s.ec) << "\"" << text << "\" arg " << int(arg);
  ASSERT_EQ(r.ptr - t, s.ptr - t) << "\"" << text << "\" arg " << int(arg);
  if constexpr (std::is_floating_point_v<T>) {
    // libstdc++'s hexadecimal reader gives float and double NaNs one fixed pattern,
    // positive whatever the sign; numtext gives the quiet NaN with the sign as in the
    // other formats.
    if (!std::is_same_v<T, long double> && int(arg) == int(std::chars_format::hex) &&
        std::isnan(want)) {
      T nan = std::numeric_limits<T>::quiet_NaN();
      ASSERT_EQ(bits_of(got), bits_of(text[0] == '-' ? -nan : nan)) << "\"" << text << "\"";
      return;
    }
    ASSERT_EQ(bits_of(got), bits_of(want)) << "\"" << text << "\" arg " << int(arg);
  }
  else
    ASSERT_EQ(got, want) << "\"" << text << "\" arg " << int(arg);
}

const char kDigits36[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string random_integer_text(test::rng& g, int base) {
  std::string s;
  unsigned shape = unsigned(g.range(0, 99));
  if (shape < 8) s += "+- \t0x"[g.range(0, 5)];
  if (g.chance(30)) s += '-';
  if (g.chance(15)) s += std::string(g.range(1, 25), '0');
  size_t n = g.chance(5) ? g.range(0, 80) : g.range(0, 22);
  for (size_t i = 0; i < n; ++i) {
    unsigned d = unsigned(g.range(0, unsigned(base) - 1));
    s += d >= 10 && g.chance(50) ? kDigits36[d + 26] : kDigits36[d];
  }
  if (g.chance(30)) s += " -+.xzZ9"[g.range(0, 7)];
  return s;
}

template <class T>
void integer_from_chars_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(60000); i < n; ++i) {
    int base = g.chance(60) ? kLibraryBases[g.range(0, 2)] : int(g.range(2, 36));
    std::string text;
    if (g.chance(40)) {
      // The type's own texts and their neighbours: the range edges.
      char buf[80];
      T v = random_integer<T>(g);
      std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, base);
      text.assign(buf, r.ptr);
      if (g.chance(30) && !text.empty()) text.back() = kDigits36[g.range(0, unsigned(base) - 1)];
      if (g.chance(10)) text += kDigits36[g.range(0, unsigned(base) - 1)];
    } else {
      text = random_integer_text(g, base);
    }
    compare_from_chars<T>(text, base);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxFromChars, IntegersInEveryBase) {
  integer_from_chars_sample<int32_t>(41);
  integer_from_chars_sample<uint32_t>(42);
  integer_from_chars_sample<int64_t>(43);
  integer_from_chars_sample<uint64_t>(44);
  integer_from_chars_sample<long long>(45);
  integer_from_chars_sample<short>(46);
  integer_from_chars_sample<unsigned short>(47);
  integer_from_chars_sample<signed char>(48);
  integer_from_chars_sample<unsigned char>(49);
}

TEST(CxxFromChars, IntegerCases) {
  struct c {
    const char* text;
    int base;
  } cases[] = {{"", 10}, {"-", 10}, {"+5", 10}, {" 5", 10}, {"-0", 10}, {"0x1f", 16},
               {"-80000000", 16}, {"-80000001", 16}, {"7fffffff", 16}, {"80000000", 16},
               {"-2147483648", 10}, {"-2147483649", 10}, {"2147483647", 10}, {"2147483648", 10},
               {"-20000000000", 8}, {"4294967295", 10}, {"4294967296", 10},
               {"000000000000000000000000000000004294967295", 10},
               {"99999999999999999999999999999999999999", 10}, {"zz", 36}, {"ZZ", 36}, {"11", 2}};
  for (const c& k : cases) {
    compare_from_chars<int32_t>(k.text, k.base);
    compare_from_chars<uint32_t>(k.text, k.base);
    compare_from_chars<int64_t>(k.text, k.base);
    compare_from_chars<uint64_t>(k.text, k.base);
  }
  int v = 5;
  const char twelve[] = "12";
  for (int base : {-3, 0, 1, 37}) {
    std::from_chars_result r = numtext::from_chars(twelve, twelve + 2, v, base);
    EXPECT_EQ(r.ec, std::errc::invalid_argument);
    EXPECT_EQ(v, 5);
  }
}

// A decimal text of one of many shapes: the round trips of random values, random
// digit strings with exponents around every edge of the range, halfway cases, long
// runs of digits, words, and bytes that end or spoil the number.
template <class T>
std::string random_float_text(test::rng& g) {
  std::string s;
  unsigned shape = unsigned(g.range(0, 99));
  char buf[1200];
  if (shape < 25) {
    T v = random_float<T>(g);
    int p = int(g.range(0, 40));
    snprintf(buf, sizeof buf, g.chance(50) ? "%.*Le" : "%.*Lg", p, (long double)v);
    s = buf;
  } else if (shape < 35) {
    // Near the midpoint of two neighbouring values of T.
    T v = std::fabs(random_float<T>(g));
    if (!std::isfinite(v)) v = T(1.5);
    long double mid = ((long double)v + (long double)std::nextafter(v, std::numeric_limits<T>::infinity())) / 2;
    snprintf(buf, sizeof buf, "%.*Le", int(g.range(15, 45)), mid);
    s = buf;
  } else if (shape < 75) {
    if (g.chance(40)) s += '-';
    size_t ni = g.range(0, g.chance(5) ? 400 : 22), nf = g.range(0, g.chance(5) ? 400 : 22);
    for (size_t i = 0; i < ni; ++i) s += char('0' + g.range(0, 9));
    if (nf > 0 || g.chance(20)) s += '.';
    for (size_t i = 0; i < nf; ++i) s += char('0' + g.range(0, 9));
    if (g.chance(70)) {
      s += g.chance(50) ? 'e' : 'E';
      if (g.chance(50)) s += g.chance(50) ? '-' : '+';
      int edge = std::numeric_limits<T>::max_exponent10;
      int lo = std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::max_digits10 - 30;
      long e = g.chance(60) ? long(g.range(0, 40)) : long(g.range(0, uint64_t(edge - lo)));
      if (g.chance(2)) e = long(g.range(0, 99999999));
      s += std::to_string(e);
    }
  } else if (shape < 85) {
    static const char* const words[] = {"inf", "INF", "infinity", "Infinity", "infin", "infinit",
                                        "nan", "NaN", "nan()", "nan(123)", "nan(0x7f)", "nan(abc_9)",
                                        "nan(", "nan(1", "nan(-)", "in", "na", "i", "n"};
    if (g.chance(40)) s += '-';
    s += words[g.range(0, sizeof words / sizeof *words - 1)];
  } else {
    static const char* const odd[] = {"+1", " 1", "-", ".", "-.", ".e1", "1e", "1e+", "1e-", "1.",
                                      ".5", "0x1p3", "0X1P-3", "--1", "-+1", "1.5.3", "1..5",
                                      "e5", "-e5", "1e5e5", "00000", "0.000", "-0", "0e999999999"};
    s = odd[g.range(0, sizeof odd / sizeof *odd - 1)];
  }
  if (g.chance(20)) s += " e+-.x5pP"[g.range(0, 8)];
  return s;
}

// A hexadecimal text for chars_format::hex (without "0x").
template <class T>
std::string random_hex_text(test::rng& g) {
  std::string s;
  if (g.chance(10)) return random_float_text<T>(g);
  if (g.chance(40)) s += '-';
  if (g.chance(10)) s += std::string(g.range(1, 30), '0');
  size_t ni = g.range(0, g.chance(5) ? 100 : 18), nf = g.range(0, g.chance(5) ? 100 : 18);
  for (size_t i = 0; i < ni; ++i) s += kDigits36[g.range(0, 15)];
  if (nf > 0 || g.chance(20)) s += '.';
  for (size_t i = 0; i < nf; ++i) s += g.chance(80) ? kDigits36[g.range(0, 15)] : kDigits36[g.range(0, 15) + (g.chance(50) ? 26 : 0)];
  if (g.chance(80)) {
    s += g.chance(50) ? 'p' : 'P';
    if (g.chance(50)) s += g.chance(50) ? '-' : '+';
    int lo = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits - 20;
    int hi = std::numeric_limits<T>::max_exponent + 20;
    long e = g.chance(50) ? long(g.range(0, 70)) : long(g.range(0, uint64_t(hi - lo)));
    if (g.chance(2)) e = long(g.range(0, 999999999));
    s += std::to_string(e);
  }
  if (g.chance(20)) s += " e+-.x5pP"[g.range(0, 8)];
  return s;
}

template <class T>
void float_from_chars_sample(uint64_t salt, uint64_t count) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(count); i < n; ++i) {
    std::chars_format f = kFormats[g.range(0, 3)];
    std::string text = f == std::chars_format::hex ? random_hex_text<T>(g) : random_float_text<T>(g);
    compare_from_chars<T>(text, f);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(CxxFromChars, FloatingPointInEveryFormat) {
  float_from_chars_sample<double>(51, 150000);
  float_from_chars_sample<float>(52, 150000);
  float_from_chars_sample<long double>(53, 40000);
}

// The default format is general.
TEST(CxxFromChars, DefaultFormatIsGeneral) {
  const char text[] = "-12.5e-3x";
  double a = 0, b = 0;
  std::from_chars_result r = numtext::from_chars(text, text + 9, a);
  std::from_chars_result s = std::from_chars(text, text + 9, b);
  EXPECT_EQ(r.ptr, s.ptr);
  EXPECT_EQ(a, b);
}

TEST(CxxFromChars, RangeEdges) {
  const char* const texts[] = {
      "1e400", "-1e400", "1e-400", "2e-324", "3e-324", "4e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "1e-310", "1.7976931348623157e308", "1.7976931348623158e308",
      "1.7976931348623159e308", "3.4028235e38", "3.4028236e38", "1e-45", "7e-46", "7.1e-46",
      "1e-38", "1.1754942e-38", "2.2250738585072011e-308", "2.2250738585072012e-308",
      "1e-4940", "1e-4950", "3.6e-4951", "1.8e-4951", "1.9e-4951", "3.3621031431120935063e-4932",
      "1.18973149535723176502e4932", "1.18973149535723176508e4932", "1e5000", "0e-99999", "0e99999",
      "000000000000000000000000000000000001e-400"};
  for (const char* t : texts) {
    for (std::chars_format f : kFormats) {
      compare_from_chars<float>(t, f);
      compare_from_chars<double>(t, f);
      compare_from_chars<long double>(t, f);
    }
  }
  const char* const hex[] = {"1p-1074", "1p-1075", "1.8p-1075", "1p1024", "1.fffffffffffff8p1023",
                             "1.fffffffffffff7p1023", "1p-149", "1p-150", "1.000001p-150", "1p128",
                             "1p-16445", "1p-16446", "1.8p-16446", "1p16384", "0.0p99999999999999999",
                             "1p-99999999999999999999", "1p99999999999999999999"};
  for (const char* t : hex) {
    compare_from_chars<float>(t, std::chars_format::hex);
    compare_from_chars<double>(t, std::chars_format::hex);
    compare_from_chars<long double>(t, std::chars_format::hex);
  }
}

// NaN payloads: long double is read by strtold, as libstdc++ reads it, and a payload
// beyond 64 bits is strtold's ERANGE, so result_out_of_range with the value left alone;
// float and double read the payload as libstdc++ does, in range. In every direction.
TEST(CxxFromChars, NanPayloads) {
  const char* const texts[] = {
      "nan(123456789012345678901234567890)", "-nan(123456789012345678901234567890)",
      "nan(18446744073709551615)", "nan(18446744073709551616)", "nan(0xffffffffffffffffff)",
      "NaN(0x123)", "nan(0777)", "nan(abc_Z9)", "nan()", "nan(", "nan(12", "nan(1 )", "nan(0x)",
      "nan(99999999999999999999999999999999999999999999999999)x"};
  for (int d : kDirections) {
    test::rounding_guard rs(d);
    for (const char* t : texts) {
      for (std::chars_format f : kFormats) {
        compare_from_chars<float>(t, f);
        compare_from_chars<double>(t, f);
        compare_from_chars<long double>(t, f);
      }
      compare_from_chars<long double>(t, std::chars_format::hex);
    }
  }
}

// Long double hexadecimal texts of 17 significant digits below the smallest normal
// value, which no subnormal holds exactly: glibc's strtold loses the bit after the
// precision and takes them for exact, so libstdc++ reports its value in range; numtext
// reads them correctly rounded and inexact, out of range as every inexact subnormal
// long double is.
TEST(CxxFromChars, LongDoubleHexSubnormalsGlibcTakesForExact) {
  for (const char* text : {"1.791ad10d46d1cbadp-16383", "1.52d99c92da336481p-16388"}) {
    long double v = 7;
    std::from_chars_result r = numtext::from_chars(text, text + strlen(text), v, std::chars_format::hex);
    EXPECT_EQ(r.ec, std::errc::result_out_of_range) << text;
    EXPECT_EQ(r.ptr, text + strlen(text)) << text;
    EXPECT_EQ(v, 7) << text;
  }
}

// Hexadecimal texts longer than the digits kept: the dropped digits still decide the
// rounding.
TEST(CxxFromChars, LongHexTexts) {
  for (const char* head : {"1.00000000000008", "1.0000000000000800000000000000000000000000", "1.000001", "1.00000000000000008"}) {
    for (const char* tail : {"", "0", "00000000000000000000000000000001", "1"}) {
      std::string t = std::string(head) + tail + "p0";
      compare_from_chars<float>(t, std::chars_format::hex);
      compare_from_chars<double>(t, std::chars_format::hex);
      compare_from_chars<long double>(t, std::chars_format::hex);
      std::string u = "0000000000000000000000000000000000000" + std::string(head).replace(1, 1, "") + tail + "p-60";
      compare_from_chars<double>(u, std::chars_format::hex);
      compare_from_chars<long double>(u, std::chars_format::hex);
    }
  }
}

// from_chars rounds to nearest in every rounding direction, and leaves the direction.
template <class T>
void directed_from_chars_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  for (uint64_t i = 0, n = samples(8000); i < n; ++i) {
    bool hex = g.chance(20);
    std::string text = hex ? random_hex_text<T>(g) : random_float_text<T>(g);
    std::chars_format f = hex ? std::chars_format::hex : std::chars_format::general;
    T want = T(77);
    std::from_chars_result s = std::from_chars(text.data(), text.data() + text.size(), want, f);
    for (int d : kDirections) {
      test::rounding_guard rs(d);
      T got = T(77);
      std::from_chars_result r = numtext::from_chars(text.data(), text.data() + text.size(), got, f);
      ASSERT_EQ(fegetround(), d);
      if (std::is_same_v<T, long double> && hex && s.ec == std::errc() &&
          r.ec == std::errc::result_out_of_range && std::fabs(want) < std::numeric_limits<T>::min())
        continue;  // glibc's strtold and an inexact subnormal, as above
      ASSERT_EQ(r.ec, s.ec) << text << " direction " << d;
      ASSERT_EQ(r.ptr, s.ptr) << text << " direction " << d;
      if (hex && !std::is_same_v<T, long double> && std::isnan(want))
        ASSERT_TRUE(std::isnan(got)) << text;
      else
        ASSERT_EQ(bits_of(got), bits_of(want)) << text << " direction " << d;
    }
  }
}

// The x87 precision field at 24 or 53 bits does not reach long double from_chars: the
// results are libstdc++'s at 64 bits, and the control word comes back as it was.
TEST(CxxFromChars, LongDoubleWhateverTheX87Precision) {
  NUMTEXT_SEED_TRACE();
  test::rng g(64);
  for (uint64_t i = 0, n = samples(3000); i < n; ++i) {
    std::string text = i == 0 ? "0.1" : i == 1 ? "9223372036854775809" : random_float_text<long double>(g);
    long double want = 77;
    std::from_chars_result s = std::from_chars(text.data(), text.data() + text.size(), want);
    for (int bits : {53, 24}) {
      long double got = 77;
      std::from_chars_result r;
      uint16_t set, after;
      {
        test::x87_precision_guard pc(bits);
        set = test::x87_control_word();
        r = numtext::from_chars(text.data(), text.data() + text.size(), got);
        after = test::x87_control_word();
      }
      ASSERT_EQ(after, set) << text;
      ASSERT_EQ(r.ec, s.ec) << text << " at " << bits << " bits";
      ASSERT_EQ(r.ptr, s.ptr) << text << " at " << bits << " bits";
      ASSERT_EQ(bits_of(got), bits_of(want)) << text << " at " << bits << " bits";
    }
  }
}

TEST(CxxFromChars, RoundsToNearestInEveryDirection) {
  directed_from_chars_sample<double>(61);
  directed_from_chars_sample<float>(62);
  directed_from_chars_sample<long double>(63);
}

// A program may set the two units' directions apart (fldcw, ldmxcsr): from_chars still
// rounds to nearest, on the roads that round in integers by the x87 direction and on
// those that are one SSE operation, and both control words come back as they were.
template <class T>
void directions_apart_sample(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::rng g(salt);
  const char* fixed[] = {"0.10000000000000001", "3.14159265358979323846", "1e23", "0.3", "1.17549435e-38",
                         "4.9406564584124654e-324", "1.7976931348623157e308"};
  const uint16_t cw = test::x87_control_word();
  const unsigned mxcsr = __builtin_ia32_stmxcsr();
  for (uint64_t i = 0, n = samples(3000); i < n; ++i) {
    std::string text = i < std::size(fixed) ? fixed[i] : random_float_text<T>(g);
    T want = T(77);
    std::from_chars_result s = std::from_chars(text.data(), text.data() + text.size(), want);
    for (unsigned d = 1; d < 4; ++d) {
      for (bool x87 : {true, false}) {
        T got = T(77);
        std::from_chars_result r;
        uint16_t cw_after;
        unsigned mxcsr_after;
        if (x87) {
          test::set_x87_control_word(uint16_t((cw & ~0x0c00u) | d << 10));
          r = numtext::from_chars(text.data(), text.data() + text.size(), got);
          cw_after = test::x87_control_word();
          mxcsr_after = __builtin_ia32_stmxcsr();
          test::set_x87_control_word(cw);
          ASSERT_EQ(cw_after, uint16_t((cw & ~0x0c00u) | d << 10)) << text;
          ASSERT_EQ(mxcsr_after & 0x6000u, mxcsr & 0x6000u) << text;
        } else {
          __builtin_ia32_ldmxcsr((mxcsr & ~0x6000u) | d << 13);
          r = numtext::from_chars(text.data(), text.data() + text.size(), got);
          mxcsr_after = __builtin_ia32_stmxcsr();
          cw_after = test::x87_control_word();
          __builtin_ia32_ldmxcsr(mxcsr);
          ASSERT_EQ(mxcsr_after & 0x6000u, d << 13) << text;
          ASSERT_EQ(cw_after, cw) << text;
        }
        const char* unit = x87 ? "x87" : "SSE";
        ASSERT_EQ(r.ec, s.ec) << text << " " << unit << " direction " << d;
        ASSERT_EQ(r.ptr, s.ptr) << text << " " << unit << " direction " << d;
        ASSERT_EQ(bits_of(got), bits_of(want)) << text << " " << unit << " direction " << d;
      }
    }
  }
}

TEST(CxxFromChars, RoundsToNearestWithTheDirectionsApart) {
  directions_apart_sample<double>(65);
  directions_apart_sample<float>(66);
  directions_apart_sample<long double>(67);
}

}  // namespace

namespace {

// Under a locale whose decimal point is ",", from_chars still reads "." (and only ".")
// and to_chars still writes it. The locale is built by the test's fixture (LOCPATH);
// without it the test is skipped.
TEST(CxxLocale, CommaDecimalPoint) {
  locale_t comma;
  {
#if defined(__SANITIZE_ADDRESS__)
    // glibc keeps a path string of a locale loaded by LOCPATH for good
    __lsan::ScopedDisabler glibc_keeps_it;
#endif
    comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  }
  if (comma == locale_t(0)) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  locale_t caller = uselocale(comma);
  ASSERT_STREQ(nl_langinfo(RADIXCHAR), ",");
  NUMTEXT_SEED_TRACE();
  test::rng g(71);
  for (uint64_t i = 0, n = samples(3000); i < n; ++i) {
    std::chars_format f = kFormats[g.range(0, 2)];
    std::string text = g.chance(20) ? "1,5" : random_float_text<double>(g);
    compare_from_chars<double>(text, f);
    compare_from_chars<float>(text, f);
    compare_from_chars<long double>(text, f);
    if (testing::Test::HasFatalFailure()) break;
  }
  char buf[64];
  std::to_chars_result r = numtext::to_chars(buf, buf + sizeof buf, 1.5, std::chars_format::fixed, 2);
  EXPECT_EQ(std::string(buf, r.ptr), "1.50");
  r = numtext::to_chars(buf, buf + sizeof buf, 2.5L, std::chars_format::general, 3);
  EXPECT_EQ(std::string(buf, r.ptr), "2.5");
  r = numtext::to_chars(buf, buf + sizeof buf, 0.25);
  EXPECT_EQ(std::string(buf, r.ptr), "0.25");
  uselocale(caller);
  freelocale(comma);
}

// Under Turkish locales, where tolower('I') is not 'i', the words still match in
// either ASCII case, as libstdc++ matches them: every case of every letter.
TEST(CxxLocale, TurkishWords) {
  for (const char* name : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    locale_t turkish;
    {
#if defined(__SANITIZE_ADDRESS__)
      __lsan::ScopedDisabler glibc_keeps_it;
#endif
      turkish = newlocale(LC_ALL_MASK, name, locale_t(0));
    }
    if (turkish == locale_t(0)) {
      printf("no %s locale: skipped\n", name);
      continue;
    }
    locale_t caller = uselocale(turkish);
    EXPECT_NE(tolower('I'), 'i') << name;
    for (const char* word : {"infinity", "nan(0x5)"}) {
      const size_t n = strlen(word);
      for (unsigned mask = 0; mask < (1u << n); ++mask) {
        std::string w = word;
        for (size_t i = 0; i < n; ++i)
          if ((mask >> i & 1) && w[i] >= 'a' && w[i] <= 'z') w[i] = char(w[i] - 'a' + 'A');
        if (word[0] == 'n' && (mask >> 4) != 0) continue;  // the payload's cases once
        for (const std::string& t : {w, "-" + w, w.substr(0, 3), "-" + w.substr(0, 5), w + "x"}) {
          compare_from_chars<float>(t, std::chars_format::general);
          compare_from_chars<double>(t, std::chars_format::general);
          compare_from_chars<long double>(t, std::chars_format::general);
          compare_from_chars<long double>(t, std::chars_format::hex);
        }
      }
    }
    uselocale(caller);
    freelocale(turkish);
  }
}

}  // namespace
