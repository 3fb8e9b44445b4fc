// SPDX-License-Identifier: MIT
// The drop-in strtod, strtof and strtold, for zero-terminated and counted texts.
#include "exact_parse/drop_in_text.h"
#include "numtext.h"

namespace ncv::exact {
namespace {

template <class T>
T parse_terminated(const char* text, char** end) {
  return read_text<T>(text, terminated{}, end);
}

template <class T>
T parse_counted(const char* text, size_t length, char** end) {
  return read_text<T>(text, counted_text(text, length), end);
}

}  // namespace
}  // namespace ncv::exact

NCV_EXPORT double __NCV_strtod(const char* text, char** end) { return ncv::exact::parse_terminated<double>(text, end); }

NCV_EXPORT float __NCV_strtof(const char* text, char** end) { return ncv::exact::parse_terminated<float>(text, end); }

NCV_EXPORT long double __NCV_strtold(const char* text, char** end) {
  return ncv::exact::parse_terminated<long double>(text, end);
}

NCV_EXPORT double __NCV_strntod(const char* text, size_t length, char** end) {
  return ncv::exact::parse_counted<double>(text, length, end);
}

NCV_EXPORT float __NCV_strntof(const char* text, size_t length, char** end) {
  return ncv::exact::parse_counted<float>(text, length, end);
}

NCV_EXPORT long double __NCV_strntold(const char* text, size_t length, char** end) {
  return ncv::exact::parse_counted<long double>(text, length, end);
}
