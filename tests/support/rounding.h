// SPDX-License-Identifier: MIT
// The four rounding directions, their names in failure messages, and a guard that sets
// one for its lifetime, shared by the tests and the fuzz targets.
#ifndef NUMTEXT_TEST_SUPPORT_ROUNDING_H
#define NUMTEXT_TEST_SUPPORT_ROUNDING_H

#include <fenv.h>

namespace test {

// In this order: a fuzz input picks its direction by index.
inline constexpr int directions[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

inline const char* direction_name(int mode) {
  switch (mode) {
    case FE_TONEAREST: return "to nearest";
    case FE_DOWNWARD: return "downward";
    case FE_UPWARD: return "upward";
    case FE_TOWARDZERO: return "toward zero";
    default: return "unknown direction";
  }
}

// Sets a rounding direction for its lifetime, then restores round-to-nearest.
class rounding_guard {
 public:
  explicit rounding_guard(int mode) { fesetround(mode); }
  ~rounding_guard() { fesetround(FE_TONEAREST); }
  rounding_guard(const rounding_guard&) = delete;
  rounding_guard& operator=(const rounding_guard&) = delete;
};

}  // namespace test

#endif
