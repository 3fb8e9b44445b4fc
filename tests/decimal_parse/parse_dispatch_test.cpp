// SPDX-License-Identifier: MIT
// The decimal parsers' dispatchers continue through the dynamic binding of the
// exported target names. This executable defines "__NCV_str_to_i.A" and
// "__NCV_str_to_i.P" itself, and "__NCV_string_to_uint64_sse4"; the library's calls
// bind to these definitions, which count their calls, so the feature word shows
// which target ran.
#include <errno.h>
#include <gtest/gtest.h>

#include "numtext.h"
#include "orvlc.h"

extern "C" {
int32_t test_str_to_i_A(const char*, size_t, char**) __asm__("__NCV_str_to_i.A");
int32_t test_str_to_i_P(const char*, size_t, char**) __asm__("__NCV_str_to_i.P");
uint64_t lib_string_to_uint64_P(const char*, char**) __asm__("__NCV_string_to_uint64.P");
uint64_t lib_string_to_uint64_A(const char*, char**) __asm__("__NCV_string_to_uint64.A");
}

namespace {
int portable_calls, sse4_calls, sse4_entry_calls;
}

// Each answers through the portable entry, marked so that the caller can tell it
// was this definition that answered.
int32_t test_str_to_i_A(const char* text, size_t len, char** end) {
  ++portable_calls;
  return __NCV_str_to_i_generic(text, len, end) + 1000;
}
int32_t test_str_to_i_P(const char* text, size_t len, char** end) {
  ++sse4_calls;
  return __NCV_str_to_i_generic(text, len, end) + 2000;
}
extern "C" uint64_t __NCV_string_to_uint64_sse4(const char* text, char** end) {
  ++sse4_entry_calls;
  return __NCV_string_to_uint64_generic(text, end) + 3000;
}

namespace {

constexpr uint64_t mask = 0x17ec;

class ParseDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = __orvel_cpu_feature_indicator_x;
    portable_calls = sse4_calls = sse4_entry_calls = 0;
  }
  void TearDown() override { __orvel_cpu_feature_indicator_x = saved_; }

  // Parses "-42x" through the dispatcher under `word`; true when the SSE4.2 target ran.
  bool takes_sse4(uint64_t word) {
    __orvel_cpu_feature_indicator_x = word;
    int before_a = portable_calls, before_p = sse4_calls;
    char* end = nullptr;
    const char text[] = "-42x";
    errno = 77;
    int32_t r = __NCV_str_to_i(text, 4, &end);
    EXPECT_EQ(errno, 77);
    EXPECT_EQ(end, text + 3);
    bool p = sse4_calls == before_p + 1;
    EXPECT_EQ(portable_calls + sse4_calls, before_a + before_p + 1) << "exactly one target per call";
    EXPECT_EQ(r, p ? 2000 - 42 : 1000 - 42);
    return p;
  }

  uint64_t saved_ = 0;
};

TEST_F(ParseDispatch, TheWholeMaskSelectsTheSse4Target) {
  EXPECT_TRUE(takes_sse4(mask));
  EXPECT_TRUE(takes_sse4(~uint64_t(0)));
  EXPECT_TRUE(takes_sse4(0xffffffff000017ecull));
  EXPECT_TRUE(takes_sse4(mask | 0x813));  // bits 0, 1, 4 and 11 are ignored
}

TEST_F(ParseDispatch, AnyMissingFeatureSelectsThePortableTarget) {
  for (unsigned bit : {2, 3, 5, 6, 7, 8, 9, 10, 12}) EXPECT_FALSE(takes_sse4(~uint64_t(0) & ~(uint64_t(1) << bit))) << bit;
  EXPECT_FALSE(takes_sse4(1));                 // a filled-in word without any feature
  EXPECT_FALSE(takes_sse4(0x17ec00000000ull));  // the high half never counts
}

TEST_F(ParseDispatch, AZeroWordIsFilledInThenDispatched) {
  __orvel_cpu_features_init_x();
  uint64_t filled = __orvel_cpu_feature_indicator_x;
  ASSERT_NE(filled, 0u);
  bool expect = (~uint32_t(filled) & mask) == 0;
  EXPECT_EQ(takes_sse4(0), expect);
  EXPECT_EQ(__orvel_cpu_feature_indicator_x, filled);
  EXPECT_EQ(takes_sse4(__orvel_cpu_feature_indicator_x), expect);
}

// B.P reaches B_sse4 by its exported name, so this executable's definition answers.
TEST_F(ParseDispatch, TheSse4TargetForwardsThroughTheExportedEntry) {
  char* end = nullptr;
  const char text[] = " 123 ";
  EXPECT_EQ(lib_string_to_uint64_P(text, &end), 3123u);
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(sse4_entry_calls, 1);
  __orvel_cpu_feature_indicator_x = mask;
  EXPECT_EQ(__NCV_string_to_uint64(text, &end), 3123u);
  EXPECT_EQ(sse4_entry_calls, 2);
  __orvel_cpu_feature_indicator_x = 1;
  EXPECT_EQ(__NCV_string_to_uint64(text, &end), 123u);
  EXPECT_EQ(lib_string_to_uint64_A(text, nullptr), 123u);
  EXPECT_EQ(sse4_entry_calls, 2);
}

}  // namespace
