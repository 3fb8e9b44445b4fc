/* SPDX-License-Identifier: MIT */
// Sweeps of the float formatters over many bit patterns against glibc's snprintf of the
// value widened to double, spread over every processor. Each (pattern, style,
// precision, rounding direction) is one check of both disciplines with a capacity that
// holds the whole text.
#ifndef NUMTEXT_TEST_FLOAT_SWEEP_H
#define NUMTEXT_TEST_FLOAT_SWEEP_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace floatsweep {

enum class style { general, exponential, fixed };

struct conversion {
  style s;
  int32_t precision;
  int rounding;  // FE_TONEAREST, FE_UPWARD, FE_DOWNWARD or FE_TOWARDZERO
};

std::string describe(const conversion& s);

// Every precision in [lo, hi] of one style under one direction.
void add_range(std::vector<conversion>& conversions, style s, int32_t lo, int32_t hi, int rounding);

struct options {
  // Patterns with the sign bit clear also stand for their negatives: -x under a
  // direction must print "-" and the text of x under the mirrored direction (upward
  // and downward swapped), so one call of glibc serves both signs. That identity of
  // glibc itself is checked directly on every 64th negative pattern. x is then
  // checked in the terminated discipline and -x in the copy discipline.
  bool mirror_negatives = false;
  // The general style at precision P takes glibc's text of the exponential style at
  // P - 1 under the same direction, when that is swept too, laid out by C's rule for
  // "%g" (the two round at the same digit). That identity of glibc is checked
  // directly on every 64th pattern.
  bool derive_general = false;
  unsigned threads = 0;        // 0: every processor
  bool show_progress = false;  // a line on stdout at every 1/32 of the work
};

struct outcome {
  uint64_t patterns = 0;         // patterns swept (their negatives not counted)
  uint64_t checks = 0;           // (value, conversion) pairs compared
  uint64_t identity_checks = 0;  // derived texts compared with glibc's own
  uint64_t failures = 0;
  std::vector<std::string> examples;  // the first few failures
  double seconds = 0;
  unsigned threads = 0;
};

// The general-style text that C's rule makes of an exponential-style text with one
// digit fewer after the point: the same digits, laid out plainly when the exponent X
// satisfies -4 <= X < P, trailing zeros and a bare point removed.
// e is zero-terminated; writes the text and its zero byte to out, returns its length.
int32_t general_from_exponential(const char* e, int32_t p, char* out);

// Checks pattern(i) for every i in [0, count) under every conversion.
outcome run(uint64_t count, const std::function<uint32_t(uint64_t)>& pattern, const std::vector<conversion>& conversions,
            const options& opt);

}  // namespace floatsweep

#endif
