// SPDX-License-Identifier: MIT
// to_chars with a precision beyond the native formatters' limits once printed through
// libc and a staging buffer from malloc, and failed with errc::not_enough_memory when
// it could not be had; the exact road allocates nothing, so the same calls now write
// their texts without memory. malloc is interposed and fails every call while
// `refusing` is set (only the to_chars calls run meanwhile). Skipped under ASan, whose
// malloc cannot be interposed.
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

TEST(CxxStaging, LargePrecisionsNeedNoMemory) {
#ifdef NUMTEXT_TEST_ASAN
  GTEST_SKIP() << "ASan's malloc cannot be interposed";
#else
  char d_buf[128], l_buf[128];
  memset(d_buf, 'x', sizeof d_buf);
  memset(l_buf, 'x', sizeof l_buf);
  refusing = true;
  std::to_chars_result d = numtext::to_chars(d_buf, d_buf + sizeof d_buf, 0.1, std::chars_format::scientific, 30);
  std::to_chars_result l = numtext::to_chars(l_buf, l_buf + sizeof l_buf, 0.1L, std::chars_format::fixed, 40);
  refusing = false;
  EXPECT_EQ(d.ec, std::errc());
  EXPECT_EQ(std::string(d_buf, d.ptr), "1.000000000000000055511151231258e-01");
  EXPECT_EQ(l.ec, std::errc());
  EXPECT_EQ(std::string(l_buf, l.ptr), "0.1000000000000000000013552527156068805425");
#endif
}

}  // namespace
