/* SPDX-License-Identifier: MIT */
// Buffers and texts that end right before a PROT_NONE page, so that any access past
// their end faults.
#ifndef NUMTEXT_TEST_GUARD_H
#define NUMTEXT_TEST_GUARD_H

#include <stddef.h>
#include <string>

namespace test {

class guarded_region {
 public:
  guarded_region();  // two pages, the second PROT_NONE
  ~guarded_region();
  guarded_region(const guarded_region&) = delete;
  guarded_region& operator=(const guarded_region&) = delete;

  // The last n bytes before the guard page (n <= page size).
  char* tail(size_t n) const { return guard_ - n; }
  // Copies text (n bytes) so that it ends right at the guard page; returns its start.
  const char* place(const char* text, size_t n) const;
  const char* place(const std::string& s) const { return place(s.data(), s.size()); }
  // Places s and its terminating zero byte, the zero byte being the last readable one.
  const char* place_terminated(const std::string& s) const;
  size_t page_size() const { return page_; }

 private:
  char* base_;
  char* guard_;
  size_t page_;
};

}  // namespace test

#endif
