// SPDX-License-Identifier: MIT
// The six double formatters: three styles under the two disciplines, and the list of
// the general style.
#include "common/list.h"
#include "float_format/double_format.h"

#define NCV_DEFINE_DOUBLE_FORMATTER(name, procedure, disc)                               \
  NCV_EXPORT int32_t name(char* buf, size_t cap, int32_t precision, double value) {      \
    return ncv::procedure<ncv::discipline::disc>(buf, cap, precision, value);            \
  }

NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str, format_double_general, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_e, format_double_exponential, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_d_to_str_f, format_double_fixed_split, copy)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string, format_double_general, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_e, format_double_exponential, terminated)
NCV_DEFINE_DOUBLE_FORMATTER(__NCV_double_to_string_f, format_double_fixed_split, terminated)

// The list: the texts of __NCV_double_to_string joined by a separator (common/list.h).
// A native text is shorter than native_text_area; the precisions libc prints have no
// such bound. At the round-trip precision 17 the native road runs in the loop with the
// precision a constant: its cut divides by a constant and its layout's tests on the
// precision fold ("%.17g" of [0, 1): 326 -> 278 instructions a value, callgrind,
// bench/list_bench.cpp; a copy of the road for each precision would cost 8 KB each).
NCV_EXPORT size_t __NCV_double_list_to_string(char* buf, size_t cap, int32_t precision, const double* values,
                                              size_t count, const char* separator) {
  if (precision == 17) {
    auto put = [=](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
      return ncv::format_general_native<ncv::binary64_format, ncv::discipline::terminated>(out, room, 17, values[i]);
    };
    return ncv::list::join<ncv::native_text_area>(buf, cap, count, separator, put);
  }
  auto put = [=](char* out, size_t room, size_t i) NCV_LAMBDA_INLINE {
    return ncv::format_double_general<ncv::discipline::terminated>(out, room, precision, values[i]);
  };
  if (precision <= ncv::binary64_format::general_native_max)
    return ncv::list::join<ncv::native_text_area>(buf, cap, count, separator, put);
  return ncv::list::join(buf, cap, count, separator, put);
}
