// SPDX-License-Identifier: MIT
// A long sweep of the exact road against glibc: random bit patterns of double and long
// double (every exponent equally likely, random significands of every length), every
// style, precisions from 0 to 120 and some to 1200, all four rounding directions, both
// disciplines with a capacity that holds the whole text; on eight threads.
#include <fenv.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "numtext.h"
#include "support/random.h"
#include "support/rounding.h"
#include "support/x87.h"

namespace {

using ld_formatter = int32_t (*)(char*, size_t, int32_t, long double);
using d_formatter = int32_t (*)(char*, size_t, int32_t, double);

const ld_formatter ld_names[2][3] = {
    {__NCV_long_double_to_string, __NCV_long_double_to_string_e, __NCV_long_double_to_string_f},
    {__NCV_ld_to_str, __NCV_ld_to_str_e, __NCV_ld_to_str_f}};
const d_formatter d_names[2][3] = {{__NCV_double_to_string, __NCV_double_to_string_e, __NCV_double_to_string_f},
                                   {__NCV_d_to_str, __NCV_d_to_str_e, __NCV_d_to_str_f}};
const char* const ld_formats[3] = {"%.*Lg", "%.*Le", "%.*Lf"};
const char* const d_formats[3] = {"%.*g", "%.*e", "%.*f"};

struct sweep_buffers {
  std::vector<char> want = std::vector<char>(40000), got = std::vector<char>(40000);
};

// One value, style, precision and direction: both disciplines against glibc.
template <class V, class F>
bool agrees(sweep_buffers& b, const F (&names)[2][3], const char* format, int style, int32_t p, V v,
            std::string& why) {
  int n = snprintf(b.want.data(), b.want.size(), format, int(p), v);
  if (n < 0 || size_t(n) >= b.want.size()) return true;  // beyond the buffers: not swept
  for (int d = 0; d < 2; ++d) {
    memset(b.got.data(), 0x5a, size_t(n) + 2);
    int32_t r = names[d][style](b.got.data(), size_t(n) + 1, p, v);
    if (r != n || memcmp(b.got.data(), b.want.data(), size_t(n) + 1) != 0 || b.got[size_t(n) + 1] != 0x5a) {
      char value[64];
      snprintf(value, sizeof value, sizeof(V) > 8 ? "%La" : "%a", v);
      why = std::string(format) + " precision " + std::to_string(p) + " of " + value + " discipline " +
            std::to_string(d) + ": got " + std::to_string(r) + " \"" + std::string(b.got.data(), size_t(n) < 80 ? n : 80) +
            "\" want \"" + std::string(b.want.data(), size_t(n) < 80 ? n : 80) + "\"";
      return false;
    }
  }
  return true;
}

TEST(ExactRoadSweep, RandomPatterns) {
  NUMTEXT_SEED_TRACE();
  const uint64_t per_thread = test::scaled(5000000);
  std::atomic<int> failures{0};
  std::vector<std::string> reasons(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      test::rng g(0x5eed + uint64_t(t));
      sweep_buffers b;
      for (uint64_t i = 0; i < per_thread && failures.load() == 0; ++i) {
        int style = int(g.range(0, 2));
        int32_t p = int32_t(g.chance(5) ? g.range(0, 1200) : g.range(0, 120));
        test::rounding_guard mode(test::directions[g.range(0, 3)]);
        std::string why;
        bool ok;
        if (i % 2 == 0) {
          uint64_t bits = g.range(0, 2046) << 52 | g.bits_of_random_length() >> 12 | (g.chance(50) ? uint64_t(1) << 63 : 0);
          double v;
          memcpy(&v, &bits, sizeof v);
          ok = agrees(b, d_names, d_formats[style], style, p, v, why);
        } else {
          unsigned field = unsigned(g.range(0, 0x7ffe));
          if (style == 2 && field > 16383 + 2000) field -= 8000;  // libc's longest fixed texts are slow
          uint64_t sig = g.chance(50) ? g.bits() : g.bits_of_random_length();
          sig = field == 0 ? sig & ~(uint64_t(1) << 63) : sig | uint64_t(1) << 63;
          ok = agrees(b, ld_names, ld_formats[style], style, p, test::x87_value(g.chance(50), field, sig), why);
        }
        if (!ok && failures.fetch_add(1) == 0) reasons[size_t(t)] = why;
      }
    });
  for (auto& th : threads) th.join();
  for (const std::string& r : reasons)
    if (!r.empty()) ADD_FAILURE() << r;
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
