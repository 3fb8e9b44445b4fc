// SPDX-License-Identifier: MIT
// The double fixed style's native road against glibc's snprintf, in all four rounding
// directions and under both disciplines: at every precision it takes (-1 and 0 to 6),
// random doubles of every magnitude from below the tiny bound up to the native limit
// 10^(18-P), the neighbours of every power of ten there, of every value where the
// rounded integer part gains a digit (10^d - 10^-P / 2, the carries), of the values
// where the rounded value reaches 10^14 units of the last decimal (the layout's bound),
// and decimals one digit past the last decimal ending in 5 (ties and their neighbours).
// Each call writes into a buffer far larger than its text (the bytes after the zero
// byte must keep their contents) and into one of exactly L + 1 bytes that ends at a
// guard page.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "printf_oracle.h"
#include "support/guard.h"
#include "support/failures.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

constexpr size_t buffer_size = 64;  // above every native fixed text (21 bytes and its zero byte)
constexpr char filler = 0x5a;
const oracle::style& fixed = oracle::styles[2];

using test::failures;

double decimal(const std::string& text) { return strtod(text.c_str(), nullptr); }

// The inputs of precision p (p < 0: 6), every one in the native range.
std::vector<double> fixed_values(test::rng& rng, int32_t precision, int scale) {
  int32_t p = precision < 0 ? 6 : precision;
  double limit = pow(10.0, 18 - p);
  std::vector<double> xs;
  auto add = [&](double x, int n) {
    std::vector<double> around;
    oracle::add_neighbours(around, x, n);
    for (double v : around)
      if (v > 0 && v < limit) xs.push_back(rng.chance(50) ? -v : v);
  };
  // random doubles, every binary exponent from below 10^-(p+2) to the limit equally likely
  int lo = int(floor(log2(pow(10.0, -(p + 2))))), hi = int(floor(log2(limit)));
  for (int i = 0; i < 3000 * scale; ++i) {
    double m = 1 + double(rng.bits() >> 11) * 0x1p-53;
    add(ldexp(m, int(rng.range(0, uint64_t(hi - lo))) + lo), 0);
  }
  for (int e = -(p + 2); e <= 18 - p; ++e) {
    add(pow(10.0, e), 3);                                                  // powers of ten
    std::string nines = e > 0 ? std::string(size_t(e), '9') : "0";
    add(decimal(nines + "." + std::string(size_t(p), '9') + "5"), 3);      // 10^e - 10^-p / 2
    add(decimal(nines + "." + std::string(size_t(p), '9') + "49999999"), 1);
  }
  add(pow(10.0, 14 - p), 3);  // 10^14 units of 10^-p
  add(decimal(std::string(size_t(14 - p), '9') + "." + std::string(size_t(p), '9') + "5"), 3);
  // decimals with p + 1 decimals ending in 5, of 1 to 18 - p integer digits or none
  for (int i = 0; i < 1000 * scale; ++i) {
    std::string t;
    int digits = int(rng.range(0, uint64_t(18 - p)));
    for (int d = 0; d < digits; ++d) t += char('0' + (d == 0 ? rng.range(1, 9) : rng.range(0, 9)));
    if (t.empty()) t = "0";
    t += ".";
    for (int d = 0; d < p; ++d) t += char('0' + rng.range(0, 9));
    add(decimal(t + "5"), 1);
  }
  return xs;
}

void check_value(const test::guarded_region& guard, int32_t precision, double v, failures& f) {
  char buf[buffer_size];
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    oracle::rounding r(mode);
    std::string t = oracle::reference(fixed, precision, v);
    for (bool copy : {false, true}) {
      auto name = copy ? fixed.copy : fixed.terminated;
      memset(buf, filler, sizeof buf);
      int32_t got = name(buf, sizeof buf, precision, v);
      bool ok = got == int32_t(t.size()) && memcmp(buf, t.c_str(), t.size() + 1) == 0;
      for (size_t i = t.size() + 1; ok && i < sizeof buf; ++i) ok = buf[i] == filler;
      char* tight = guard.tail(t.size() + 1);  // exactly L + 1 bytes, then the guard page
      ok = ok && name(tight, t.size() + 1, precision, v) == int32_t(t.size()) &&
           memcmp(tight, t.c_str(), t.size() + 1) == 0;
      if (!ok) {
        const oracle::direction* d = &oracle::directions[0];
        for (const auto& e : oracle::directions)
          if (e.mode == mode) d = &e;
        f.add(oracle::describe(fixed, *d, precision, v) + (copy ? ", copy" : ", terminated") + ": expected \"" + t +
              "\", got \"" + std::string(buf, strnlen(buf, sizeof buf)) + "\" (" + std::to_string(got) + ")");
      }
    }
  }
}

TEST(DoubleFormatFixed, NativeRoadAgainstGlibcInEveryDirection) {
  NUMTEXT_SEED_TRACE();
  failures f;
  std::vector<std::pair<int32_t, double>> cases;
  for (int32_t precision = -1; precision <= 6; ++precision) {
    test::rng rng(uint64_t(precision + 101));
    for (double v : fixed_values(rng, precision, NUMTEXT_SWEEP_SCALE)) cases.push_back({precision, v});
  }
  size_t keep = std::min(cases.size(), size_t(test::scaled(cases.size())));
  cases.resize(std::max<size_t>(keep, 1));
  unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      test::guarded_region guard;
      for (size_t i; (i = next.fetch_add(1)) < cases.size();) check_value(guard, cases[i].first, cases[i].second, f);
    });
  for (auto& t : threads) t.join();
  printf("%zu values, each in 4 directions and 2 disciplines\n", cases.size());
  f.report();
}

}  // namespace
