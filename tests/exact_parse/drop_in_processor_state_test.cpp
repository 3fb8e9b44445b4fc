// SPDX-License-Identifier: MIT
// Processor state that a caller may leave behind does not reach the results.
// The x87 control word's precision field: with it at 24,
// 53 or 64 bits, in every rounding direction, the drop-in parsers give what glibc's
// strtof, strtod and strtold give at the default 64 bits (value, end pointer, errno),
// zero-terminated and counted, and leave the control word as they found it. (glibc's
// own strtold follows the field in one place: where an overflow rounds to the largest
// finite value, it gives the largest value of the field's precision.)
#include <gtest/gtest.h>

#include "exact_parse/oracle.h"
#include "support/x87.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

template <class T>
int same_at_every_precision(const std::string& text) {
  int failures = 0;
  const size_t n = test::value_bytes<T>;
  std::string padded = text + "7";
  for (int dir : test::directions) {
    test::rounding_guard d(dir);
    const test::outcome want = test::glibc<T>(text.c_str());
    // where glibc's hexadecimal reading is not correctly rounded, the correctly rounded
    // outcome (see exact_hex_outcome)
    test::outcome exact;
    const bool modelled = test::exact_hex_outcome<T>(text, exact);
    for (int bits : test::x87_precisions) {
      test::outcome got, counted;
      uint16_t before, after;
      {
        test::x87_precision_guard pc(bits);
        before = test::x87_control_word();
        got = test::drop_in<T>(text.c_str());
        counted = test::drop_in_counted<T>(padded.data(), text.size());
        after = test::x87_control_word();
      }
      const bool same = (got == want && counted == want) || (modelled && got == exact && counted == exact);
      if (same && before == after) continue;
      ++failures;
      ADD_FAILURE() << "\"" << test::printable(text) << "\" " << test::direction_name(dir) << ", x87 precision "
                    << bits << " bits: glibc at 64 bits " << test::describe(want, n) << ", zero-terminated "
                    << test::describe(got, n) << ", counted " << test::describe(counted, n) << ", control word "
                    << std::hex << before << " -> " << after;
    }
  }
  return failures;
}

// The exact-operand road (few digits, a small power of ten), unsigned significands of
// 64 bits, the one-word and wide roads, overflow toward zero and subnormals.
const char* const texts[] = {
    "0.1", "9223372036854775809", "123456789012345678e1", "18446744073709551615", "18446744073709551615e27",
    "1.8446744073709551615", "3", "1e27", "123456789e-27", "0.3333333333333333333", "1e4933", "-1e4933",
    "1.18973149535723176502e4932", "1.18973149535723176508e4932", "3.6e-4951", "1e-4950", "1e-4940",
    "3.3621031431120935063e-4932", "0x1.fffffffffffffffep0", "0x1.00000000000001p0", "1e5000", "-1e-5000",
    "123456789012345678901234567890", "3.4028235e38", "1.7976931348623158e308", "4.9406564584124654e-324",
};

template <class T>
void fixed_texts() {
  for (const char* t : texts) same_at_every_precision<T>(t);
}

template <class T>
void random_texts(uint64_t salt, uint64_t count) {
  NUMTEXT_SEED_TRACE();
  test::rng r(salt);
  int failures = 0;
  for (uint64_t i = 0; i < test::scaled(count * NUMTEXT_SWEEP_SCALE) && failures < 10; ++i) {
    std::string text = test::any_text(r, test::format_of<T>());
    failures += same_at_every_precision<T>(text);
  }
}

TEST(DropInX87Precision, FixedTextsFloat) { fixed_texts<float>(); }
TEST(DropInX87Precision, FixedTextsDouble) { fixed_texts<double>(); }
TEST(DropInX87Precision, FixedTextsLongDouble) { fixed_texts<long double>(); }
TEST(DropInX87Precision, RandomTextsLongDouble) { random_texts<long double>(91, 20000); }
TEST(DropInX87Precision, RandomTextsDouble) { random_texts<double>(92, 5000); }
TEST(DropInX87Precision, RandomTextsFloat) { random_texts<float>(93, 5000); }

// MXCSR's flush-to-zero and denormals-are-zero bits: subnormal results, the smallest
// subnormal of a value below half of it rounded away from zero, and ERANGE are those
// without them, in every direction. (glibc gives +-0 upward or downward for values
// below half the smallest subnormal under flush-to-zero.)
template <class T>
void same_under_flush_to_zero(const char* const* tiny, size_t count) {
  const size_t n = test::value_bytes<T>;
  for (size_t i = 0; i < count; ++i) {
    for (int dir : test::directions) {
      test::rounding_guard d(dir);
      const test::outcome want = test::drop_in<T>(tiny[i]);
      const unsigned mxcsr = __builtin_ia32_stmxcsr();
      __builtin_ia32_ldmxcsr(mxcsr | 0x8040);  // flush-to-zero, denormals-are-zero
      const test::outcome got = test::drop_in<T>(tiny[i]);
      __builtin_ia32_ldmxcsr(mxcsr);
      EXPECT_TRUE(got == want) << "\"" << tiny[i] << "\" " << test::direction_name(dir) << ": "
                               << test::describe(want, n) << ", under flush-to-zero " << test::describe(got, n);
    }
  }
}

TEST(DropInFlushToZero, SubnormalAndTinyResults) {
  const char* const tiny[] = {"1e-400", "-1e-400", "1e-50", "-1e-50", "3e-324", "2.4703282292062327e-324",
                               "1e-310", "-1e-310", "1e-40", "-1e-40", "1e-45", "7e-46", "0x1p-1075",
                               "0x1.8p-1074", "0x1p-150", "2.2250738585072011e-308", "1.1754942e-38", "1e-4950",
                               "-3.6e-4951", "1e-5000"};
  const size_t count = sizeof tiny / sizeof *tiny;
  same_under_flush_to_zero<float>(tiny, count);
  same_under_flush_to_zero<double>(tiny, count);
  same_under_flush_to_zero<long double>(tiny, count);
}

}  // namespace
