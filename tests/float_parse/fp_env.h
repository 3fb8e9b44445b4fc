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

}  // namespace test

#endif
