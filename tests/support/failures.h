// SPDX-License-Identifier: MIT
// Mismatches gathered from many threads: the first 25 reported, all counted.
#ifndef NUMTEXT_TEST_FAILURES_H
#define NUMTEXT_TEST_FAILURES_H

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace test {

class failures {
 public:
  void add(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++count_ <= 25) messages_.push_back(what);
  }
  void report() const {
    for (const auto& m : messages_) ADD_FAILURE() << m;
    EXPECT_EQ(count_.load(), 0u) << "mismatches in total";
  }

 private:
  std::mutex mutex_;
  std::atomic<uint64_t> count_{0};
  std::vector<std::string> messages_;
};

}  // namespace test

#endif
