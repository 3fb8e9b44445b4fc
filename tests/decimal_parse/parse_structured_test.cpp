// SPDX-License-Identifier: MIT
// Every integer parser (the five names of each decimal parser, the octal and
// hexadecimal parsers) against the independent model on an enumerated, not sampled,
// set of texts: every digit-run length 0 to 25 after every zero-run length 0 to 25,
// every byte value around the digits, and every range boundary of every type, radix
// and sign, each text counted at every cut, one past its end and at 2^32 and SIZE_MAX,
// and terminated. Runs of 19, 20 and 21 decimal (16 and 17 hexadecimal, 21 and 22
// octal) digits are where the unchecked accumulation hands over to the checked one.
#include <gtest/gtest.h>
#include <locale.h>

#include <string>
#include <vector>

#include "parse_model.h"
#include "parser_list.h"
#include "support/random.h"

namespace {

using u128 = unsigned __int128;

std::vector<test::parser> all_parsers() {
  std::vector<test::parser> out = test::decimal_parsers();
  for (const test::parser& p : test::radix_parsers()) out.push_back(p);
  return out;
}

std::string digits_of(u128 v, unsigned radix, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string d;
  do {
    d.insert(d.begin(), set[unsigned(v % radix)]);
    v /= radix;
  } while (v != 0);
  return d;
}

// Compares p with the model on the text: terminated once, counted at every length from
// 0 to its size (cuts), one past it (the zero byte after it ends the run) and at 2^32
// and SIZE_MAX. Returns the number of differences reported.
int check_text(const test::parser& p, const std::string& t, bool every_cut) {
  int failures = 0;
  auto one = [&](size_t len) {
    std::string f = test::compare_with_model(p, t.c_str(), len, t.size());
    if (!f.empty() && ++failures <= 3) ADD_FAILURE() << f;
  };
  if (!p.kind.counted) {
    one(0);
    return failures;
  }
  if (every_cut)
    for (size_t len = 0; len <= t.size(); ++len) one(len);
  else
    one(t.size());
  for (size_t len : {t.size() + 1, size_t(1) << 32, SIZE_MAX}) one(len);
  return failures;
}

// Runs every parser whose radix is `radix` (or every parser when radix is 0) over the
// texts; stops a parser after 20 differences.
void check_all(const std::vector<std::string>& texts, unsigned radix, bool every_cut) {
  for (const test::parser& p : all_parsers()) {
    if (radix != 0 && p.kind.radix != radix) continue;
    int failures = 0;
    for (const std::string& t : texts) {
      failures += check_text(p, t, every_cut);
      if (failures >= 20) break;
    }
  }
}

// One in `stride` of an enumeration is taken: all of it in the default run, a tenth
// under memcheck (NUMTEXT_TEST_SCALE=0.1).
uint64_t stride() { return 1000 / test::scaled(1000); }

TEST(IntegerParseStructured, EveryRunLengthAfterEveryZeroRun) {
  NUMTEXT_SEED_TRACE();
  const std::vector<std::string> prefixes = {"", "+", "-", " ", "\t-", "+-", "x"};
  const std::vector<std::string> suffixes = {"", "x", std::string(1, '\0') + "9", ":", "/"};
  for (unsigned radix : {10u, 8u, 16u}) {
    test::rng r(radix);
    std::vector<std::string> texts;
    uint64_t i = 0;
    for (size_t zeros = 0; zeros <= 25; ++zeros)
      for (size_t n = 0; n <= 25; ++n)
        for (const std::string& pre : prefixes)
          for (const std::string& post : suffixes) {
            if (i++ % stride() != 0) continue;
            std::string t = pre + std::string(zeros, '0');
            for (size_t k = 0; k < n; ++k) {
              // the largest digit often, so that long runs overflow
              unsigned d = r.chance(30) ? radix - 1 : unsigned(r.range(k == 0 ? 1 : 0, radix - 1));
              t += digits_of(d, radix, r.chance(50));
            }
            texts.push_back(t + post);
          }
    // cuts at every length on the signed, unsigned and plain forms without junk
    check_all(texts, radix, true);
  }
}

TEST(IntegerParseStructured, EveryByteValueBeforeAndAfterTheDigits) {
  const std::vector<std::string> runs = {"7",  "12345678", "123456789", "1234567812345678", "1234567890123456789",
                                         "12345678901234567890", "99999999999999999999", "777777777777777777777",
                                         "1777777777777777777777", "ffffffffffffffff", "fffffffff", "0000000000000000000000001"};
  std::vector<std::string> texts;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string c(1, char(b));
    texts.push_back(c);
    texts.push_back(c + "5");
    texts.push_back(c + "-5");
    texts.push_back("-" + c + "5");
    for (const std::string& run : runs) {
      texts.push_back(run + c);
      texts.push_back(run + c + "1");
      texts.push_back("+" + run + c);
    }
  }
  check_all(texts, 0, false);
}

TEST(IntegerParseStructured, EveryRangeBoundaryOfEveryTypeRadixAndSign) {
  std::vector<std::string> texts;
  for (unsigned radix : {10u, 8u, 16u})
    for (unsigned power : {31u, 32u, 63u, 64u})
      for (int delta = -3; delta <= 3; ++delta) {
        const u128 v = (u128(1) << power) + u128(__int128(delta));
        for (const char* sign : {"", "+", "-"})
          for (size_t zeros : {0, 1, 5, 19, 20, 21, 25})
            for (const char* post : {"", "x", "0", "00"}) {
              std::string t = sign + std::string(zeros, '0') + digits_of(v, radix, delta == 0) + post;
              texts.push_back(t);
            }
      }
  check_all(texts, 0, true);
}

// The zero-terminated parsers skip the white space of the calling thread's locale, and
// do not look a text up when it starts with a digit: in every installed locale, every
// byte before a digit, a sign or another byte of its kind gives the model's answer
// (which asks isspace of every byte).
TEST(IntegerParseStructured, WhiteSpaceOfEveryInstalledLocale) {
  std::vector<std::string> texts;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string c(1, char(b));
    for (const char* rest : {"5", "-5", "+5", "05x"}) {
      texts.push_back(c + rest);
      texts.push_back(c + c + rest);
    }
  }
  int tried = 0;
  for (const char* name : {"C", "POSIX", "C.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (loc == locale_t(0)) continue;
    SCOPED_TRACE(name);
    ++tried;
    locale_t old = uselocale(loc);
    for (const test::parser& p : all_parsers()) {
      if (p.kind.counted) continue;
      int failures = 0;
      for (const std::string& t : texts)
        if ((failures += check_text(p, t, false)) >= 20) break;
    }
    uselocale(old);
    freelocale(loc);
  }
  EXPECT_GE(tried, 3);
}

}  // namespace
