// SPDX-License-Identifier: MIT
// Long sweep of the cores against the exact model: every positive finite float, and a
// large sample of random double patterns, spread over all processors.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exact_model.h"
#include "float_format/binary_to_decimal.h"
#include "support/random.h"

namespace {

// Splits [0, count) over the processors; body(begin, end, worker) reports failures
// through fail(), of which the first few are kept.
class sweep {
 public:
  template <class Body>
  void run(uint64_t count, Body body) {
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
      threads.emplace_back([&, w] { body(count * w / workers, count * (w + 1) / workers, w); });
    for (auto& t : threads) t.join();
  }
  void fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++failures_ <= 20) messages_.push_back(what);
  }
  void report() const {
    for (const auto& m : messages_) ADD_FAILURE() << m;
    EXPECT_EQ(failures_.load(), 0u);
  }

 private:
  std::mutex mutex_;
  std::atomic<uint64_t> failures_{0};
  std::vector<std::string> messages_;
};

std::string describe(uint64_t bits, const model::decimal& got, const model::decimal& want) {
  char s[200];
  snprintf(s, sizeof s, "bits 0x%llx: core q=%llu k=%d hint=%g, exact q=%llu k=%d hint=%g",
           (unsigned long long)bits, (unsigned long long)got.q, got.k, got.hint,
           (unsigned long long)want.q, want.k, want.hint);
  return s;
}

TEST(Binary32ToDecimalLong, EveryFloat) {
  sweep s;
  s.run(0x7f7fffff, [&](uint64_t begin, uint64_t end, unsigned) {
    for (uint64_t b = begin + 1; b <= end; ++b) {
      uint32_t bits = uint32_t(b);
      model::decimal got;
      got.q = __NCV_binary32_to_decimal(bits, &got.k, &got.hint);
      model::decimal want = model::binary32(std::bit_cast<float>(bits));
      if (!(got == want)) s.fail(describe(b, got, want));
    }
  });
  s.report();
}

TEST(Binary64ToDecimalLong, RandomPatterns) {
  NUMTEXT_SEED_TRACE();
  constexpr uint64_t count = 200000000;
  sweep s;
  s.run(count, [&](uint64_t begin, uint64_t end, unsigned worker) {
    test::rng rng(1000 + worker);
    for (uint64_t i = begin; i < end; ++i) {
      uint64_t bits = rng.range(1, 0x7fefffffffffffff);
      model::decimal got;
      got.q = __NCV_binary64_to_decimal(bits, &got.k, &got.hint);
      model::decimal want = model::binary64(std::bit_cast<double>(bits));
      if (!(got == want)) s.fail(describe(bits, got, want));
    }
  });
  s.report();
}

}  // namespace
