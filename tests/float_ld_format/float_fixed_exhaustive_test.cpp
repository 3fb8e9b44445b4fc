// SPDX-License-Identifier: MIT
// Every float bit pattern through the fixed style against glibc: every native precision
// (0 to 6) under each of the four rounding directions. The patterns with the sign bit
// clear are swept; each also stands for its negative (see floatsweep::options). Magnitudes
// at and above the native bound take the wide and exact roads, whose texts are checked
// here too.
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

TEST(FloatFixedExhaustive, EveryPattern) {
  std::vector<floatsweep::conversion> conversions;
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO})
    floatsweep::add_range(conversions, style::fixed, 0, 6, mode);
  const char* s = getenv("NUMTEXT_SWEEP_STRIDE");
  uint64_t stride = s ? strtoull(s, nullptr, 0) : 1;
  if (stride == 0) stride = 1;
  uint64_t count = (uint64_t(1) << 31) / stride;
  floatsweep::options opt;
  opt.mirror_negatives = true;
  opt.show_progress = true;
  auto o = floatsweep::run(count, [stride](uint64_t i) { return uint32_t(i * stride); }, conversions, opt);
  printf("swept %llu patterns with the sign bit clear (stride %llu) and their negatives, %zu conversions each\n",
         (unsigned long long)o.patterns, (unsigned long long)stride, conversions.size());
  printf("%llu checks (terminated for x, copy for -x), %llu direct checks of the negatives' texts, %llu failures, "
         "%.0f s on %u threads\n",
         (unsigned long long)o.checks, (unsigned long long)o.identity_checks, (unsigned long long)o.failures, o.seconds,
         o.threads);
  for (const auto& e : o.examples) ADD_FAILURE() << e;
  EXPECT_EQ(o.failures, 0u);
  EXPECT_EQ(o.checks, 2 * o.patterns * conversions.size());
}

}  // namespace
