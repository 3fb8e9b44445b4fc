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

// glibc's reading of a zero-terminated text into a 64-bit type, beside the model's.
void check_model_against_glibc(const int_kind& k, const std::string& text) {
  fuzz::exact_copy c(text.c_str(), text.size() + 1);
  char* end = nullptr;
  errno = fuzz::errno_marker;
  uint64_t v = k.is_signed ? uint64_t(strtoll(c.data(), &end, 10)) : strtoull(c.data(), &end, 10);
  const bool erange = errno == ERANGE;
  const fuzz::int_outcome m =
      fuzz::model_parse(k, reinterpret_cast<const unsigned char*>(c.data()), text.size() + 1);
  if (v != m.value || erange != m.erange || size_t(end - c.data()) != m.end)
    fuzz::fail("%s on \"%s\": glibc gives %" PRIu64 " erange %d end %td, the model %" PRIu64 " erange %d end %zu",
               k.is_signed ? "strtoll" : "strtoull", fuzz::shown(text).c_str(), v, erange, end - c.data(), m.value,
               m.erange, m.end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t selector = in.byte();
  const fuzz::feature_word word(in.byte());
  const std::string text = in.rest();
  const size_t cut = selector % (text.size() + 1);
  for (const int_parser& p : parsers) {
    fuzz::check_parser(p, text, cut);
    const fuzz::int_outcome m = fuzz::model_parse(p.kind, reinterpret_cast<const unsigned char*>(text.c_str()),
                                                  text.size() + 1);
    if (m.end != 0 && !m.erange) fuzz::check_round_trip(p, m.value);
  }
  check_model_against_glibc({10, 64, true, false}, text);
  check_model_against_glibc({10, 64, false, false}, text);
  return 0;
}
