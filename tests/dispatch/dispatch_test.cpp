// SPDX-License-Identifier: MIT
// Processor dispatch of the decimal formatters, observed from outside the library.
// This executable defines "__NCV_int_to_string.P" and "__NCV_ull_to_str.P" and the
// runtime's initialiser itself; being exported, its definitions interpose the
// library's, which shows that the dispatchers continue through the dynamic binding of
// the exported names and when they call the initialiser.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "orvlc.h"
#include "support/names.h"

namespace {
int sse4_target_calls = 0;
std::atomic<int> init_calls{0};
}  // namespace

extern "C" int32_t interposed_int_to_string_P(char* b, size_t n, int32_t v) __asm__("__NCV_int_to_string.P");
extern "C" int32_t interposed_int_to_string_P(char* b, size_t n, int32_t v) {
  ++sse4_target_calls;
  return __NCV_int_to_string_generic(b, n, v);  // runs anywhere, whatever the word says
}

extern "C" int32_t interposed_ull_to_str_P(char* b, size_t n, uint64_t v) __asm__("__NCV_ull_to_str.P");
extern "C" int32_t interposed_ull_to_str_P(char* b, size_t n, uint64_t v) {
  ++sse4_target_calls;
  return __NCV_ull_to_str_generic(b, n, v);
}

extern "C" void __orvel_cpu_features_init_x(void) {
  ++init_calls;
  auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "__orvel_cpu_features_init_x"));
  ASSERT_NE(real, nullptr);
  real();
}

namespace {

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = __orvel_cpu_feature_indicator_x;
    sse4_target_calls = 0;
    init_calls = 0;
  }
  void TearDown() override { __orvel_cpu_feature_indicator_x = saved_; }

  // True when a dispatched call with this word went to the SSE4.2 target.
  static bool takes_sse4_path(uint64_t word) {
    __orvel_cpu_feature_indicator_x = word;
    int before = sse4_target_calls;
    char buf[16];
    EXPECT_EQ(__NCV_int_to_string(buf, sizeof buf, -42), 3);
    EXPECT_STREQ(buf, "-42");
    return sse4_target_calls == before + 1;
  }

 private:
  uint64_t saved_ = 0;
};

TEST_F(Dispatch, WordSelectsThePath) {
  struct {
    uint64_t word;
    bool sse4;
  } cases[] = {
      {0x17ec, true},
      {~uint64_t(0), true},
      {0xffffffff000017ecull, true},
      {0x17ec00000000ull, false},
      {0x17ec | 0x13, true},  // bits outside the mask change nothing
      {0x1, false},
  };
  for (auto c : cases) EXPECT_EQ(takes_sse4_path(c.word), c.sse4) << std::hex << c.word;
  for (int bit : {2, 3, 5, 6, 7, 8, 9, 10, 12})
    EXPECT_FALSE(takes_sse4_path(0x17ec & ~(uint64_t(1) << bit))) << "mask bit " << bit << " clear";
  EXPECT_EQ(init_calls, 0);
}

TEST_F(Dispatch, ZeroWordRunsTheInitialiserOnceThenFollowsTheWord) {
  __orvel_cpu_feature_indicator_x = 0;
  char buf[16];
  EXPECT_EQ(__NCV_int_to_string(buf, sizeof buf, 7), 1);
  EXPECT_EQ(init_calls, 1);
  uint64_t filled = __orvel_cpu_feature_indicator_x;
  EXPECT_NE(filled, 0u);
  EXPECT_EQ(sse4_target_calls, (~uint32_t(filled) & 0x17ecu) == 0 ? 1 : 0);
  EXPECT_EQ(__NCV_int_to_string(buf, sizeof buf, 8), 1);
  EXPECT_EQ(init_calls, 1);
  // The dispatch follows a word changed afterwards.
  EXPECT_FALSE(takes_sse4_path(0x1));
  EXPECT_TRUE(takes_sse4_path(0x17ec));
  EXPECT_EQ(init_calls, 1);
}

// The initialiser reports the processor's features exactly and never leaves 0.
TEST_F(Dispatch, InitialiserReportsTheProcessor) {
  __orvel_cpu_feature_indicator_x = 0;
  __orvel_cpu_features_init_x();
  uint64_t w = __orvel_cpu_feature_indicator_x;
  EXPECT_NE(w, 0u);
  struct {
    int bit;
    const char* feature;
    int present;
  } bits[] = {{2, "cmov", __builtin_cpu_supports("cmov")},     {3, "mmx", __builtin_cpu_supports("mmx")},
              {5, "sse", __builtin_cpu_supports("sse")},       {6, "sse2", __builtin_cpu_supports("sse2")},
              {7, "sse3", __builtin_cpu_supports("sse3")},     {8, "ssse3", __builtin_cpu_supports("ssse3")},
              {9, "sse4.1", __builtin_cpu_supports("sse4.1")}, {10, "sse4.2", __builtin_cpu_supports("sse4.2")},
              {12, "popcnt", __builtin_cpu_supports("popcnt")}};
  for (auto b : bits) EXPECT_EQ(((w >> b.bit) & 1) != 0, b.present != 0) << b.feature;
  __orvel_cpu_features_init_x();
  EXPECT_EQ(__orvel_cpu_feature_indicator_x, w) << "a repeated call leaves the same word";
}

// The copy-discipline 64-bit vector path leaves its filler, the portable one does not:
// the dispatched name shows which one ran without any interposition.
TEST_F(Dispatch, FillerShowsTheVectorPathThroughTheDispatcher) {
  if (!__builtin_cpu_supports("sse4.2") || !__builtin_cpu_supports("popcnt")) GTEST_SKIP();
  char buf[20];
  __orvel_cpu_feature_indicator_x = 0x17ec;
  memset(buf, '~', sizeof buf);
  EXPECT_EQ(__NCV_ll_to_str(buf, sizeof buf, 1234567890), 10);
  EXPECT_EQ(std::string(buf, 20), std::string("1234567890\0" "00000~~~~", 20));
  __orvel_cpu_feature_indicator_x = 0x17ec00000000ull;
  memset(buf, '~', sizeof buf);
  EXPECT_EQ(__NCV_ll_to_str(buf, sizeof buf, 1234567890), 10);
  EXPECT_EQ(std::string(buf, 20), std::string("1234567890\0~~~~~~~~~", 20));
}

// Concurrent first calls: every thread may call the initialiser; all see the same word.
TEST_F(Dispatch, ConcurrentFirstCalls) {
  uint64_t expected = (__orvel_cpu_features_init_x(), __orvel_cpu_feature_indicator_x);
  __orvel_cpu_feature_indicator_x = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      char buf[24];
      for (int i = 0; i < 1000; ++i) ASSERT_EQ(__NCV_uint64_to_string(buf, sizeof buf, UINT64_MAX), 20);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(__orvel_cpu_feature_indicator_x, expected);
}

}  // namespace
