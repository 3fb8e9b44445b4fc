// SPDX-License-Identifier: MIT
// Every float bit pattern through the general and exponential styles against glibc:
// every native precision under round-to-nearest, and precision 6 and the top native
// precision under each directed rounding (with the exponential precision 5 that gives
// the general precision 6 its text). The patterns with the sign bit clear are swept;
// each also stands for its negative, and a general-style text comes from glibc's
// exponential one (see floatsweep::options for both, and how they are checked).
//
// NUMTEXT_SWEEP_STRIDE=n sweeps every n-th pattern only, to estimate the time.
#include <fenv.h>
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include <gtest/gtest.h>

#include "float_sweep.h"

namespace {

using floatsweep::style;

TEST(FloatExhaustive, EveryPattern) {
  std::vector<floatsweep::conversion> conversions;
  floatsweep::add_range(conversions, style::general, 1, 9, FE_TONEAREST);
  floatsweep::add_range(conversions, style::exponential, 0, 8, FE_TONEAREST);
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    for (int32_t p : {6, 9}) conversions.push_back({style::general, p, mode});
    for (int32_t p : {5, 6, 8}) conversions.push_back({style::exponential, p, mode});
  }
  const char* s = getenv("NUMTEXT_SWEEP_STRIDE");
  uint64_t stride = s ? strtoull(s, nullptr, 0) : 1;
  if (stride == 0) stride = 1;
  uint64_t count = (uint64_t(1) << 31) / stride;
  floatsweep::options opt;
  opt.mirror_negatives = true;
  opt.derive_general = true;
  opt.show_progress = true;
  auto o = floatsweep::run(count, [stride](uint64_t i) { return uint32_t(i * stride); }, conversions, opt);
  printf("swept %llu patterns with the sign bit clear (stride %llu) and their negatives, %zu conversions each:\n",
         (unsigned long long)o.patterns, (unsigned long long)stride, conversions.size());
  for (const auto& sp : conversions) printf("  %s\n", floatsweep::describe(sp).c_str());
  printf("%llu checks (terminated for x, copy for -x), %llu direct checks of the texts taken from glibc's other "
         "texts, %llu failures, "
         "%.0f s on %u threads\n",
         (unsigned long long)o.checks, (unsigned long long)o.identity_checks, (unsigned long long)o.failures, o.seconds,
         o.threads);
  for (const auto& e : o.examples) ADD_FAILURE() << e;
  EXPECT_EQ(o.failures, 0u);
  EXPECT_EQ(o.checks, 2 * o.patterns * conversions.size());
}

}  // namespace
