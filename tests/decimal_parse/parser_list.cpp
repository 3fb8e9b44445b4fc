// SPDX-License-Identifier: MIT
#include "parser_list.h"

namespace test {

bool have_sse4() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("sse4.1") &&
         __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
}

#define NUMTEXT_TEST_ADD_NAMES(base, T, form)                                                          \
  out.push_back({#base, kind_of<T>(10, #form[0] == 'c'), false, &call_##form<base>});                  \
  out.push_back({#base ".A", kind_of<T>(10, #form[0] == 'c'), false, &call_##form<base##_A>});         \
  out.push_back({#base "_generic", kind_of<T>(10, #form[0] == 'c'), false, &call_##form<base##_generic>}); \
  if (sse4) {                                                                                          \
    out.push_back({#base ".P", kind_of<T>(10, #form[0] == 'c'), true, &call_##form<base##_P>});        \
    out.push_back({#base "_sse4", kind_of<T>(10, #form[0] == 'c'), true, &call_##form<base##_sse4>});  \
  }

std::vector<parser> decimal_parsers() {
  const bool sse4 = have_sse4();
  std::vector<parser> out;
  NUMTEXT_TEST_DECIMAL_PARSERS(NUMTEXT_TEST_ADD_NAMES)
  return out;
}

#define NUMTEXT_TEST_RADIX_PARSERS(X)                                                    \
  X(__NCV_oct_str_to_i, int32_t, 8, counted) X(__NCV_oct_str_to_u, uint32_t, 8, counted) \
  X(__NCV_oct_str_to_ll, int64_t, 8, counted) X(__NCV_oct_str_to_ull, uint64_t, 8, counted) \
  X(__NCV_oct_string_to_int, int32_t, 8, terminated)                                     \
  X(__NCV_oct_string_to_uint, uint32_t, 8, terminated)                                   \
  X(__NCV_oct_string_to_int64, int64_t, 8, terminated)                                   \
  X(__NCV_oct_string_to_uint64, uint64_t, 8, terminated)                                 \
  X(__NCV_hex_str_to_i, int32_t, 16, counted) X(__NCV_hex_str_to_u, uint32_t, 16, counted) \
  X(__NCV_hex_str_to_ll, int64_t, 16, counted) X(__NCV_hex_str_to_ull, uint64_t, 16, counted) \
  X(__NCV_hex_string_to_int, int32_t, 16, terminated)                                    \
  X(__NCV_hex_string_to_uint, uint32_t, 16, terminated)                                  \
  X(__NCV_hex_string_to_int64, int64_t, 16, terminated)                                  \
  X(__NCV_hex_string_to_uint64, uint64_t, 16, terminated)

#define NUMTEXT_TEST_ADD_RADIX(name, T, radix, form) \
  out.push_back({#name, kind_of<T>(radix, #form[0] == 'c'), false, &call_##form<name>});

std::vector<parser> radix_parsers() {
  std::vector<parser> out;
  NUMTEXT_TEST_RADIX_PARSERS(NUMTEXT_TEST_ADD_RADIX)
  return out;
}

}  // namespace test
