// SPDX-License-Identifier: MIT
// The exact road beyond the native limits: a capacity far above the text must not let
// more than L + 1 bytes reach the caller (nor wrap a size: SIZE_MAX), and the bytes
// after the zero byte are the caller's own. Run this test under valgrind too: no
// uninitialised byte may be read.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <stdint.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "printf_oracle.h"
#include "support/guard.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUMTEXT_ASAN 1
#endif
#endif

namespace {

struct delegated_call {
  int style;  // index into oracle::styles
  int32_t precision;
  double value;
};

// Calls that the native paths leave to libc: large precisions, and for the fixed
// style large magnitudes, NaNs and infinities.
const delegated_call calls[] = {
    {0, 19, 0.1},          {0, 40, -1.0 / 3},  {0, 25, 1e300},     {0, 19, -0x1p-1074},
    {1, 18, 0.1},          {1, 30, -2.5e-300}, {1, 18, 1e22},      {2, 7, 0.1},
    {2, 20, -1.0 / 3},     {2, 6, 1e12},       {2, 0, 1e300},      {2, 3, -INFINITY},
    {2, 6, -NAN},          {2, -1, 1e18},      {2, 12, 123456.789},
};

std::string text_of(const delegated_call& c) { return oracle::reference(oracle::styles[c.style], c.precision, c.value); }

// With a capacity far above L, on a buffer of exactly L + 1 bytes before a guard page,
// both disciplines write the text and its zero byte and stop.
TEST(DoubleFormatDelegate, HugeCapacityStopsAfterTheZeroByte) {
  test::guarded_region guard;
  for (const auto& c : calls) {
    const oracle::style& s = oracle::styles[c.style];
    std::string t = text_of(c);
    for (size_t cap : {SIZE_MAX, SIZE_MAX - 1, size_t(1) << 63, size_t(1) << 40, t.size() + 2}) {
      for (bool copy : {false, true}) {
        char* buf = guard.tail(t.size() + 1);
        memset(buf, 0x5a, t.size() + 1);
        int32_t r = (copy ? s.copy : s.terminated)(buf, cap, c.precision, c.value);
        EXPECT_EQ(r, int32_t(t.size())) << s.name << " " << c.precision << " " << c.value;
        EXPECT_EQ(std::string(buf, t.size() + 1), t + '\0') << s.name << " " << c.precision << " capacity " << cap;
      }
    }
  }
}

// The bytes of a large buffer after the zero byte keep their contents, and a short
// capacity gets exactly the discipline's bytes. The filler changes from call to call,
// so that a staging buffer on reused heap memory cannot pass for the caller's bytes.
TEST(DoubleFormatDelegate, OnlyTheDisciplinesBytesAreWritten) {
  std::vector<char> buf(4096);
  char filler = 0x20;
  for (const auto& c : calls) {
    const oracle::style& s = oracle::styles[c.style];
    std::string t = text_of(c);
    for (size_t cap : {size_t(0), size_t(1), size_t(2), t.size() - 1, t.size(), t.size() + 1, size_t(4096)}) {
      for (bool copy : {false, true}) {
        filler = char(filler == 0x7e ? 0x20 : filler + 1);
        memset(buf.data(), filler, buf.size());
        int32_t r = (copy ? s.copy : s.terminated)(cap ? buf.data() : nullptr, cap, c.precision, c.value);
        std::string want = oracle::expected_bytes(t, cap, copy);
        want.resize(buf.size(), filler);
        EXPECT_EQ(r, int32_t(t.size()));
        EXPECT_TRUE(std::string(buf.begin(), buf.end()) == want)
            << s.name << " precision " << c.precision << " capacity " << cap << (copy ? " copy" : " terminated");
      }
    }
  }
}

// The largest precisions need no working memory: under an address-space limit far
// below the text lengths, "%.*g" at INT32_MAX - 1 prints its short text, and the
// "%.*e" and "%.*f" texts, longer than INT_MAX, are refused with EOVERFLOW. In a
// child.
TEST(DoubleFormatDelegate, LargestPrecisionsNeedNoMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(NUMTEXT_ASAN)
  GTEST_SKIP() << "an address-space limit does not fit the sanitizer's shadow memory";
#else
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit = {size_t(1) << 30, size_t(1) << 30};
    setrlimit(RLIMIT_AS, &limit);
    char buf[16];
    int bad = 0;
    if (oracle::styles[0].terminated(buf, sizeof buf, INT32_MAX - 1, 1.5) != 3 || strcmp(buf, "1.5") != 0) bad |= 1;
    if (oracle::styles[0].copy(buf, 2, INT32_MAX - 1, -1.5) != 4 || memcmp(buf, "-1", 2) != 0) bad |= 2;
    for (int s = 1; s < 3; ++s) {
      errno = 0;
      if (oracle::styles[s].terminated(buf, sizeof buf, INT32_MAX - 1, 1.0) != -1 || errno != EOVERFLOW) bad |= 4;
      if (oracle::styles[s].copy(buf, 0, INT32_MAX - 1, 1.0) != -1) bad |= 8;
    }
    _exit(bad);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
