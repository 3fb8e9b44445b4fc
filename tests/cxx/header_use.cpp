// SPDX-License-Identifier: MIT
// Every overload of numtext.hpp once, compiled under each language version and
// compiler with every warning an error, and run: the overloads resolve for each
// argument type a program passes (int, long long, short, char ...) and give the texts.
#include "numtext.hpp"
#include "numtext.hpp"

#include <stdio.h>
#include <string.h>

namespace {

int failures = 0;

void expect(const char* what, const char* first, std::to_chars_result r, const char* want) {
  size_t n = size_t(r.ptr - first);
  if (r.ec != std::errc() || n != strlen(want) || memcmp(first, want, n) != 0) {
    printf("FAIL %s: \"%.*s\", want \"%s\"\n", what, int(n), first, want);
    ++failures;
  }
}

template <class T>
void expect_parse(const char* what, const char* text, T want, std::errc ec = std::errc()) {
  T got{};
  std::from_chars_result r = numtext::from_chars(text, text + strlen(text), got);
  if (r.ec != ec || (ec == std::errc() && !(got == want))) {
    printf("FAIL %s: \"%s\"\n", what, text);
    ++failures;
  }
}

// After "using namespace numtext;" unqualified calls are numtext's, also those with a
// std::chars_format argument, which would otherwise find std::to_chars and
// std::from_chars as well and be ambiguous.
namespace unqualified {
using namespace numtext;

void calls(char* b, char* e) {
  expect("unqualified %f", b, to_chars(b, e, 1.5, std::chars_format::fixed, 2), "1.50");
  expect("unqualified fixed", b, to_chars(b, e, 1.5f, std::chars_format::fixed), "1.5");
  expect("unqualified shortest long double", b, to_chars(b, e, 1.5L), "1.5");
  expect("unqualified integer", b, to_chars(b, e, 255, 16), "ff");
  double v = 0;
  const char t[] = "1.8p1";
  std::from_chars_result r = from_chars(t, t + 5, v, std::chars_format::hex);
  if (r.ec != std::errc() || v != 3.0) {
    printf("FAIL unqualified from_chars\n");
    ++failures;
  }
  if (to_string(5) != "5") {
    printf("FAIL unqualified to_string\n");
    ++failures;
  }
}
}  // namespace unqualified

}  // namespace

int main() {
  char b[64];
  char* e = b + sizeof b;
  expect("int", b, numtext::to_chars(b, e, -42), "-42");
  expect("unsigned", b, numtext::to_chars(b, e, 42u, 16), "2a");
  expect("long", b, numtext::to_chars(b, e, -42L, 8), "-52");
  expect("unsigned long", b, numtext::to_chars(b, e, 42ul), "42");
  expect("long long", b, numtext::to_chars(b, e, -42LL, 2), "-101010");
  expect("unsigned long long", b, numtext::to_chars(b, e, 42ull, 36), "16");
  expect("short", b, numtext::to_chars(b, e, short(-7)), "-7");
  expect("unsigned char", b, numtext::to_chars(b, e, static_cast<unsigned char>(255)), "255");
  expect("char", b, numtext::to_chars(b, e, 'A'), "65");
  expect("double", b, numtext::to_chars(b, e, 0.1), "0.1");
  expect("float", b, numtext::to_chars(b, e, 1e-7f), "1e-07");
  expect("%g", b, numtext::to_chars(b, e, 1234567.0, std::chars_format::general, 6), "1.23457e+06");
  expect("%e", b, numtext::to_chars(b, e, 0.5f, std::chars_format::scientific, 2), "5.00e-01");
  expect("%Lf", b, numtext::to_chars(b, e, 2.5L, std::chars_format::fixed, 1), "2.5");
  expect("hex", b, numtext::to_chars(b, e, 1.5, std::chars_format::hex, -1), "1.8p+0");
  expect("hex long double", b, numtext::to_chars(b, e, 1.0L, std::chars_format::hex, 2), "8.00p-3");
  // A format and no precision: the shortest digits in that format.
  expect("double fixed", b, numtext::to_chars(b, e, 1.5, std::chars_format::fixed), "1.5");
  expect("float scientific", b, numtext::to_chars(b, e, 1.5f, std::chars_format::scientific),
         "1.5e+00");
  expect("long double general", b, numtext::to_chars(b, e, 1.5L, std::chars_format::general),
         "1.5");
  expect("double hex", b, numtext::to_chars(b, e, 1.5, std::chars_format::hex), "1.8p+0");
  expect("fixed integer", b, numtext::to_chars(b, e, 1e22, std::chars_format::fixed),
         "10000000000000000000000");
  expect("shortest long double", b, numtext::to_chars(b, e, 1.5L), "1.5");
  expect("shortest long double 0.1", b, numtext::to_chars(b, e, 0.1L), "0.1");
  if (numtext::to_string(0.3) != "0.3" || numtext::to_string(2.5f) != "2.5" ||
      numtext::to_string(2.5L) != "2.5" || numtext::to_string(5) != "5" ||
      numtext::to_string(-5LL) != "-5" || numtext::to_string(5u) != "5" ||
      numtext::to_string(true) != "1") {
    printf("FAIL to_string\n");
    ++failures;
  }
  unqualified::calls(b, e);
#if defined(__SIZEOF_INT128__) && !defined(__STRICT_ANSI__)
  {
    // The GNU dialects: __int128 and unsigned __int128, as libstdc++ takes them.
    __extension__ typedef __int128 int128;
    __extension__ typedef unsigned __int128 uint128;
    int128 big = -(int128(1) << 100);
    expect("__int128", b, numtext::to_chars(b, e, big), "-1267650600228229401496703205376");
    expect("unsigned __int128", b, numtext::to_chars(b, e, ~uint128(0), 16),
           "ffffffffffffffffffffffffffffffff");
    int128 back = 0;
    const char t[] = "-1267650600228229401496703205376";
    std::from_chars_result r = numtext::from_chars(t, t + sizeof t - 1, back);
    if (r.ec != std::errc() || back != big || numtext::to_string(big) != t) {
      printf("FAIL __int128 from_chars\n");
      ++failures;
    }
  }
#endif
  expect_parse<int>("int", "-2147483648", -2147483647 - 1);
  expect_parse<long long>("long long", "9223372036854775807", 9223372036854775807LL);
  expect_parse<unsigned short>("unsigned short", "65536", 0, std::errc::result_out_of_range);
  expect_parse<unsigned>("unsigned", "-1", 0, std::errc::invalid_argument);
  expect_parse<double>("double", "0.1", 0.1);
  expect_parse<float>("float", "1e-50", 0, std::errc::result_out_of_range);
  expect_parse<long double>("long double", "0.1", 0.1L);
  {
    double v = 0;
    const char t[] = "1.8p1";
    std::from_chars_result r = numtext::from_chars(t, t + 5, v, std::chars_format::hex);
    if (r.ec != std::errc() || v != 3.0) {
      printf("FAIL hex from_chars\n");
      ++failures;
    }
    int i = 0;
    r = numtext::from_chars(t, t + 1, i, 16);
    if (r.ec != std::errc() || i != 1) {
      printf("FAIL base 16 from_chars\n");
      ++failures;
    }
  }
  {
    // the lists: pointer pairs, and spans in C++20
    const char t[] = " 1.5, -2 ,1e400,7";
    double d[8];
    numtext::parse_list_result r = numtext::parse_list(t, t + strlen(t), d, d + 8, ',');
    if (r.count != 4 || r.ptr != t + strlen(t) || r.ec != std::errc::result_out_of_range || d[1] != -2.0) {
      printf("FAIL parse_list double\n");
      ++failures;
    }
    float f[2];
    r = numtext::parse_list(t, t + strlen(t), f, f + 2, ',');
    if (r.count != 2 || r.ptr != t + 8 || r.ec != std::errc() || f[0] != 1.5f) {
      printf("FAIL parse_list float\n");
      ++failures;
    }
    int64_t i[4];
    const char u[] = "3\n-4\n5";
    r = numtext::parse_list(u, u + 6, i, i + 4);
    if (r.count != 3 || r.ptr != u + 6 || i[1] != -4) {
      printf("FAIL parse_list int64_t\n");
      ++failures;
    }
    expect("shortest list", b, numtext::to_chars_list(b, e, d, d + 2, ", "), "1.5, -2");
    expect("float list", b, numtext::to_chars_list(b, e, f, f + 2), "1.5-2");
    expect("int64_t list", b, numtext::to_chars_list(b, e, i, i + 3, "|"), "3|-4|5");
    const uint64_t big[] = {18446744073709551615u, 0};
    expect("uint64_t list", b, numtext::to_chars_list(b, e, big, big + 2, " "), "18446744073709551615 0");
    expect("%g list", b, numtext::to_chars_list(b, e, d, d + 2, ";", 3), "1.5;-2");
    std::to_chars_result full = numtext::to_chars_list(b, b + 7, d, d + 2, ", ");
    if (full.ec != std::errc::value_too_large || full.ptr != b + 7 || strcmp(b, "1.5, -") != 0) {
      printf("FAIL to_chars_list too small\n");
      ++failures;
    }
#if __cplusplus >= 202002L
    r = numtext::parse_list(std::span<const char>(t, strlen(t)), std::span<double>(d), ',');
    if (r.count != 4) {
      printf("FAIL parse_list span\n");
      ++failures;
    }
    expect("span list", b, numtext::to_chars_list(std::span<char>(b), std::span<const double>(d, 2), ","), "1.5,-2");
    expect("span %g list", b, numtext::to_chars_list(std::span<char>(b), std::span<double>(d, 2), ",", 2), "1.5,-2");
#endif
  }
  if (failures == 0) printf("numtext.hpp: every overload gives its text (C++ %ld)\n", long(__cplusplus));
  return failures != 0;
}
