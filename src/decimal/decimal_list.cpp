// SPDX-License-Identifier: MIT
// The decimal integer lists: a column of 64-bit integers from one counted text, each
// value exactly what __NCV_str_to_ll or __NCV_str_to_ull gives for the text at its
// start, and a column written as one text, each value's text that of
// __NCV_int64_to_string or __NCV_uint64_to_string (common/list.h has the frame). The
// portable procedures of those names run here: both of a dispatched name's
// procedures give the same values and texts, and a list pays the call once.
#include "common/list.h"
#include "decimal/integer_format.h"
#include "decimal/integer_parse.h"
#include "numtext.h"

namespace ncv {
namespace {

// A word-at-a-time digit road (page-checked) was measured in this loop: 16% fewer
// instructions on uniform int64 texts, 30% more and slower on 1-4 digits (callgrind,
// bench/list_bench.cpp); the byte loop stays.
template <class T>
size_t parse_integer_list(const char* text, size_t length, int separator, T* values, size_t count, char** end) {
  return list::read_list(text, length, separator, values, count, end,
                         [](const char* p, const list::gaps& g, const char** stop) NCV_LAMBDA_INLINE {
                           return parse_integer<T, 10, input::counted>(p, size_t(g.limit - p),
                                                                      const_cast<char**>(stop));
                         });
}

template <class T>
size_t format_integer_list(char* buf, size_t cap, const T* values, size_t count, const char* separator) {
  // 20 bytes at most: "-" and 19 digits, or 20 digits; the full road writes only the
  // text and its zero byte
  return list::join<20>(buf, cap, count, separator, [values](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
    return format_integer<T, 10, discipline::terminated>(out, room, values[i]);
  });
}

}  // namespace
}  // namespace ncv

NCV_EXPORT size_t __NCV_strn_to_ll_list(const char* text, size_t length, int separator, int64_t* values,
                                        size_t count, char** end) {
  return ncv::parse_integer_list(text, length, separator, values, count, end);
}

NCV_EXPORT size_t __NCV_strn_to_ull_list(const char* text, size_t length, int separator, uint64_t* values,
                                         size_t count, char** end) {
  return ncv::parse_integer_list(text, length, separator, values, count, end);
}

NCV_EXPORT size_t __NCV_int64_list_to_string(char* buf, size_t cap, const int64_t* values, size_t count,
                                             const char* separator) {
  return ncv::format_integer_list(buf, cap, values, count, separator);
}

NCV_EXPORT size_t __NCV_uint64_list_to_string(char* buf, size_t cap, const uint64_t* values, size_t count,
                                              const char* separator) {
  return ncv::format_integer_list(buf, cap, values, count, separator);
}
