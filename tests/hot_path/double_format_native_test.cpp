// SPDX-License-Identifier: MIT
// Where the double formatters stop being native: the native paths (the wide road
// included) call neither libc's print nor malloc nor the runtime's copy routine, and the
// delegated ones print through libc (the "_str" functions with one staging allocation,
// one copy and one release).
#include <gtest/gtest.h>

#include "interpose.h"
#include "printf_oracle.h"

namespace {

hot::counts call(oracle::formatter f, size_t cap, int32_t precision, double v) {
  static char buf[2048];
  return hot::count([&] { f(buf, cap, precision, v); });
}

// No libc call, the rounding direction kept, and no exception raised but inexact.
bool native(const oracle::style& s, int32_t precision, double v) {
  int mode = fegetround();
  for (oracle::formatter f : {s.terminated, s.copy})
    for (size_t cap : {size_t(0), size_t(3), size_t(2048)}) {
      feclearexcept(FE_ALL_EXCEPT);
      hot::counts c = call(f, cap, precision, v);
      if (c.total()) return false;
      if (fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) || fegetround() != mode) return false;
    }
  return true;
}

bool delegated(const oracle::style& s, int32_t precision, double v) {
  hot::counts t = call(s.terminated, 2048, precision, v);
  hot::counts c = call(s.copy, 2048, precision, v);
  hot::counts c0 = call(s.copy, 0, precision, v);
  return t.prints >= 1 && t.allocations == 0 && c.prints >= 1 && c.allocations == 1 && c.copies == 1 &&
         c.frees == 1 && c0.allocations == 0 && c0.copies == 0;
}

const auto& general = oracle::styles[0];
const auto& exponential = oracle::styles[1];
const auto& fixed = oracle::styles[2];

TEST(DoubleFormatNative, TheLimitsBetweenNativeAndDelegated) {
  EXPECT_TRUE(native(general, 18, 0.1));
  // the wide road: up to 34 significant digits
  EXPECT_TRUE(native(general, 19, 0.1));
  EXPECT_TRUE(native(general, 34, 0.1));
  EXPECT_TRUE(native(general, 30, NAN));
  EXPECT_TRUE(delegated(general, 35, 0.1));
  EXPECT_TRUE(native(general, 6, NAN));
  EXPECT_TRUE(native(general, 6, -INFINITY));
  EXPECT_TRUE(native(general, 6, -0.0));
  EXPECT_TRUE(native(general, -5, 1e300));
  EXPECT_TRUE(native(exponential, 17, 0.1));
  EXPECT_TRUE(native(exponential, 18, 0.1));
  EXPECT_TRUE(native(exponential, 33, 0x1p-1074));
  EXPECT_TRUE(delegated(exponential, 34, 0.1));
  EXPECT_TRUE(native(exponential, 6, -NAN));
  EXPECT_TRUE(native(exponential, 0, 0.0));
  EXPECT_TRUE(native(fixed, 6, 999999999999.9999));
  EXPECT_TRUE(native(fixed, 6, 1e12));
  EXPECT_TRUE(native(fixed, 0, 1e17));
  EXPECT_TRUE(native(fixed, 0, nextafter(1e18, 0)));
  EXPECT_TRUE(native(fixed, 0, 1e18));
  EXPECT_TRUE(native(fixed, -1, 1e12));
  EXPECT_TRUE(native(fixed, 7, 0.5));
  EXPECT_TRUE(native(fixed, 34, 0.5));     // 34 digits
  EXPECT_TRUE(delegated(fixed, 35, 0.5));  // 35
  EXPECT_TRUE(native(fixed, 64, 1e-40));
  EXPECT_TRUE(delegated(fixed, 65, 1e-40));
  EXPECT_TRUE(native(fixed, 0, 0x1p110));     // 34 digits
  EXPECT_TRUE(delegated(fixed, 1, 0x1p110));  // 35
  // exact at the cut where the wide road's scaling is inexact: decided exactly
  EXPECT_TRUE(native(exponential, 21, 0x1p70));
  // a rest within the wide road's error bound of a boundary: declined
  EXPECT_TRUE(delegated(exponential, 33, 0x1.17a05924600efp+195));
  EXPECT_TRUE(native(fixed, 6, NAN));
  EXPECT_TRUE(native(fixed, 6, -INFINITY));
  EXPECT_TRUE(native(fixed, 6, -0.0));
  EXPECT_TRUE(native(fixed, 6, 0x1p-1074));
}

// Every native precision on a sample, in every direction, calls nothing and raises
// nothing but inexact.
TEST(DoubleFormatNative, NativePathsCallNothing) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(63);
  std::vector<double> values = oracle::sample_values(rng, 1);
  const int32_t native_max[] = {18, 17, 6};
  int failures = 0;
  for (size_t i = 0; i < values.size() && failures < 10; i += 7) {
    double v = values[i];
    for (const auto& d : oracle::directions) {
      oracle::rounding mode(d.mode);
      for (int s = 0; s < 3; ++s) {
        if (s == 2 && !(fabs(v) < 1e12)) continue;  // fixed: native below 10^(18-P) only
        for (int32_t p = -1; p <= native_max[s]; ++p)
          if (!native(oracle::styles[s], p, v)) {
            ADD_FAILURE() << oracle::describe(oracle::styles[s], d, p, v)
                          << " called libc, raised an exception or changed the direction";
            ++failures;
          }
      }
    }
  }
}

}  // namespace
