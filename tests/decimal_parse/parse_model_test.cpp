// Every name of every decimal parser against the independent model of the parsing
// rules, on a random corpus of texts from a grammar: white space, zero to two signs,
// zero runs, 0 to 25 significant digits or a value near a limit, trailing junk (zero
// bytes among it), lengths that cut anywhere, and the lengths 2^32 and SIZE_MAX.
#include <gtest/gtest.h>

#include "parse_model.h"
#include "parser_list.h"
#include "support/random.h"

#ifndef NUMTEXT_PARSE_CORPUS
#define NUMTEXT_PARSE_CORPUS 60000
#endif

namespace {

TEST(DecimalParseModel, RandomCorpusAgreesOnEveryName) {
  NUMTEXT_SEED_TRACE();
  const std::vector<test::parser> parsers = test::decimal_parsers();
  test::rng r(31);
  static const unsigned radices[] = {10, 10, 10, 8, 16};
  int failures = 0;
  for (long i = 0; i < NUMTEXT_PARSE_CORPUS && failures < 20; ++i) {
    std::string t = test::random_text(r, radices[r.range(0, 4)]);
    std::vector<size_t> lens = test::random_lengths(r, t);
    for (const test::parser& p : parsers) {
      for (size_t len : lens) {
        std::string f = test::compare_with_model(p, t.c_str(), len, t.size());
        if (!f.empty()) {
          ADD_FAILURE() << f;
          ++failures;
        }
        if (!p.kind.counted) break;
      }
    }
  }
}

}  // namespace
