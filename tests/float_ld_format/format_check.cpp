// SPDX-License-Identifier: MIT
#include "format_check.h"

#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace fmtcheck {

// Supplies the buffer sizes to try and a buffer that exposes stray accesses. The mapping ends in
// an inaccessible page, so an access past the end faults at once, while writes before the buffer
// or beyond the expected bytes show up as changed filler.
std::vector<size_t> capacities_for(size_t length) {
  return {0, 1, length, length + 1, length + 40, SIZE_MAX};
}

guarded_buffer::~guarded_buffer() {
  if (base_) munmap(base_, size_ + page_);
}

char* guarded_buffer::prepare(size_t n) {
  if (page_ == 0) page_ = size_t(sysconf(_SC_PAGESIZE));
  if (n + margin > size_) {
    if (base_) munmap(base_, size_ + page_);
    size_t want = (n + margin + page_ - 1) / page_ * page_;
    void* p = mmap(nullptr, want + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) abort();
    base_ = static_cast<char*>(p);
    size_ = want;
    if (mprotect(base_ + size_, page_, PROT_NONE) != 0) abort();
  }
  // Aligning the end rather than the start puts byte n on the guard page; for n = 0 the pointer
  // itself is already there.
  char* buf = base_ + size_ - n;
  memset(buf - margin, filler, n + margin);
  return buf;
}

bool guarded_buffer::untouched_outside(const char* buf, size_t n, size_t written) const {
  for (const char* p = buf - margin; p < buf + n; ++p) {
    if (p >= buf && p < buf + written) continue;
    if (static_cast<unsigned char>(*p) != filler) return false;
  }
  return true;
}

guarded_buffer& thread_buffer() {
  thread_local guarded_buffer g;
  return g;
}

}  // namespace fmtcheck
