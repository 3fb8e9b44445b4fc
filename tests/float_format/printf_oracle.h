/* SPDX-License-Identifier: MIT */
// glibc's snprintf as the oracle of the double formatters: the three styles with
// their two functions each, the four rounding directions, expected bytes under both
// disciplines, and the inputs that exercise the formatters' hard cases.
#ifndef NUMTEXT_TESTS_FLOAT_FORMAT_PRINTF_ORACLE_H
#define NUMTEXT_TESTS_FLOAT_FORMAT_PRINTF_ORACLE_H

#include <fenv.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "numtext.h"
#include "support/random.h"

namespace oracle {

using formatter = int32_t (*)(char*, size_t, int32_t, double);

struct style {
  const char* name;
  const char* format;
  formatter terminated;  // the "_string" function
  formatter copy;        // the "_str" function
  int32_t max_precision;  // tested: -1 and 0 to this; the native limit lies below it
};

inline const style styles[] = {
    {"general", "%.*g", __NCV_double_to_string, __NCV_d_to_str, 20},
    {"exponential", "%.*e", __NCV_double_to_string_e, __NCV_d_to_str_e, 19},
    {"fixed", "%.*f", __NCV_double_to_string_f, __NCV_d_to_str_f, 8},
};

struct direction {
  int mode;
  const char* name;
};

inline const direction directions[] = {
    {FE_TONEAREST, "to nearest"},
    {FE_UPWARD, "upward"},
    {FE_DOWNWARD, "downward"},
    {FE_TOWARDZERO, "toward zero"},
};

// Sets the calling thread's rounding direction for a scope.
class rounding {
 public:
  explicit rounding(int mode) : saved_(fegetround()) { fesetround(mode); }
  ~rounding() { fesetround(saved_); }
  rounding(const rounding&) = delete;
  rounding& operator=(const rounding&) = delete;

 private:
  int saved_;
};

// The text of snprintf(fmt, precision, v) in the current rounding direction.
inline std::string reference(const style& s, int32_t precision, double v) {
  char small[512];
  int n = snprintf(small, sizeof small, s.format, int(precision), v);
  if (n < int(sizeof small)) return std::string(small, size_t(n));
  std::string big(size_t(n) + 1, '\0');
  snprintf(big.data(), big.size(), s.format, int(precision), v);
  big.resize(size_t(n));
  return big;
}

// The bytes a formatter writes for text t with capacity cap: copy discipline, the
// first min(cap, L + 1) bytes of t and its zero byte; terminated, with cap >= 1, the
// first min(cap - 1, L) bytes of t and a zero byte.
inline std::string expected_bytes(const std::string& t, size_t cap, bool copy) {
  std::string t0 = t;
  t0.push_back('\0');
  if (copy) return t0.substr(0, cap < t0.size() ? cap : t0.size());
  if (cap == 0) return std::string();
  std::string r = t.substr(0, cap - 1 < t.size() ? cap - 1 : t.size());
  r.push_back('\0');
  return r;
}

inline double from_bits(uint64_t b) {
  double x;
  memcpy(&x, &b, 8);
  return x;
}
inline uint64_t to_bits(double x) {
  uint64_t b;
  memcpy(&b, &x, 8);
  return b;
}

inline std::string describe(const style& s, const direction& d, int32_t precision, double v) {
  char text[160];
  snprintf(text, sizeof text, "%s, precision %d, %s, value %.17g (bits 0x%016llx)", s.name, precision, d.name, v,
           (unsigned long long)to_bits(v));
  return text;
}

// Appends x and its n neighbours on each side (finite ones only).
inline void add_neighbours(std::vector<double>& xs, double x, int n) {
  xs.push_back(x);
  double up = x, down = x;
  for (int i = 0; i < n; ++i) {
    up = nextafter(up, INFINITY);
    down = nextafter(down, -INFINITY);
    if (isfinite(up)) xs.push_back(up);
    if (isfinite(down)) xs.push_back(down);
  }
}

// The inputs of the formatter tests. `scale` multiplies the random counts.
inline std::vector<double> sample_values(test::rng& rng, int scale) {
  std::vector<double> xs;
  auto signed_value = [&](double x) { return rng.chance(50) ? -x : x; };
  // ±0, ±inf, NaNs with and without the sign bit and with payloads.
  for (uint64_t b : {uint64_t(0), uint64_t(1) << 63, uint64_t(0x7ff0000000000000), uint64_t(0xfff0000000000000),
                     uint64_t(0x7ff8000000000000), uint64_t(0xfff8000000000000), uint64_t(0x7ff0000000000001),
                     uint64_t(0xfff4000000000123), uint64_t(0x7fffffffffffffff), uint64_t(0xffffffffffffffff)})
    xs.push_back(from_bits(b));
  // Uniform random bit patterns.
  for (int i = 0; i < 3000 * scale; ++i) xs.push_back(from_bits(rng.bits()));
  // Random decimals d * 10^e of 1 to 17 digits, many in the range of the fixed style;
  // and the same followed by a 5, which lies next to a tie at d's digit count.
  for (int i = 0; i < 3000 * scale; ++i) {
    int digits = int(rng.range(1, 17));
    uint64_t d = rng.range(1, 9);
    for (int j = 1; j < digits; ++j) d = d * 10 + rng.range(0, 9);
    int e = rng.chance(50) ? int(rng.range(0, 40)) - 25 : int(rng.range(0, 640)) - 340;
    char text[64];
    if (rng.chance(30))
      snprintf(text, sizeof text, "%llu5e%d", (unsigned long long)d, e - 1);
    else
      snprintf(text, sizeof text, "%llue%d", (unsigned long long)d, e);
    double x = strtod(text, nullptr);
    if (x != 0 && isfinite(x)) xs.push_back(signed_value(x));
  }
  // Binary ties: k + 1/2, k / 8, k / 1024, scaled by powers of two, so that the last
  // decimal digit is a 5 and some precision cuts exactly at a half.
  for (int i = 0; i < 1500 * scale; ++i) {
    uint64_t k = rng.range(0, uint64_t(1) << rng.range(1, 40));
    double x;
    switch (rng.range(0, 2)) {
      case 0: x = double(k) + 0.5; break;
      case 1: x = double(2 * k + 1) / 8; break;
      default: x = double(2 * k + 1) / 1024; break;
    }
    xs.push_back(signed_value(ldexp(x, int(rng.range(0, 20)) - 10)));
  }
  // The neighbours of every power of ten.
  for (int p = -323; p <= 308; ++p) {
    char text[16];
    snprintf(text, sizeof text, "1e%d", p);
    add_neighbours(xs, signed_value(strtod(text, nullptr)), 1);
  }
  // The fixed style's limits 10^(18-P), and the largest doubles below them.
  for (int p = 0; p <= 8; ++p) {
    double limit = pow(10.0, 18 - p);
    add_neighbours(xs, limit, 3);
    add_neighbours(xs, -limit, 1);
  }
  // Subnormals and the largest values.
  add_neighbours(xs, 0x1p-1074, 3);
  add_neighbours(xs, 0x1p-1022, 3);
  add_neighbours(xs, -0x1p-1022, 1);
  for (int i = 0; i < 300 * scale; ++i) xs.push_back(signed_value(from_bits(rng.range(1, 0x000fffffffffffff))));
  add_neighbours(xs, 0x1.fffffffffffffp+1023, 3);
  add_neighbours(xs, -0x1.fffffffffffffp+1023, 1);
  return xs;
}

}  // namespace oracle

#endif
