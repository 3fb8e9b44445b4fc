// SPDX-License-Identifier: MIT
// No decimal parser reads outside its text, on either path: texts end right before a
// PROT_NONE page.
#include <gtest/gtest.h>

#include "parse_model.h"
#include "parser_list.h"
#include "support/guard.h"

namespace {

TEST(DecimalParseGuard, NoReadPastTheLengthOrTheTerminator) {
  for (const test::parser& p : test::decimal_parsers())
    for (const std::string& f : test::guarded_sweep(p)) ADD_FAILURE() << f;
}

// The vector window used to be filled up to 16 bytes, the length or a zero byte,
// whichever came first: under a length longer than the text it read past the
// non-digit that ends the number, which the caller need not have made readable. Here
// that non-digit is the last readable byte, after every digit count and zero run.
TEST(DecimalParseGuard, HugeLengthReadsNothingAfterTheFirstNonDigit) {
  test::guarded_region region;
  for (const test::parser& p : test::decimal_parsers()) {
    if (!p.kind.counted) continue;
    for (size_t n = 0; n <= 40; ++n) {
      for (std::string t : {std::string(n, '7') + "x", std::string(n, '0') + " ", "-" + std::string(n, '1') + std::string(1, '\0'),
                            std::string(n, '0') + "12345678901234567" + "+"}) {
        const char* text = region.place(t);
        for (size_t len : {size_t(1) << 32, SIZE_MAX, t.size() + 100}) {
          std::string f = test::compare_with_model(p, text, len, t.size());
          EXPECT_TRUE(f.empty()) << f;
        }
      }
    }
  }
}

}  // namespace
