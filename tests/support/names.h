// The exported names that C cannot spell ("B.A", "B.P"), declared for the tests.
#ifndef NUMTEXT_TEST_NAMES_H
#define NUMTEXT_TEST_NAMES_H

#include <stddef.h>
#include <stdint.h>

#include "numtext.h"

#define NUMTEXT_TEST_FORMATTERS(X)         \
  X(__NCV_i_to_str, int32_t, copy)         \
  X(__NCV_u_to_str, uint32_t, copy)        \
  X(__NCV_ll_to_str, int64_t, copy)        \
  X(__NCV_ull_to_str, uint64_t, copy)      \
  X(__NCV_int_to_string, int32_t, terminated) \
  X(__NCV_uint_to_string, uint32_t, terminated) \
  X(__NCV_int64_to_string, int64_t, terminated) \
  X(__NCV_uint64_to_string, uint64_t, terminated)

#define NUMTEXT_TEST_DECLARE_DOTTED_FORMATTER(base, T, disc)                         \
  extern "C" int32_t base##_A(char* buf, size_t cap, T value) __asm__(#base ".A"); \
  extern "C" int32_t base##_P(char* buf, size_t cap, T value) __asm__(#base ".P");
NUMTEXT_TEST_FORMATTERS(NUMTEXT_TEST_DECLARE_DOTTED_FORMATTER)

#endif
