// SPDX-License-Identifier: MIT
// Megabyte digit strings and exponents of any length: glibc's answer in every
// direction, in bounded stack and without a read past the text (the counted forms get
// a buffer of exactly the text's size).
#include <gtest/gtest.h>

#include "exact_parse/oracle.h"

namespace {

// a mebibyte, a tenth of it in the instrumented runs
const size_t mega = size_t(test::scaled(1 << 20));

std::string repeat(char c, size_t n) { return std::string(n, c); }

std::vector<std::string> huge_texts() {
  test::rng r(5);
  std::string random_digits;
  for (size_t i = 0; i < mega; ++i) random_digits += char('0' + r.range(0, 9));
  // the exact point halfway between 1 and the next double
  const std::string half_above_one = "1.00000000000000011102230246251565404236316680908203125";
  return {
      "1" + repeat('0', mega),
      "0." + repeat('0', mega) + "1",
      repeat('0', mega) + "1.5",
      "-1." + random_digits,
      random_digits + "e-" + std::to_string(mega),
      "0." + random_digits + "e-300",
      half_above_one + repeat('0', mega),
      half_above_one + repeat('0', mega) + "1",
      "1.000000059604644775390625" + repeat('0', mega) + "1",  // float: just above halfway
      "1.0000000000000000000271050543121376108501863200217485427856445312" + repeat('0', mega) + "1",
      repeat('9', mega),
      "0." + repeat('9', mega),
      "1e" + repeat('9', mega),
      "1e-" + repeat('9', mega),
      "0e" + repeat('9', mega),
      "0x1" + repeat('0', mega) + "p-" + std::to_string(4 * mega),
      "0x8" + repeat('0', mega) + "1p-" + std::to_string(4 * mega),
      "0x1.00000000000008" + repeat('0', mega) + "1",
      "0x." + repeat('0', mega) + "1p" + std::to_string(4 * mega),
      "1e99999999999999999999", "1e-99999999999999999999", "0e-99999999999", "-0e99999999999999999999",
      "0x1p99999999999999999999", "0x1p-99999999999999999999", "1e" + repeat('0', 1000) + "5",
      "0.000001e" + repeat('0', 100) + "0000006",
  };
}

template <class T>
void huge_texts_match() {
  static const std::vector<std::string> texts = huge_texts();
  const size_t n = test::value_bytes<T>;
  for (const std::string& text : texts) {
    std::vector<char> exact(text.begin(), text.end());  // no zero byte after it
    for (int dir : test::directions) {
      test::rounding_guard d(dir);
      test::outcome want = test::glibc<T>(text.c_str());
      test::outcome got = test::drop_in<T>(text.c_str());
      test::outcome counted = test::drop_in_counted<T>(exact.data(), exact.size());
      EXPECT_TRUE(got == want && counted == want)
          << "\"" << test::printable(text) << "\" " << test::direction_name(dir) << ": glibc "
          << test::describe(want, n) << ", zero-terminated " << test::describe(got, n) << ", counted "
          << test::describe(counted, n);
    }
  }
}

TEST(DropInHugeTexts, Float) { huge_texts_match<float>(); }
TEST(DropInHugeTexts, Double) { huge_texts_match<double>(); }
TEST(DropInHugeTexts, LongDouble) { huge_texts_match<long double>(); }

}  // namespace
