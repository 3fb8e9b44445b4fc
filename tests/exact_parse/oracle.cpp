// SPDX-License-Identifier: MIT
#include "exact_parse/oracle.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>

namespace test {

std::string describe(const outcome& o, size_t bytes) {
  char b[96];
  int n = 0;
  for (size_t i = bytes; i-- > 0;) n += snprintf(b + n, sizeof b - size_t(n), "%02x", o.bits[i]);
  snprintf(b + n, sizeof b - size_t(n), " end %ld errno %d", o.end, o.error);
  return b;
}

std::string printable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < 120; ++i) {
    unsigned char c = (unsigned char)text[i];
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  if (out.size() >= 120) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string exact_decimal(unsigned __int128 m, int e) {
  // the integer m x 2^e or m x 5^-e in base 10^9 limbs, least significant first
  std::vector<uint32_t> limbs;
  for (unsigned __int128 x = m; x != 0; x /= 1000000000) limbs.push_back(uint32_t(x % 1000000000));
  auto multiply = [&limbs](uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& l : limbs) {
      uint64_t t = uint64_t(l) * factor + carry;
      l = uint32_t(t % 1000000000);
      carry = t / 1000000000;
    }
    while (carry) {
      limbs.push_back(uint32_t(carry % 1000000000));
      carry /= 1000000000;
    }
  };
  for (int k = e; k > 0; k -= 29) multiply(1u << (k < 29 ? k : 29));
  for (int k = -e; k > 0; k -= 13) {
    uint32_t f = 1;
    for (int i = 0; i < (k < 13 ? k : 13); ++i) f *= 5;
    multiply(f);
  }
  std::string digits = std::to_string(limbs.empty() ? 0 : limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    char b[16];
    snprintf(b, sizeof b, "%09u", limbs[i]);
    digits += b;
  }
  long exponent = long(digits.size()) - 1 - (e < 0 ? -e : 0);
  return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

namespace {

std::string digits(rng& r, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('0' + r.range(0, 9));
  return s;
}

// White space (sometimes of every standard kind) and a sign before a number.
std::string lead(rng& r) {
  static const char* const spaces[] = {"", "", "", "", " ", "  ", "\t", "\n\v\f\r "};
  std::string s = spaces[r.range(0, 7)];
  unsigned sign = unsigned(r.range(0, 5));
  if (sign == 0) s += '+';
  if (sign >= 4) s += '-';
  return s;
}

// A junk tail after a number, mostly nothing.
std::string tail(rng& r) {
  static const char* const tails[] = {"", "", "", "", "", "", " ", "x", "e", "e+", "E-", ".", "p1", ",5", "\xc3\xa9", "5"};
  return tails[r.range(0, 15)];
}

// A binary exponent of a value of the format: mostly in the normal range, now and then
// at the subnormal or overflow edge. Long double keeps most exponents moderate, so that
// the exact texts stay short.
int binary_exponent(rng& r, const format& f) {
  int lo = f.min_exponent - f.precision, hi = f.max_exponent;
  if (r.chance(15)) return r.chance(50) ? lo + int(r.range(0, uint64_t(f.precision) + 2)) : hi - int(r.range(0, 2));
  if (f.precision == 64 && r.chance(90)) return int(r.range(0, 2400)) - 1200;
  return lo + int(r.range(0, uint64_t(hi - lo)));
}

}  // namespace

std::string round_trip_text(rng& r, const format& f) {
  char b[80];
  if (f.precision == 24) {
    uint32_t bits;
    float x;
    do {
      bits = uint32_t(r.bits());
      memcpy(&x, &bits, 4);
    } while (!isfinite(x));
    snprintf(b, sizeof b, "%.*g", r.chance(80) ? 9 : int(r.range(1, 12)), double(x));
  } else if (f.precision == 53) {
    uint64_t bits;
    double x;
    do {
      bits = r.bits();
      memcpy(&x, &bits, 8);
    } while (!isfinite(x));
    snprintf(b, sizeof b, "%.*g", r.chance(80) ? 17 : int(r.range(1, 20)), x);
  } else {
    long double x = ldexpl((long double)(r.bits() | 1ull << 63), binary_exponent(r, f) - 63);
    if (r.chance(50)) x = -x;
    snprintf(b, sizeof b, "%.*Lg", r.chance(80) ? 21 : int(r.range(1, 24)), x);
  }
  return lead(r) + b + tail(r);
}

std::string short_text(rng& r, const format& f) {
  size_t n = size_t(r.range(1, 6)), point = size_t(r.range(0, n + 1));
  std::string d = digits(r, n);
  std::string s = point > n ? d : d.substr(0, point) + "." + d.substr(point);
  if (r.chance(30)) s += (r.chance(50) ? "e" : "E") + std::to_string(int(r.range(0, uint64_t(2 * f.decimal_max))) - f.decimal_max);
  return lead(r) + s + tail(r);
}

std::string halfway_text(rng& r, const format& f) {
  int e = binary_exponent(r, f);
  int min_e = f.min_exponent - (f.precision - 1);  // exponent of the smallest subnormal
  unsigned __int128 m;
  if (e < min_e) {
    e = min_e;
    m = r.bits() >> (64 - (f.precision - 1));  // a subnormal
  } else {
    m = (r.bits() >> (64 - f.precision)) | (unsigned __int128)1 << (f.precision - 1);
    if (r.chance(10)) m = ((unsigned __int128)1 << f.precision) - 1;  // the top of a binade
  }
  // the point halfway to the next value up
  std::string t = exact_decimal(2 * m + 1, e - 1);
  size_t e_at = t.find('e');
  std::string mantissa = t.substr(0, e_at), exponent = t.substr(e_at);
  switch (r.range(0, 3)) {
    case 0:
      break;  // exactly halfway
    case 1:   // a little above
      mantissa += std::string(size_t(r.range(0, 30)), '0') + "1";
      break;
    case 2:  // a little below: cut after at least as many digits as a round trip needs
      if (mantissa.size() > size_t(f.round_trip_digits) + 3)
        mantissa.resize(size_t(r.range(uint64_t(f.round_trip_digits) + 2, mantissa.size() - 1)));
      break;
    default:  // below by one unit of the last digit, when it is not a 0
      if (mantissa.back() > '0' && mantissa.size() > 2) --mantissa.back();
      break;
  }
  return lead(r) + mantissa + exponent + tail(r);
}

std::string edge_text(rng& r, const format& f) {
  int decimal_min_normal = int(floor(f.min_exponent * 0.30102999566398120));
  int at;
  switch (r.range(0, 2)) {
    case 0:
      at = f.decimal_max;
      break;
    case 1:
      at = f.decimal_min;
      break;
    default:
      at = decimal_min_normal;
      break;
  }
  std::string d = digits(r, size_t(r.range(1, 25)));
  if (d[0] == '0') d[0] = '1';
  return lead(r) + d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(at + int(r.range(0, 4)) - 2) + tail(r);
}

std::string long_text(rng& r, const format& f) {
  size_t n = size_t(r.range(20, r.chance(10) ? 3000 : 400));
  std::string d = digits(r, n);
  if (r.chance(20)) d.replace(size_t(r.range(1, n - 1)), std::string::npos, n - 1 - size_t(r.range(0, n - 2)), '0');
  if (r.chance(20)) d.insert(0, std::string(size_t(r.range(1, 60)), '0'));
  size_t point = size_t(r.range(0, d.size()));
  std::string s = d.substr(0, point) + "." + d.substr(point);
  if (r.chance(10)) s = d;
  long scale = long(d.size()) - long(point);
  long e = scale + long(r.range(0, uint64_t(f.decimal_max - f.decimal_min))) + f.decimal_min - 1;
  return lead(r) + s + "e" + std::to_string(e) + tail(r);
}

std::string hex_text(rng& r, const format& f) {
  static const char hex[] = "0123456789abcdef";
  size_t n = size_t(r.range(0, r.chance(20) ? 40 : 18));
  std::string d;
  if (r.chance(20)) d += std::string(size_t(r.range(1, 5)), '0');
  for (size_t i = 0; i < n; ++i) {
    char c = hex[r.range(0, 15)];
    d += r.chance(30) ? char(toupper(c)) : c;
  }
  std::string s = r.chance(50) ? "0x" : "0X";
  size_t point = size_t(r.range(0, d.size() + 3));
  s += point > d.size() ? d : d.substr(0, point) + "." + d.substr(point);
  if (r.chance(85)) {
    s += r.chance(50) ? 'p' : 'P';
    long lo = f.min_exponent - f.precision - 4 * long(d.size()) - 8, hi = f.max_exponent + 8;
    long e = lo + long(r.range(0, uint64_t(hi - lo)));
    if (r.chance(5)) e = r.chance(50) ? 99999999999L : -99999999999L;
    if (e >= 0 && r.chance(20)) s += '+';
    s += std::to_string(e);
  }
  return lead(r) + s + tail(r);
}

std::string word_text(rng& r) {
  static const char* const words[] = {"inf",     "infinity", "infinit",   "in",        "infinityy", "nan",
                                      "nan(",    "nan()",    "nan(123)",  "nan(0x7f)", "nan(0777)", "nan(abc_Z9)",
                                      "nan(-1)", "nan(1 )",  "nan(0x)",   "nan(0xffffffffffffffffff)",
                                      "nan(18446744073709551615)", "nan(18446744073709551616)", "na", "n",
                                      "i",       "infx",     "nanx",      "nan(\xc3\xa9)"};
  std::string w = words[r.range(0, sizeof words / sizeof *words - 1)];
  for (char& c : w)
    if (r.chance(40)) c = char(toupper((unsigned char)c));
  return lead(r) + w + tail(r);
}

std::string junk_text(rng& r) {
  static const char alphabet[] = "0123456789012345.....eEpPxXaAfF+-+- \t()nNiI_\x80\xff";
  size_t n = size_t(r.range(0, 12));
  std::string s;
  for (size_t i = 0; i < n; ++i) s += alphabet[r.range(0, sizeof alphabet - 2)];
  return s;
}

std::string any_text(rng& r, const format& f) {
  switch (r.range(0, 8)) {
    case 0:
      return round_trip_text(r, f);
    case 1:
      return short_text(r, f);
    case 2:
      return halfway_text(r, f);
    case 3:
      return edge_text(r, f);
    case 4:
      return long_text(r, f);
    case 5:
      return hex_text(r, f);
    case 6:
      return word_text(r);
    case 7:
      return junk_text(r);
    default:
      return round_trip_text(r, f);
  }
}

}  // namespace test

namespace test {
namespace {

int bit_length(unsigned __int128 m) {
  uint64_t high = uint64_t(m >> 64);
  return high ? 128 - __builtin_clzll(high) : m ? 64 - __builtin_clzll(uint64_t(m)) : 0;
}

// m x 2^e rounded to a multiple of 2^q in the direction: the multiple's count n and
// whether the rounding was inexact.
struct rounded {
  unsigned __int128 n;
  bool inexact;
};

rounded round_at(bool negative, unsigned __int128 m, long e, long q) {
  if (q <= e) return {m << (e - q), false};  // exact (the callers keep it below 2^66)
  long shift = q - e;
  unsigned __int128 n = 0, rest = m;
  int against_half;  // the sign of rest - 2^(shift - 1)
  if (shift > 128) {
    against_half = -1;
  } else if (shift == 128) {
    unsigned __int128 half = (unsigned __int128)1 << 127;
    against_half = m > half ? 1 : m == half ? 0 : -1;
  } else {
    n = m >> shift;
    rest = m & (((unsigned __int128)1 << shift) - 1);
    unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
    against_half = rest > half ? 1 : rest == half ? 0 : -1;
  }
  bool inexact = rest != 0;
  bool up;
  switch (fegetround()) {
    case FE_UPWARD:
      up = inexact && !negative;
      break;
    case FE_DOWNWARD:
      up = inexact && negative;
      break;
    case FE_TOWARDZERO:
      up = false;
      break;
    default:
      up = against_half > 0 || (against_half == 0 && (n & 1));
      break;
  }
  return {n + up, inexact};
}

}  // namespace

template <class T>
outcome exact_outcome(bool negative, unsigned __int128 m, long e) {
  const format& f = format_of<T>();
  const int p = f.precision;
  outcome o;
  o.error = errno_marker;
  auto store = [&](unsigned __int128 n, long q) {  // the value n x 2^q, n < 2^p, or infinity
    T v;
    if (n == 0)
      v = 0;
    else if (q == LONG_MAX)
      v = T(INFINITY);
    else
      v = ldexpl((long double)(uint64_t)n, int(q));  // exact: n has at most p bits
    if (negative) v = -v;
    memcpy(o.bits, &v, value_bytes<T>);
  };
  if (m == 0) {
    store(0, 0);
    return o;
  }
  const long top = e + bit_length(m) - 1;  // exponent of the leading bit
  const long min_q = f.min_exponent - (p - 1);
  long q = top - (p - 1) > min_q ? top - (p - 1) : min_q;
  rounded r = round_at(negative, m, e, q);
  if (r.n == (unsigned __int128)1 << p) {
    r.n >>= 1;
    ++q;
  }
  if (r.n != 0 && q + p - 1 > f.max_exponent) {  // overflow: infinity or the largest value
    o.error = ERANGE;
    int d = fegetround();
    bool to_infinity = d == FE_TONEAREST || (d == FE_UPWARD && !negative) || (d == FE_DOWNWARD && negative);
    if (to_infinity)
      store(1, LONG_MAX);
    else
      store(((unsigned __int128)1 << p) - 1, f.max_exponent - (p - 1));
    return o;
  }
  store(r.n, q);
  // tiny after rounding: the value rounded to p bits with no lower limit on the exponent
  // lies below 2^min_exponent
  bool tiny = top < f.min_exponent - 1;
  if (top == f.min_exponent - 1) tiny = round_at(negative, m, e, top - (p - 1)).n < ((unsigned __int128)1 << p);
  if (tiny && r.inexact) o.error = ERANGE;
  return o;
}

template outcome exact_outcome<float>(bool, unsigned __int128, long);
template outcome exact_outcome<double>(bool, unsigned __int128, long);
template outcome exact_outcome<long double>(bool, unsigned __int128, long);

}  // namespace test
