/* SPDX-License-Identifier: MIT */
// What every fuzz target shares: a reader that cuts the fuzzer's bytes into the
// arguments of a call, rounding directions, and the failure report. A failed check
// prints what was called and what differed, then aborts, so libFuzzer keeps the input.
#ifndef NUMTEXT_FUZZ_SUPPORT_H
#define NUMTEXT_FUZZ_SUPPORT_H

#include <fenv.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "support/rounding.h"

namespace fuzz {

// Reads fixed-size fields from the front; past the end every field reads as zero, so
// every input, however short, is a valid call.
class reader {
 public:
  reader(const uint8_t* data, size_t size) : p_(data), n_(size) {}
  uint8_t byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  uint64_t bytes(int count) {  // little-endian, count <= 8
    uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= uint64_t(byte()) << (8 * i);
    return v;
  }
  std::string rest() {
    std::string s(reinterpret_cast<const char*>(p_), n_);
    p_ += n_;
    n_ = 0;
    return s;
  }
  size_t left() const { return n_; }

 private:
  const uint8_t* p_;
  size_t n_;
};

using test::direction_name;
using test::directions;
using rounding = test::rounding_guard;

// Printable form of n bytes: C escapes for everything outside 0x20..0x7e.
inline std::string shown(const void* data, size_t n) {
  std::string out;
  const unsigned char* s = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n && i < 400; ++i) {
    char b[8];
    if (s[i] >= 0x20 && s[i] < 0x7f && s[i] != '\\' && s[i] != '"') {
      out += char(s[i]);
    } else {
      snprintf(b, sizeof b, "\\x%02x", s[i]);
      out += b;
    }
  }
  if (n > 400) out += "...";
  return out;
}
inline std::string shown(const std::string& s) { return shown(s.data(), s.size()); }

[[noreturn]] __attribute__((format(printf, 1, 2))) inline void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  fprintf(stderr, "numtext fuzz check failed: ");
  vfprintf(stderr, format, args);
  fputc('\n', stderr);
  va_end(args);
  abort();
}

// A copy of the bytes in an allocation of exactly their size, so that ASan reports a
// read of even one byte past them.
class exact_copy {
 public:
  exact_copy(const void* data, size_t n) : p_(static_cast<char*>(malloc(n ? n : 1))) {
    if (n) memcpy(p_, data, n);
  }
  ~exact_copy() { free(p_); }
  exact_copy(const exact_copy&) = delete;
  exact_copy& operator=(const exact_copy&) = delete;
  char* data() const { return p_; }

 private:
  char* p_;
};

}  // namespace fuzz

#endif
