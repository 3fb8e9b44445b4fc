// SPDX-License-Identifier: MIT
// The call floor of the integer benchmarks: the least a call into a dispatched shared
// library costs, measured the way the library's dispatched names are reached. Built by
// bench/ only, never installed.
//
// bench_floor_to_string writes one digit and its terminator; bench_floor_str_to reads
// one digit. Each is a weak dispatcher that loads the liborvlc feature word at every
// call (the initialiser while it reads zero) and, with the whole dispatch mask, jumps
// through the GOT to a ".P" target that jumps on to an "_sse4" entry; the formatter
// carries its portable body inline, the parser jumps to ".A". The library is compiled
// with -fno-plt and linked -z now, as libnumtext is.
#include <stddef.h>
#include <stdint.h>

#include "orvlc.h"

#define FLOOR_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
int32_t bench_floor_to_string(char* buf, size_t cap, uint64_t value);
uint64_t bench_floor_str_to(const char* text, size_t len, char** end);
int32_t bench_floor_to_string_P(char* buf, size_t cap, uint64_t value) __asm__("bench_floor_to_string.P");
int32_t bench_floor_to_string_sse4(char* buf, size_t cap, uint64_t value);
uint64_t bench_floor_str_to_A(const char* text, size_t len, char** end) __asm__("bench_floor_str_to.A");
uint64_t bench_floor_str_to_P(const char* text, size_t len, char** end) __asm__("bench_floor_str_to.P");
uint64_t bench_floor_str_to_sse4(const char* text, size_t len, char** end);
}

namespace {

constexpr uint32_t dispatch_mask = 0x17ec;

inline uint64_t feature_word() { return __atomic_load_n(&__orvel_cpu_feature_indicator_x, __ATOMIC_RELAXED); }

__attribute__((noinline, cold)) void fill_in_feature_word() {
  do __orvel_cpu_features_init_x();
  while (feature_word() == 0);
}

inline bool has_sse4_set(uint64_t word) { return (~uint32_t(word) & dispatch_mask) == 0; }

// The units digit of the value and the zero byte (the callers' capacity is ample).
inline int32_t write_one_digit(char* buf, uint64_t value) {
  buf[0] = char('0' + value % 10);
  buf[1] = '\0';
  return 1;
}

inline uint64_t read_one_digit(const char* text) { return uint64_t(uint8_t(text[0]) - '0'); }

}  // namespace

FLOOR_EXPORT int32_t bench_floor_to_string_sse4(char* buf, size_t, uint64_t value) {
  return write_one_digit(buf, value);
}

FLOOR_EXPORT int32_t bench_floor_to_string_P(char* buf, size_t cap, uint64_t value) {
  return bench_floor_to_string_sse4(buf, cap, value);
}

namespace {
__attribute__((noinline, cold)) int32_t to_string_first_call(char* buf, size_t cap, uint64_t value) {
  fill_in_feature_word();
  return bench_floor_to_string(buf, cap, value);
}
__attribute__((noinline, cold)) uint64_t str_to_first_call(const char* text, size_t len, char** end) {
  fill_in_feature_word();
  return bench_floor_str_to(text, len, end);
}
}  // namespace

FLOOR_EXPORT __attribute__((weak)) int32_t bench_floor_to_string(char* buf, size_t cap, uint64_t value) {
  uint64_t word = feature_word();
  if (__builtin_expect(word == 0, 0)) return to_string_first_call(buf, cap, value);
  if (has_sse4_set(word)) return bench_floor_to_string_P(buf, cap, value);
  return write_one_digit(buf, value);
}

FLOOR_EXPORT uint64_t bench_floor_str_to_sse4(const char* text, size_t, char**) { return read_one_digit(text); }

FLOOR_EXPORT uint64_t bench_floor_str_to_A(const char* text, size_t, char**) { return read_one_digit(text); }

FLOOR_EXPORT uint64_t bench_floor_str_to_P(const char* text, size_t len, char** end) {
  return bench_floor_str_to_sse4(text, len, end);
}

FLOOR_EXPORT __attribute__((weak)) uint64_t bench_floor_str_to(const char* text, size_t len, char** end) {
  uint64_t word = feature_word();
  if (__builtin_expect(word == 0, 0)) return str_to_first_call(text, len, end);
  if (has_sse4_set(word)) return bench_floor_str_to_P(text, len, end);
  return bench_floor_str_to_A(text, len, end);
}
