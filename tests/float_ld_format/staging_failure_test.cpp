// SPDX-License-Identifier: MIT
// The copy-discipline formatters that print through libc (beyond the native and wide
// roads) stage the text in a heap buffer. When that allocation fails they must return 0 and leave the caller's buffer
// untouched. This test interposes malloc: while `refusing` is set, every call made from
// inside libnumtext.so fails (calls from libc itself and from the test still succeed,
// so libc's own printing is not disturbed).
//
// ASan supplies its own malloc, which cannot be interposed this way; under ASan the
// tests are skipped.
#include <errno.h>
#include <link.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numtext.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUMTEXT_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NUMTEXT_TEST_ASAN 1
#endif

namespace {

long double x87_pattern(uint16_t sign_exponent, uint64_t significand) {
  long double v = 0;
  memcpy(&v, &significand, 8);
  memcpy(reinterpret_cast<char*>(&v) + 8, &sign_exponent, 2);
  return v;
}

std::atomic<bool> refusing{false};
std::atomic<int> refused{0};
uintptr_t library_lo = 0, library_hi = 0;  // the loaded segments of libnumtext.so

}  // namespace

#ifndef NUMTEXT_TEST_ASAN
extern "C" void* __libc_malloc(size_t n);

extern "C" void* malloc(size_t n) {
  if (refusing.load(std::memory_order_relaxed)) {
    auto from = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    if (from >= library_lo && from < library_hi) {
      refused.fetch_add(1, std::memory_order_relaxed);
      errno = ENOMEM;
      return nullptr;
    }
  }
  return __libc_malloc(n);
}
#endif

namespace {

int find_library(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !strstr(info->dlpi_name, "libnumtext.so")) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t lo = info->dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
    if (library_lo == 0 || lo < library_lo) library_lo = lo;
    if (hi > library_hi) library_hi = hi;
  }
  return 1;
}

// One formatter bound to its precision and value.
struct path {
  std::string name;
  std::function<int32_t(char*, size_t)> call;
};

template <class V>
path bind(const char* name, int32_t (*f)(char*, size_t, int32_t, V), int32_t precision, V value) {
  return {std::string(name) + " precision " + std::to_string(precision),
          [=](char* buf, size_t cap) { return f(buf, cap, precision, value); }};
}

#define NUMTEXT_PATH(f, precision, value) bind(#f, f, precision, value)

// Every kind of copy-discipline path that still prints through libc: beyond the wide
// road's digits and decimals, and the x87 patterns it leaves to libc.
std::vector<path> staged_paths() {
  const long double unnormal = x87_pattern(0x3fff, 0x4000000000000000);
  return {
      NUMTEXT_PATH(__NCV_d_to_str, 35, 0.1),
      NUMTEXT_PATH(__NCV_d_to_str_e, 40, -1e300),
      NUMTEXT_PATH(__NCV_d_to_str_f, 65, 0.5),
      NUMTEXT_PATH(__NCV_d_to_str_f, 2, 1e300),
      NUMTEXT_PATH(__NCV_f_to_str, 40, 0.1f),
      NUMTEXT_PATH(__NCV_f_to_str_e, 34, -3.5e-40f),
      NUMTEXT_PATH(__NCV_f_to_str_f, 65, 0.5f),
      NUMTEXT_PATH(__NCV_f_to_str_f, 2, 3e38f),
      NUMTEXT_PATH(__NCV_ld_to_str, 35, 1.25L),
      NUMTEXT_PATH(__NCV_ld_to_str_e, 40, -3.5e-3000L),
      NUMTEXT_PATH(__NCV_ld_to_str_f, 2, 1e4000L),
      NUMTEXT_PATH(__NCV_ld_to_str_f, 0, unnormal),
  };
}

// Paths that printed through libc's staging before the wide road took them: they now
// allocate nothing, so a refused allocation no longer fails them.
std::vector<path> wide_paths() {
  return {
      NUMTEXT_PATH(__NCV_d_to_str, 19, 0.1),
      NUMTEXT_PATH(__NCV_d_to_str_e, 18, -1e300),
      NUMTEXT_PATH(__NCV_d_to_str_f, 7, 0.5),
      NUMTEXT_PATH(__NCV_d_to_str_f, 6, 1e12),
      NUMTEXT_PATH(__NCV_d_to_str_f, 2, -__builtin_inf()),
      NUMTEXT_PATH(__NCV_f_to_str, 10, 0.1f),
      NUMTEXT_PATH(__NCV_f_to_str_e, 9, -3.5e-40f),
      NUMTEXT_PATH(__NCV_f_to_str_f, 7, 0.5f),
      NUMTEXT_PATH(__NCV_f_to_str_f, 6, 1e13f),
      NUMTEXT_PATH(__NCV_f_to_str_f, -1, __builtin_nanf("")),
      NUMTEXT_PATH(__NCV_ld_to_str, 6, 1.25L),
      NUMTEXT_PATH(__NCV_ld_to_str_e, -1, -3.5e-3000L),
      NUMTEXT_PATH(__NCV_ld_to_str_f, 3, 1e10L),
      NUMTEXT_PATH(__NCV_ld_to_str_f, 0, __builtin_nanl("")),
  };
}

// Paths converted by the library itself, which allocate nothing.
std::vector<path> native_paths() {
  std::vector<path> paths = {
      NUMTEXT_PATH(__NCV_d_to_str, 18, 0.1),
      NUMTEXT_PATH(__NCV_d_to_str_e, 17, -1e300),
      NUMTEXT_PATH(__NCV_d_to_str_f, 6, 999999999999.9999),
      NUMTEXT_PATH(__NCV_f_to_str, 9, 0.1f),
      NUMTEXT_PATH(__NCV_f_to_str_e, 8, -3.5e-40f),
      NUMTEXT_PATH(__NCV_f_to_str_f, 6, 999999.94f),
  };
  for (path& p : wide_paths()) paths.push_back(p);
  return paths;
}

// Their terminated twins, which print on the caller's buffer and allocate nothing.
std::vector<path> unstaged_paths() {
  return {
      NUMTEXT_PATH(__NCV_double_to_string, 35, 0.1),
      NUMTEXT_PATH(__NCV_double_to_string_f, 2, 1e300),
      NUMTEXT_PATH(__NCV_float_to_string, 40, 0.1f),
      NUMTEXT_PATH(__NCV_float_to_string_e, 34, -3.5e-40f),
      NUMTEXT_PATH(__NCV_float_to_string_f, 65, 0.5f),
      NUMTEXT_PATH(__NCV_long_double_to_string, 35, 1.25L),
      NUMTEXT_PATH(__NCV_long_double_to_string_e, 40, -3.5e-3000L),
      NUMTEXT_PATH(__NCV_long_double_to_string_f, 2, 1e4000L),
  };
}

class StagingFailure : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NUMTEXT_TEST_ASAN
    GTEST_SKIP() << "malloc cannot be interposed under AddressSanitizer";
#endif
    if (library_hi == 0) dl_iterate_phdr(find_library, nullptr);
    ASSERT_NE(library_hi, 0u) << "libnumtext.so is not loaded";
  }

  // Calls p with every capacity while the library's allocations fail; returns how
  // many allocations were refused, and checks result and buffer.
  static int refused_during(const path& p, int32_t want_result, bool buffer_untouched) {
    int before = refused.load();
    for (size_t cap : {size_t(1), size_t(5), size_t(4096), SIZE_MAX}) {
      std::vector<char> buf(4096, '#');
      refusing = true;
      int32_t r = p.call(buf.data(), cap);
      refusing = false;
      EXPECT_EQ(r, want_result) << p.name << " capacity " << cap;
      if (buffer_untouched) {
        EXPECT_EQ(std::count(buf.begin(), buf.end(), '#'), 4096) << p.name << " capacity " << cap << " wrote \""
                                                                << std::string(buf.data(), 16) << "...\"";
      }
    }
    return refused.load() - before;
  }
};

TEST_F(StagingFailure, CopyPathsReturnZeroAndWriteNothing) {
  for (const path& p : staged_paths()) EXPECT_EQ(refused_during(p, 0, true), 4) << p.name;
}

// With capacity 0 nothing is staged: the full length comes back.
TEST_F(StagingFailure, CapacityZeroNeedsNoStaging) {
  for (const path& p : staged_paths()) {
    int32_t want = p.call(nullptr, 0);
    refusing = true;
    int32_t r = p.call(nullptr, 0);
    refusing = false;
    EXPECT_EQ(r, want) << p.name;
    EXPECT_GT(r, 0) << p.name;
  }
}

TEST_F(StagingFailure, OtherPathsDoNotAllocate) {
  std::vector<path> paths = unstaged_paths();
  for (path& p : native_paths()) paths.push_back(p);
  for (const path& p : paths) {
    int32_t want = p.call(nullptr, 0);
    EXPECT_EQ(refused_during(p, want, false), 0) << p.name;
  }
}

// After a refused allocation the same call succeeds as usual.
TEST_F(StagingFailure, RecoversAfterFailure) {
  char buf[16];
  refusing = true;
  EXPECT_EQ(__NCV_ld_to_str(buf, sizeof buf, 40, 2.5L), 0);
  refusing = false;
  EXPECT_EQ(__NCV_ld_to_str(buf, sizeof buf, 40, 2.5L), 3);
  EXPECT_STREQ(buf, "2.5");
}

}  // namespace
