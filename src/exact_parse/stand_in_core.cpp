// SPDX-License-Identifier: MIT
// TEMPORARY stand-in for the exact core until its own implementation is merged: each
// conversion spells its number as a text without a point and asks glibc. Weak, so that
// the core's own definitions take precedence; this file goes when they arrive.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "exact_parse/exact_core.h"

namespace ncv::exact {
namespace {

template <class T>
T ask_glibc(const char* text, bool& range_error) {
  int saved = errno;
  errno = 0;
  T v;
  if constexpr (sizeof(T) == 4)
    v = strtof(text, nullptr);
  else if constexpr (sizeof(T) == 8)
    v = strtod(text, nullptr);
  else
    v = strtold(text, nullptr);
  if (errno == ERANGE) range_error = true;
  errno = saved;
  return v;
}

template <class T>
T decimal(const decimal_number& n, bool& range_error) {
  size_t size = n.integer_count + n.fraction_count + 32;
  char* text = static_cast<char*>(malloc(size));
  if (!text) abort();
  char* p = text;
  if (n.negative) *p++ = '-';
  memcpy(p, n.integer, n.integer_count);
  p += n.integer_count;
  memcpy(p, n.fraction, n.fraction_count);
  p += n.fraction_count;
  if (p == text + n.negative) *p++ = '0';
  snprintf(p, 32, "e%lld", (long long)(n.exponent - int64_t(n.fraction_count)));
  T v = ask_glibc<T>(text, range_error);
  free(text);
  return v;
}

}  // namespace

__attribute__((weak)) float to_float(const decimal_number& n, bool& range_error) { return decimal<float>(n, range_error); }
__attribute__((weak)) double to_double(const decimal_number& n, bool& range_error) {
  return decimal<double>(n, range_error);
}
__attribute__((weak)) long double to_long_double(const decimal_number& n, bool& range_error) {
  return decimal<long double>(n, range_error);
}

template <class T>
__attribute__((weak)) T round_binary(bool negative, uint64_t significand, bool sticky, int64_t exponent,
                                     bool& range_error) {
  char text[64];
  snprintf(text, sizeof text, "%s0x%016llx%sp%lld", negative ? "-" : "", (unsigned long long)significand,
           sticky ? "1" : "", (long long)(exponent - (sticky ? 4 : 0)));
  return ask_glibc<T>(text, range_error);
}

template float round_binary<float>(bool, uint64_t, bool, int64_t, bool&);
template double round_binary<double>(bool, uint64_t, bool, int64_t, bool&);
template long double round_binary<long double>(bool, uint64_t, bool, int64_t, bool&);

}  // namespace ncv::exact
