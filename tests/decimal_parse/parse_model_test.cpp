// SPDX-License-Identifier: MIT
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
  test::run_corpus(test::decimal_parsers(), {10, 10, 10, 8, 16}, 31, NUMTEXT_PARSE_CORPUS);
}

}  // namespace
