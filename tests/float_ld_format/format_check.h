/* SPDX-License-Identifier: MIT */
// Checking a floating-point formatter against a text from libc: the bytes each
// discipline must write for every capacity of interest, into a buffer that ends at a
// PROT_NONE page, with every byte around the written run checked to be untouched.
#ifndef NUMTEXT_TEST_FORMAT_CHECK_H
#define NUMTEXT_TEST_FORMAT_CHECK_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "float_format/printf_oracle.h"

namespace fmtcheck {

// The rounding directions and their scope guard are those of the double tests.
inline constexpr const auto& roundings = oracle::directions;
using scoped_rounding = oracle::rounding;

// The full text libc's snprintf makes of the arguments (empty on a negative result).
template <class... A>
std::string libc_text(const char* format, A... args) {
  char small[128];
  int n = snprintf(small, sizeof small, format, args...);
  if (n < 0) return std::string();
  if (size_t(n) < sizeof small) return std::string(small, size_t(n));
  std::string s(size_t(n) + 1, '\0');
  snprintf(s.data(), s.size(), format, args...);
  s.resize(size_t(n));
  return s;
}

enum class discipline { copy, terminated };

inline std::string expected_bytes(discipline d, const std::string& text, size_t cap) {
  return oracle::expected_bytes(text, cap, d == discipline::copy);
}

// A writable area whose end touches a PROT_NONE page, grown on demand; the area before
// a buffer is kept as a margin whose bytes are checked too. One per thread.
class guarded_buffer {
 public:
  static constexpr size_t margin = 32;
  static constexpr unsigned char filler = 0xa5;
  guarded_buffer() = default;
  ~guarded_buffer();
  guarded_buffer(const guarded_buffer&) = delete;
  guarded_buffer& operator=(const guarded_buffer&) = delete;
  // n bytes right before the guard page, with `margin` bytes before them, all filled
  // with `filler`.
  char* prepare(size_t n);
  // Whether every byte of the margin and of the n bytes except [0, written) still holds
  // the filler.
  bool untouched_outside(const char* buf, size_t n, size_t written) const;

 private:
  char* base_ = nullptr;
  size_t size_ = 0;  // bytes before the guard page
  size_t page_ = 0;
};

guarded_buffer& thread_buffer();

template <class V>
using formatter = int32_t (*)(char*, size_t, int32_t, V);

// Capacities 0, 1, L, L + 1, a large one and SIZE_MAX (with L + 1 bytes behind it).
std::vector<size_t> capacities_for(size_t length);

// One call with one capacity: result, bytes written, and nothing touched beside them.
template <class V>
::testing::AssertionResult check_call(formatter<V> f, discipline d, int32_t precision, V value,
                                      const std::string& text, int32_t result, size_t cap) {
  std::string want = expected_bytes(d, text, cap);
  size_t n = cap == SIZE_MAX ? text.size() + 1 : cap;
  guarded_buffer& g = thread_buffer();
  char* buf = g.prepare(n);
  int32_t got = f(buf, cap, precision, value);
  std::string wrote(buf, want.size());
  if (got != result || wrote != want || !g.untouched_outside(buf, n, want.size()))
    return ::testing::AssertionFailure()
           << "capacity " << (cap == SIZE_MAX ? std::string("SIZE_MAX") : std::to_string(cap)) << ": result "
           << got << " (want " << result << "), wrote \"" << testing::PrintToString(wrote) << "\" (want "
           << testing::PrintToString(want) << ")"
           << (g.untouched_outside(buf, n, want.size()) ? "" : ", and touched bytes outside");
  return ::testing::AssertionSuccess();
}

// Every capacity of capacities_for(L).
template <class V>
::testing::AssertionResult check_capacities(formatter<V> f, discipline d, int32_t precision, V value,
                                            const std::string& text, int32_t result) {
  for (size_t cap : capacities_for(text.size())) {
    auto r = check_call(f, d, precision, value, text, result, cap);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace fmtcheck

#endif
