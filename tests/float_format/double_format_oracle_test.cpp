// SPDX-License-Identifier: MIT
// The six double formatters against glibc's snprintf in all four rounding directions:
// every style at precision -1 and 0 up to beyond its native limit (so that native and
// delegated paths both run), on the sample of printf_oracle.h. Each call gets a buffer
// far larger than its text; the bytes after the written run must keep their contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "printf_oracle.h"
#include "support/failures.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

constexpr size_t buffer_size = 1400;  // above every text here (%.8f of DBL_MAX: 318)
constexpr char filler = 0x5a;

using test::failures;

// One formatter call against the reference text t, on a buffer of filler bytes.
void check_call(const oracle::style& s, bool copy, int32_t precision, double v, const std::string& t,
                const oracle::direction& d, char* buf, failures& f) {
  memset(buf, filler, buffer_size);
  int32_t r = (copy ? s.copy : s.terminated)(buf, buffer_size, precision, v);
  bool ok = r == int32_t(t.size()) && memcmp(buf, t.c_str(), t.size() + 1) == 0;
  for (size_t i = t.size() + 1; ok && i < buffer_size; ++i) ok = buf[i] == filler;
  if (!ok)
    f.add(oracle::describe(s, d, precision, v) + (copy ? ", copy" : ", terminated") + ": expected \"" + t +
          "\" (" + std::to_string(t.size()) + "), got \"" + std::string(buf, strnlen(buf, buffer_size)) + "\" (" +
          std::to_string(r) + ")");
}

void check_value(double v, char* buf, failures& f) {
  for (const auto& d : oracle::directions) {
    oracle::rounding mode(d.mode);
    for (const auto& s : oracle::styles)
      for (int32_t p = -1; p <= s.max_precision; ++p) {
        std::string t = oracle::reference(s, p, v);
        check_call(s, false, p, v, t, d, buf, f);
        check_call(s, true, p, v, t, d, buf, f);
      }
  }
}

TEST(DoubleFormatOracle, AllStylesPrecisionsAndDirections) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(61);
  std::vector<double> values = oracle::sample_values(rng, NUMTEXT_SWEEP_SCALE);
  failures f;
  unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      std::vector<char> buf(buffer_size);
      for (size_t i; (i = next.fetch_add(1)) < values.size();) check_value(values[i], buf.data(), f);
    });
  for (auto& t : threads) t.join();
  printf("%zu values, each in 4 directions, %d style-precision pairs, 2 disciplines\n", values.size(),
         (20 + 2) + (19 + 2) + (8 + 2));
  f.report();
}

}  // namespace
