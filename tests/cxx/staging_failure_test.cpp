// SPDX-License-Identifier: MIT
// to_chars with a precision the library hands to libc: when the library's staging
// buffer cannot be allocated, the result is {last, errc::not_enough_memory}, not a
// text. malloc is interposed and fails every call while `refusing` is set (only the
// to_chars call runs meanwhile). Skipped under ASan, whose malloc cannot be interposed.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <string>

#include "numtext.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define NUMTEXT_TEST_ASAN 1
#endif

namespace {
std::atomic<bool> refusing{false};
}  // namespace

#ifndef NUMTEXT_TEST_ASAN
extern "C" void* __libc_malloc(size_t n);

extern "C" void* malloc(size_t n) {
  if (refusing.load(std::memory_order_relaxed)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(n);
}
#endif

namespace {

TEST(CxxStaging, NoMemoryIsReportedNotWritten) {
#ifdef NUMTEXT_TEST_ASAN
  GTEST_SKIP() << "ASan's malloc cannot be interposed";
#else
  char buf[128];
  memset(buf, 'x', sizeof buf);
  // "%.40e" and "%.40Lf": beyond the native and wide roads, printed by libc through the
  // library's staging buffer
  refusing = true;
  std::to_chars_result d = numtext::to_chars(buf, buf + sizeof buf, 0.1, std::chars_format::scientific, 40);
  std::to_chars_result l = numtext::to_chars(buf, buf + sizeof buf, 0.1L, std::chars_format::fixed, 40);
  refusing = false;
  EXPECT_EQ(d.ec, std::errc::not_enough_memory);
  EXPECT_EQ(d.ptr, buf + sizeof buf);
  EXPECT_EQ(l.ec, std::errc::not_enough_memory);
  EXPECT_EQ(std::string(buf, 8), "xxxxxxxx");
  // with memory the same calls write their texts
  d = numtext::to_chars(buf, buf + sizeof buf, 0.1, std::chars_format::scientific, 40);
  EXPECT_EQ(d.ec, std::errc());
  EXPECT_EQ(std::string(buf, d.ptr), "1.0000000000000000555111512312578270211816e-01");
  // "%.30e" is the wide road's, which needs no memory
  refusing = true;
  d = numtext::to_chars(buf, buf + sizeof buf, 0.1, std::chars_format::scientific, 30);
  refusing = false;
  EXPECT_EQ(d.ec, std::errc());
  EXPECT_EQ(std::string(buf, d.ptr), "1.000000000000000055511151231258e-01");
#endif
}

}  // namespace
