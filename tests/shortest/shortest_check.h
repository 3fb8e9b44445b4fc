/* SPDX-License-Identifier: MIT */
// The shortest formatters against libstdc++'s std::to_chars, the oracle of their text.
#ifndef NUMTEXT_TEST_SHORTEST_CHECK_H
#define NUMTEXT_TEST_SHORTEST_CHECK_H

#include <fenv.h>
#include <stdint.h>
#include <string.h>

#include <charconv>
#include <string>

#include "numtext.h"

namespace test {

inline constexpr int rounding_directions[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};

// What std::to_chars(first, last, v) writes.
template <class T>
std::string to_chars_text(T v) {
  char b[64];
  std::to_chars_result r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

template <class T>
struct shortest_names;
template <>
struct shortest_names<double> {
  static int32_t copy(char* b, size_t n, double v) { return __NCV_d_to_str_s(b, n, v); }
  static int32_t terminated(char* b, size_t n, double v) { return __NCV_double_to_string_s(b, n, v); }
};
template <>
struct shortest_names<float> {
  static int32_t copy(char* b, size_t n, float v) { return __NCV_f_to_str_s(b, n, v); }
  static int32_t terminated(char* b, size_t n, float v) { return __NCV_float_to_string_s(b, n, v); }
};

// Empty when both names give the expected text and length with a roomy buffer and leave
// every byte after its zero byte as it was, else a description of the first difference.
template <class T>
std::string shortest_mismatch(T v, const std::string& expected) {
  char b[64];
  for (int terminated = 0; terminated < 2; ++terminated) {
    memset(b, 'X', sizeof b);
    int32_t len = terminated ? shortest_names<T>::terminated(b, sizeof b, v) : shortest_names<T>::copy(b, sizeof b, v);
    // every byte after the zero byte keeps its contents: the layouts write whole words
    // that must end within the text
    static const std::string filler(sizeof b, 'X');
    bool kept = expected.size() + 1 < sizeof b &&
                memcmp(b + expected.size() + 1, filler.data(), sizeof b - expected.size() - 1) == 0;
    if (len != int32_t(expected.size()) || memcmp(b, expected.data(), expected.size()) != 0 ||
        b[expected.size()] != '\0' || !kept)
      return std::string(terminated ? "terminated" : "copy") + ": got \"" +
             std::string(b, len >= 0 && len < 60 ? size_t(len) : 0) + "\" (" + std::to_string(len) +
             "), expected \"" + expected + "\"";
  }
  return {};
}

}  // namespace test

#endif
