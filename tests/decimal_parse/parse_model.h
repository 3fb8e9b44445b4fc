/* SPDX-License-Identifier: MIT */
// An independent model of the integer parsing rules, a random corpus of texts from a
// grammar, and the comparison of a parser with the model on one text.
#ifndef NUMTEXT_TEST_PARSE_MODEL_H
#define NUMTEXT_TEST_PARSE_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "parser_list.h"
#include "support/random.h"

namespace test {

struct outcome {
  uint64_t value;  // widened as parser_list.h does
  bool erange;
  size_t end;  // offset of the end pointer from the text
  bool operator==(const outcome&) const = default;
};

// What the rules say the parser of kind k gives for the text. len is the length of a
// counted text and is ignored for a zero-terminated one.
outcome model_parse(const parser_kind& k, const char* text, size_t len);

// One random text of the corpus, with digits of `radix` (the text may hold zero bytes;
// the std::string's own terminator follows it).
std::string random_text(rng& r, unsigned radix);

// Lengths worth trying for a counted text: the exact size, a cut anywhere, one past a
// zero byte inside, and 2^32 and SIZE_MAX (the text is followed by a zero byte).
std::vector<size_t> random_lengths(rng& r, const std::string& text);

// Calls p on the text with an end pointer and with a null one, errno set to a marker
// before each call, and compares result, errno and end with the model. Returns an
// empty string on agreement, else a description of the difference, which shows the
// first `size` bytes of the text (at most 64).
std::string compare_with_model(const parser& p, const char* text, size_t len, size_t size);

// Compares every parser with the model on `count` random texts, each with digits of
// a radix drawn from `radices`; reports the first 20 differences as test failures.
void run_corpus(const std::vector<parser>& parsers, const std::vector<unsigned>& radices, uint64_t salt,
                long count);

// Runs p on texts that end right before a PROT_NONE page: for a counted parser every
// length from 0 to 40 with the text ending at the length, and every length with a huge
// length argument (2^32, SIZE_MAX) when a non-digit ends the text; for a zero-
// terminated one with the zero byte as the last readable byte. A read past the text
// faults; every result is also compared with the model. Returns the differences.
std::vector<std::string> guarded_sweep(const parser& p);

// A printable form of a text for failure messages.
std::string show(const char* text, size_t n);

}  // namespace test

#endif
