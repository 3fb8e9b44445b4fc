// SPDX-License-Identifier: MIT
#include "support/guard.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace test {

guarded_region::guarded_region() {
  page_ = size_t(sysconf(_SC_PAGESIZE));
  void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) abort();
  base_ = static_cast<char*>(p);
  guard_ = base_ + page_;
  if (mprotect(guard_, page_, PROT_NONE) != 0) abort();
  memset(base_, 0x5a, page_);
}

guarded_region::~guarded_region() { munmap(base_, 2 * page_); }

const char* guarded_region::place(const char* text, size_t n) const {
  char* p = tail(n);
  memcpy(p, text, n);
  return p;
}

const char* guarded_region::place_terminated(const std::string& s) const {
  char* p = tail(s.size() + 1);
  memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

}  // namespace test
