// SPDX-License-Identifier: MIT
// Decimal integer parsers: every name of each of the eight conversions (dispatcher,
// ".A", ".P", "_generic", "_sse4") against the model of the rules, which gives the
// result, errno and end pointer; the text sits at the end of an allocation of its
// exact size (so ASan sees a read past a counted text, or past the zero byte), for its
// own length, a cut and huge lengths. The model itself is held against glibc's strtoll
// and strtoull for the zero-terminated 64-bit forms, whose grammar is strtol's; and
// every parsed value, printed with "%d"-like conversions, reads back as itself.
//
// The processor feature word comes from the input, so the dispatchers take either path.
//
// Input: cut length selector (1 byte), feature word choice (1 byte,
// fuzz/feature_word.h), then the text.
#include "feature_word.h"
#include "integer_parse_check.h"

namespace {

using fuzz::int_kind;
using fuzz::int_parser;

#define NUMTEXT_FUZZ_KIND(T, form) \
  int_kind { 10, int(sizeof(T) * 8), std::is_signed_v<T>, form_is_counted_##form }
#define NUMTEXT_FUZZ_CALL(T, form, fn) fuzz::call_##form<T, fn>
#define NUMTEXT_FUZZ_PARSER_NAMES(base, T, form)                                                     \
  {#base, NUMTEXT_FUZZ_KIND(T, form), NUMTEXT_FUZZ_CALL(T, form, base)},                             \
      {#base ".A", NUMTEXT_FUZZ_KIND(T, form), NUMTEXT_FUZZ_CALL(T, form, base##_A)},                \
      {#base ".P", NUMTEXT_FUZZ_KIND(T, form), NUMTEXT_FUZZ_CALL(T, form, base##_P)},                \
      {#base "_generic", NUMTEXT_FUZZ_KIND(T, form), NUMTEXT_FUZZ_CALL(T, form, base##_generic)},    \
      {#base "_sse4", NUMTEXT_FUZZ_KIND(T, form), NUMTEXT_FUZZ_CALL(T, form, base##_sse4)},

constexpr bool form_is_counted_counted = true;
constexpr bool form_is_counted_terminated = false;

const int_parser parsers[] = {NCV_DECIMAL_PARSERS(NUMTEXT_FUZZ_PARSER_NAMES)};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t selector = in.byte();
  const fuzz::feature_word word(in.byte());
  const std::string text = in.rest();
  const size_t cut = selector % (text.size() + 1);
  fuzz::check_parsers(parsers, text, cut);
  fuzz::check_model_against_glibc({10, 64, true, false}, text);
  fuzz::check_model_against_glibc({10, 64, false, false}, text);
  return 0;
}
