// SPDX-License-Identifier: MIT
#include "float_parse/random_text.h"

#include <algorithm>
#include <climits>

namespace test {

namespace {

// Both ends of range are inclusive, hence size - 1; an empty set would wrap that to a huge index.
char pick(rng& r, const char* set) {
  std::string s(set);
  return s[r.range(0, s.size() - 1)];
}

// A draw is made for each character, letter or not; digits and punctuation pass through unchanged.
std::string mixed_case(rng& r, const std::string& w) {
  std::string out = w;
  for (char& c : out)
    if (r.chance(40) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string random_word(rng& r) {
  static const char* const words[] = {"inf", "infinity", "infinit", "infinityy", "nan", "nan()", "nan(", "na", "i"};
  std::string w = mixed_case(r, words[r.range(0, 8)]);
  // Among the words above this admits just "nan" in any case: "inf" starts with i, the others
  // differ in length.
  if (w.size() == 3 && (w[0] == 'n' || w[0] == 'N') && r.chance(70)) {
    std::string p;
    switch (r.range(0, 5)) {
      case 0: p = "0x" + std::to_string(r.bits() % 100000); break;
      case 1: {
        char b[24];
        // "0x", at most 16 hex digits and the terminator take 19 bytes, so b is large enough.
        snprintf(b, sizeof b, "0x%llx", (unsigned long long)r.bits_of_random_length());
        p = mixed_case(r, b);
        break;
      }
      case 2: p = std::to_string(r.bits_of_random_length()); break;
      case 3: p = "0" + std::to_string(r.range(0, 7777)); break;
      case 4: p = std::string(size_t(r.range(20, 25)), '9'); break;  // beyond 64 bits
      default: p = mixed_case(r, "abc_1"); break;
    }
    w += "(" + p + (r.chance(85) ? ")" : r.chance(50) ? "" : ".)");
  }
  return w;
}

// Digits for a significand: optional leading zeros, then digits, optional trailing
// zeros; sometimes runs of nines or a single one among zeros.
std::string random_digits(rng& r) {
  std::string d(size_t(r.chance(25) ? r.range(1, 6) : 0), '0');
  size_t n = size_t(r.range(0, 45));
  switch (r.range(0, 5)) {
    case 0:
      d += std::string(n, '9');
      break;
    case 1:
      // With n = 0, n - 1 would wrap and ask for an enormous string.
      if (n) d += "1" + std::string(n - 1, '0');
      break;
    default:
      for (size_t i = 0; i < n; ++i) d += char('0' + r.range(i == 0 ? 1 : 0, 9));
  }
  if (r.chance(20)) d += std::string(size_t(r.range(1, 25)), '0');
  // The cut is made at the end, so added trailing zeros go first and leading zeros stay.
  if (d.size() > 45) d.resize(45);
  if (d.empty()) d = r.chance(50) ? "0" : std::to_string(r.range(1, 9));
  return d;
}

// Picks the decimal exponent the leading digit should have. For double_edges the cases give 306 to
// 310, -310 to -306, -327 to -321, -20 to 20, and -334 to 318.
int target_magnitude(rng& r, const decimal_edges& e) {
  switch (r.range(0, 4)) {
    case 0: return e.max + int(r.range(0, 4)) - 2;
    case 1: return e.min_normal + int(r.range(0, 4)) - 2;
    case 2: return e.min_subnormal + int(r.range(0, 6)) - 3;
    case 3: return int(r.range(0, 40)) - 20;
    default: return e.min_subnormal - 10 + int(r.range(0, uint64_t(e.max - e.min_subnormal + 20)));
  }
}

std::string exponent_part(rng& r, long value) {
  std::string s(1, r.chance(50) ? 'e' : 'E');
  if (value < 0 || r.chance(30)) s += value < 0 ? '-' : '+';
  if (r.chance(4)) return s;  // no digit
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (r.chance(20)) digits = std::string(size_t(r.range(1, 7)), '0') + digits;
  return s + digits;
}

}  // namespace

random_number random_text(rng& r, const decimal_edges& edges) {
  std::string t;
  if (r.chance(15))
    for (uint64_t i = r.range(1, 3); i > 0; --i) t += pick(r, " \t\n\v\f\r");
  if (r.chance(40)) t += r.chance(50) ? '-' : '+';
  if (r.chance(5)) return {t + random_word(r), false};
  if (r.chance(2)) return {t + pick(r, ".ex-+") + (r.chance(50) ? "5" : ""), false};

  std::string d = random_digits(r);
  size_t point = r.chance(30) ? std::string::npos : size_t(r.range(0, d.size()));
  size_t int_digits = point == std::string::npos ? d.size() : point;
  if (point != std::string::npos) d.insert(point, ".");
  t += d;
  bool numeric = true;
  if (r.chance(70)) {
    size_t lead = d.find_first_not_of("0.");
    // The decimal exponent of the first non-zero digit. "12.5" gives 2 - 0 - 1 = 1; "0.05" gives 1
    // - 3 = -2, the point itself making up for the 1. All zeros give 0.
    long first = lead == std::string::npos ? 0 : long(int_digits) - long(lead) - (lead > int_digits ? 0 : 1);
    long e = target_magnitude(r, edges) - first;
    if (r.chance(3)) e = r.chance(50) ? long(r.range(0, 99999999999ull)) : -long(r.range(0, 99999999999ull));
    std::string x = exponent_part(r, e);
    // Leading zeros count too: "e-0000324" has seven digits and stays numeric, one more zero makes
    // it false.
    numeric = std::count_if(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; }) <= 7;
    t += x;
  }
  if (r.chance(25)) t += pick(r, "x .eE+-()");
  return {t, numeric};
}

random_run random_digit_run(rng& r, const decimal_edges& edges) {
  std::string d = random_digits(r);
  if (r.chance(10)) d.insert(size_t(r.range(0, d.size())), 1, pick(r, "x.e -"));
  if (r.chance(3)) d.clear();
  // Without a non-zero character the search returns npos, which min turns into the length.
  long lead = long(std::min(d.find_first_not_of('0'), d.size()));
  long run = lead;
  while (run < long(d.size()) && d[size_t(run)] >= '0' && d[size_t(run)] <= '9') ++run;
  // The digits from lead to run form an integer whose first digit has exponent run - lead - 1.
  // "00123x4" has lead 2 and run 5, so e is the target less 2.
  long e = target_magnitude(r, edges) - (run - lead - 1);
  // Computed in long and kept within int, so the cast below loses nothing.
  if (r.chance(3)) e = r.chance(50) ? INT_MAX - long(r.range(0, 50)) : INT_MIN + long(r.range(0, 50));
  return {d, int(e)};
}

}  // namespace test
