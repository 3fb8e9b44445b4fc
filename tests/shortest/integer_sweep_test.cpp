// SPDX-License-Identifier: MIT
// Every integer below 2^32 held in a double through both shortest double formatters
// against std::to_chars, in slices over a few threads (the integer road's long check;
// every float is in the float sweep).
#include <gtest/gtest.h>
#include <stdint.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shortest/shortest_check.h"

TEST(ShortestIntegerSweep, EveryIntegerBelowTwoToThe32) {
  constexpr uint64_t total = uint64_t(1) << 32;
  constexpr int slices = 4096;
  std::atomic<int> next{0};
  std::atomic<uint64_t> failures{0};
  std::atomic<uint64_t> first_failure{total};
  auto worker = [&] {
    for (int s; (s = next++) < slices;) {
      for (uint64_t i = uint64_t(s) * (total / slices), end = i + total / slices; i < end; ++i) {
        double v = double(i);
        if (!test::shortest_mismatch(v, test::to_chars_text(v)).empty() ||
            !test::shortest_mismatch(-v, test::to_chars_text(-v)).empty()) {
          if (failures++ == 0) first_failure = i;
        }
      }
    }
  };
  unsigned n = std::thread::hardware_concurrency();
  n = n == 0 ? 1 : n > 4 ? 4 : n;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  uint64_t first = first_failure;
  EXPECT_EQ(failures.load(), 0u) << "first failing integer " << first << ": "
                                 << test::shortest_mismatch(double(first), test::to_chars_text(double(first)));
}
