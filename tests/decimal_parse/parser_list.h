/* SPDX-License-Identifier: MIT */
// Every exported integer parser as one uniform callable, for tests that run the same
// cases through all of them: the five names of each decimal parser and the sixteen
// octal and hexadecimal parsers.
#ifndef NUMTEXT_TEST_PARSER_LIST_H
#define NUMTEXT_TEST_PARSER_LIST_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <type_traits>
#include <vector>

#include "support/names.h"

namespace test {

// What a parser is: radix, result type and input form. Results are compared as the
// value sign-extended (signed types) or zero-extended (unsigned) to 64 bits.
struct parser_kind {
  unsigned radix;
  unsigned width;
  bool is_signed;
  bool counted;
};

struct parser {
  std::string name;
  parser_kind kind;
  bool needs_sse4;
  // len is ignored by the zero-terminated parsers
  uint64_t (*call)(const char* text, size_t len, char** end);
};

template <class T>
inline uint64_t widen(T v) {
  return std::is_signed_v<T> ? uint64_t(int64_t(v)) : uint64_t(v);
}

template <auto F>
uint64_t call_counted(const char* text, size_t len, char** end) {
  return widen(F(text, len, end));
}
template <auto F>
uint64_t call_terminated(const char* text, size_t, char** end) {
  return widen(F(text, end));
}

template <class T>
constexpr parser_kind kind_of(unsigned radix, bool counted) {
  return {radix, unsigned(8 * sizeof(T)), std::is_signed_v<T>, counted};
}

// True when this processor may run the SSE4.2 procedures.
bool have_sse4();

// The five names of every decimal parser (the "_sse4" and ".P" names only when the
// processor has the features), in the order of the interface.
std::vector<parser> decimal_parsers();
// The sixteen octal and hexadecimal parsers.
std::vector<parser> radix_parsers();

}  // namespace test

#endif
