// SPDX-License-Identifier: MIT
#include "parse_model.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>

#include "support/guard.h"

#include <gtest/gtest.h>

namespace test {

namespace {

using u128 = unsigned __int128;

// Works out the value as if letters up to z were digits, then rejects what the radix does not
// have. 'f' is 15 in radix 16 but -1 in radix 10, and 'x' is 33 and so -1 in both.
int digit_value(unsigned char c, unsigned radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
  return v >= 0 && unsigned(v) < radix ? v : -1;
}

std::string digits_of(uint64_t v, unsigned radix, const char* digits) {
  std::string d;
  // The body runs before the test so that 0 gives "0" and not an empty string. Remainders come
  // lowest digit first, hence the insertion at the front.
  do {
    d.insert(d.begin(), digits[v % radix]);
    v /= radix;
  } while (v != 0);
  return d;
}

// Adds one to a digit string of the radix.
void increment(std::string& d, unsigned radix, const char* digits) {
  // Carries from the last digit leftwards and returns at the first digit that does not wrap. "199"
  // becomes "190", "100" and then "200".
  for (size_t i = d.size(); i-- > 0;) {
    int v = digit_value((unsigned char)d[i], radix) + 1;
    d[i] = digits[v % int(radix)];
    if (v < int(radix)) return;
  }
  // Reached only when every digit wrapped: "99" has become "00" and now becomes "100".
  d.insert(d.begin(), '1');
}

}  // namespace

// Reads one byte at a time and keeps the value in 128 bits, so that the range check is a plain
// comparison. Zero-terminated texts must really have their zero byte, since nothing else bounds
// the scan.
outcome model_parse(const parser_kind& k, const char* text, size_t len) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (!k.counted) len = SIZE_MAX;  // the zero byte ends it
  size_t i = 0;
  if (!k.counted)
    while (isspace(s[i])) ++i;
  bool negative = false;
  // The length is tested before the byte is read, so a text of length 0 is never touched. Just one
  // sign is taken; a second one is a non-digit and leaves no number.
  if (i < len && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // the largest magnitude the sign allows
  u128 limit = (u128(1) << k.width) - 1;
  // Only decimal allows a negative magnitude of 2^(width-1). In radix 16 at width 32, "-80000000"
  // exceeds the limit 2^31 - 1 and gives the minimum with a range error.
  if (k.is_signed) limit = (u128(1) << (k.width - 1)) - (negative && k.radix == 10 ? 0 : 1);
  size_t first = i;
  u128 v = 0;
  bool over = false;
  for (; i < len && digit_value(s[i], k.radix) >= 0; ++i) {
    v = v * k.radix + unsigned(digit_value(s[i], k.radix));
    // The scan goes on after an overflow, because the end must lie behind the last digit.
    // Resetting v to limit + 1 keeps the next product far inside 128 bits, and `over` stays set.
    if (v > limit) {
      over = true;
      v = limit + 1;  // keeps v small; every longer run is out of range as well
    }
  }
  // The end is 0 and not i: white space and a sign that were passed over are given back when no
  // digit follows.
  if (i == first) return {0, false, 0};
  const u128 wrap = u128(1) << k.width;
  // Negation is wrap - v, so -5 at width 32 gives 0xfffffffb. Zero is left out because wrap - 0
  // would need one bit more than the width.
  u128 bits;  // the result as k.width bits
  if (over)
    bits = k.is_signed ? (negative ? wrap >> 1 : (wrap >> 1) - 1) : wrap - 1;
  else
    bits = negative && v != 0 ? wrap - v : v;
  uint64_t value = uint64_t(bits);
  // Widens by sign, so 0xfffffffb becomes 0xfffffffffffffffb; a signed 64-bit result already fills
  // the word.
  if (k.is_signed && k.width == 32) value = uint64_t(int64_t(int32_t(uint32_t(bits))));
  return {value, over, i};
}

// Joins optional parts in the order a parser meets them: white space, signs, zeros, digits, junk.
// Any of them may be missing, so texts without a number come up too.
std::string random_text(rng& r, unsigned radix) {
  static const char spaces[] = " \t\n\v\f\r";
  static const char digits_lower[] = "0123456789abcdef";
  static const char digits_upper[] = "0123456789ABCDEF";
  std::string t;
  if (r.chance(15))
    for (unsigned n = unsigned(r.range(1, 3)); n > 0; --n) t += spaces[r.range(0, 5)];
  unsigned signs = r.chance(60) ? 0 : r.chance(85) ? 1 : 2;
  for (unsigned n = 0; n < signs; ++n) t += r.chance(50) ? '-' : '+';
  if (r.chance(40)) t.append(size_t(r.range(0, 30)), '0');
  if (r.chance(35)) {
    // a value near one of the limits: 2^31, 2^32, 2^63, 2^64 plus -3..+3
    static const unsigned powers[] = {31, 32, 63, 64};
    unsigned power = powers[r.range(0, 3)];
    int offset = int(r.range(0, 6)) - 3;
    const char* digits = r.chance(50) ? digits_lower : digits_upper;
    // 2^64 and above do not fit the argument of digits_of, so those texts start from UINT64_MAX
    // and are counted up as strings. Offset 0 takes one step and gives 2^64 itself.
    if (power < 64 || offset < 0) {
      t += digits_of(uint64_t((u128(1) << power) + offset), radix, digits);
    } else {
      std::string d = digits_of(UINT64_MAX, radix, digits);
      for (int k = 0; k <= offset; ++k) increment(d, radix, digits);
      t += d;
    }
  } else {
    unsigned n = unsigned(r.range(0, 25));
    for (unsigned i = 0; i < n; ++i) {
      // The first digit is never 0, so n is the number of significant digits whatever zero run
      // came before.
      unsigned d = unsigned(r.range(i == 0 ? 1 : 0, radix - 1));
      t += (r.chance(50) ? digits_lower : digits_upper)[d];
    }
  }
  if (r.chance(50)) {
    // trailing junk: a byte of any value (a zero byte among them), then maybe digits
    static const char junk[] = {'x', 'g', '8', '9', 'a', 'F', ' ', '\0', '-', '.', '\x80', '\xff', '/', ':'};
    // Some of these are digits in some radices, such as 'a' in 16, and then lengthen the number
    // instead of ending it. '/' and ':' are the neighbours of '0' and '9' in ASCII.
    t += junk[r.range(0, sizeof junk - 1)];
    if (r.chance(50))
      for (unsigned n = unsigned(r.range(1, 20)); n > 0; --n) t += digits_lower[r.range(0, 15)];
  }
  return t;
}

std::vector<size_t> random_lengths(rng& r, const std::string& text) {
  std::vector<size_t> out = {text.size(), size_t(r.range(0, text.size())), size_t(1) << 32, SIZE_MAX};
  size_t zero = text.find('\0');
  // Also picks a length that takes in the first zero byte, so a counted parser has to stop at that
  // byte and not at the length.
  if (zero != std::string::npos) out.push_back(size_t(r.range(zero + 1, text.size())));
  return out;
}

std::string show(const char* text, size_t n) {
  std::string out = "'";
  for (size_t i = 0; i < n; ++i) {
    // Unsigned, as a negative char would be sign-extended and printed as more than two hexadecimal
    // digits.
    unsigned char c = (unsigned char)text[i];
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += char(c);
    } else {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    }
  }
  return out + "'";
}

// Returns an empty string on agreement and a description otherwise. `len` is what the parser is
// given; `size` only bounds how much of the text is shown, as `len` may be SIZE_MAX.
std::string compare_with_model(const parser& p, const char* text, size_t len, size_t size) {
  constexpr int marker = 12345;
  outcome want = model_parse(p.kind, text, len);
  char* end = nullptr;
  errno = marker;
  uint64_t got = p.call(text, len, &end);
  int err = errno;
  errno = marker;
  uint64_t got_null = p.call(text, len, nullptr);
  int err_null = errno;
  int want_err = want.erange ? ERANGE : marker;
  size_t got_end = size_t(end - text);
  if (got == want.value && err == want_err && end != nullptr && got_end == want.end && got_null == got &&
      err_null == err)
    return "";
  char b[256];
  snprintf(b, sizeof b, " len %zu: got %#llx errno %d end %zu (null end: %#llx errno %d), want %#llx errno %d end %zu",
           len, (unsigned long long)got, err, got_end, (unsigned long long)got_null, err_null,
           (unsigned long long)want.value, want_err, want.end);
  // The text is added outside the fixed buffer, so its escapes cannot cut off the numbers.
  size_t shown = size < 64 ? size : 64;
  return p.name + " " + show(text, shown) + b;
}

void run_corpus(const std::vector<parser>& parsers, const std::vector<unsigned>& radices, uint64_t salt,
                long count) {
  rng r(salt);
  int failures = 0;
  // The failure limit is checked between texts only, so one bad text is still run through every
  // parser and length. `radices` must not be empty, or size() - 1 wraps.
  for (long i = 0; i < count && failures < 20; ++i) {
    std::string t = random_text(r, radices[r.range(0, radices.size() - 1)]);
    std::vector<size_t> lens = random_lengths(r, t);
    for (const parser& p : parsers) {
      for (size_t len : lens) {
        std::string f = compare_with_model(p, t.c_str(), len, t.size());
        if (!f.empty()) {
          ADD_FAILURE() << f;
          ++failures;
        }
        if (!p.kind.counted) break;  // the length does not count
      }
    }
  }
}

namespace {

// Texts of exactly n bytes that keep a parser reading to their last byte, or stop it
// on a non-digit there: digit runs of the radix, with and without sign and zero run.
std::vector<std::string> guard_texts(unsigned radix, size_t n) {
  // Each string has at least 40 digits, the longest text the sweep asks for; a shorter one would
  // make substr return less than n bytes.
  std::string top = radix == 16 ? "fedcba9876543210FEDCBA9876543210fedcba9876" : radix == 8 ? "7654321076543210765432107654321076543210" : "9876543210987654321098765432109876543210";
  std::vector<std::string> out;
  out.push_back(top.substr(0, n));
  out.push_back(std::string(n, '0'));
  // With n at 0, n - 1 would wrap around.
  if (n >= 1) {
    out.push_back("-" + top.substr(0, n - 1));
    out.push_back("+" + std::string(n - 1, '0'));
    out.push_back("1" + std::string(n - 1, '0'));
    out.push_back(std::string(n / 2, '0') + top.substr(0, n - n / 2));
    out.push_back(top.substr(0, n - 1) + "x");  // ends on a non-digit
    out.push_back(std::string(n - 1, '0') + ":");
  }
  return out;
}

}  // namespace

// Hands the failures back to the caller instead of reporting them itself.
std::vector<std::string> guarded_sweep(const parser& p) {
  guarded_region region;
  std::vector<std::string> failures;
  auto check = [&](const char* text, size_t len, size_t size) {
    std::string f = compare_with_model(p, text, len, size);
    if (!f.empty()) failures.push_back(f);
  };
  for (size_t n = 0; n <= 40; ++n) {
    for (const std::string& t : guard_texts(p.kind.radix, n)) {
      if (p.kind.counted) {
        const char* text = region.place(t);
        check(text, n, n);
        // a non-digit last byte ends every scan, unless it is a leading sign, so any
        // larger length is valid
        bool sign_only = n == 1 && (t[0] == '+' || t[0] == '-');
        // A lone sign also counts as a non-digit here, but a parser has to look at the byte after
        // it, which would lie on the guarded page.
        if (n > 0 && !sign_only && digit_value((unsigned char)t[n - 1], p.kind.radix) < 0)
          for (size_t len : {n + 1, size_t(1) << 32, SIZE_MAX}) check(text, len, n);
      } else {
        // The length is ignored for this form, so 0 will do.
        check(region.place_terminated(t), 0, n);
      }
    }
  }
  return failures;
}

}  // namespace test
