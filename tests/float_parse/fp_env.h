/* SPDX-License-Identifier: MIT */
// Rounding directions and errno markers for the parser tests.
#ifndef NUMTEXT_TEST_FLOAT_PARSE_FP_ENV_H
#define NUMTEXT_TEST_FLOAT_PARSE_FP_ENV_H

#include <errno.h>
#include <fenv.h>

#include "float_parse/model.h"

namespace test {

// Sets a rounding direction for its lifetime, then restores round-to-nearest.
class rounding {
 public:
  explicit rounding(model::direction d) { fesetround(model::fe_mode(d)); }
  ~rounding() { fesetround(FE_TONEAREST); }
  rounding(const rounding&) = delete;
  rounding& operator=(const rounding&) = delete;
};

// errno is set to this before each call, so that an untouched errno is told apart
// from one the call set.
inline constexpr int errno_marker = 12345;

inline void mark_errno() { errno = errno_marker; }
// true when the call set ERANGE, false when it left the marker; fails otherwise
inline bool erange_set() { return errno == ERANGE; }
inline bool errno_untouched() { return errno == errno_marker; }

// The exponent word and significand of an x87 value.
inline model::ld_bits x87_bits(long double v) {
  struct {
    uint64_t significand;
    uint16_t sign_exponent;
    uint16_t padding[3];
  } f = __builtin_bit_cast(decltype(f), v);
  return {f.sign_exponent, f.significand};
}

}  // namespace test

#endif
