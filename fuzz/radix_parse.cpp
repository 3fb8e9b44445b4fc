// SPDX-License-Identifier: MIT
// Octal and hexadecimal parsers: the sixteen functions against the model of the rules
// (digits of the radix in either case, no prefix, the same largest magnitude for both
// signs), result, errno and end pointer, the text at the end of an allocation of its
// exact size, for its own length, a cut and huge lengths; glibc's strtoull in base 8
// and 16 as a second oracle for the unsigned 64-bit zero-terminated forms, where the
// grammars agree (not before a "0x" prefix, which strtoull takes in base 16); and every
// parsed value, printed with "%llo"/"%llx", reads back as itself.
//
// Input: cut length selector (1 byte), then the text.
#include "integer_parse_check.h"
#include "numtext.h"

namespace {

using fuzz::int_kind;
using fuzz::int_parser;

#define NUMTEXT_FUZZ_COUNTED(T, fn, radix) \
  {#fn, int_kind{radix, int(sizeof(T) * 8), std::is_signed_v<T>, true}, fuzz::call_counted<T, fn>}
#define NUMTEXT_FUZZ_TERMINATED(T, fn, radix) \
  {#fn, int_kind{radix, int(sizeof(T) * 8), std::is_signed_v<T>, false}, fuzz::call_terminated<T, fn>}

const int_parser parsers[] = {
    NUMTEXT_FUZZ_COUNTED(int32_t, __NCV_oct_str_to_i, 8),
    NUMTEXT_FUZZ_COUNTED(uint32_t, __NCV_oct_str_to_u, 8),
    NUMTEXT_FUZZ_COUNTED(int64_t, __NCV_oct_str_to_ll, 8),
    NUMTEXT_FUZZ_COUNTED(uint64_t, __NCV_oct_str_to_ull, 8),
    NUMTEXT_FUZZ_COUNTED(int32_t, __NCV_hex_str_to_i, 16),
    NUMTEXT_FUZZ_COUNTED(uint32_t, __NCV_hex_str_to_u, 16),
    NUMTEXT_FUZZ_COUNTED(int64_t, __NCV_hex_str_to_ll, 16),
    NUMTEXT_FUZZ_COUNTED(uint64_t, __NCV_hex_str_to_ull, 16),
    NUMTEXT_FUZZ_TERMINATED(int32_t, __NCV_oct_string_to_int, 8),
    NUMTEXT_FUZZ_TERMINATED(uint32_t, __NCV_oct_string_to_uint, 8),
    NUMTEXT_FUZZ_TERMINATED(int64_t, __NCV_oct_string_to_int64, 8),
    NUMTEXT_FUZZ_TERMINATED(uint64_t, __NCV_oct_string_to_uint64, 8),
    NUMTEXT_FUZZ_TERMINATED(int32_t, __NCV_hex_string_to_int, 16),
    NUMTEXT_FUZZ_TERMINATED(uint32_t, __NCV_hex_string_to_uint, 16),
    NUMTEXT_FUZZ_TERMINATED(int64_t, __NCV_hex_string_to_int64, 16),
    NUMTEXT_FUZZ_TERMINATED(uint64_t, __NCV_hex_string_to_uint64, 16),
};

// Whether strtoull in base 16 would take a "0x" prefix at the start of the number.
bool hex_prefix(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t selector = in.byte();
  const std::string text = in.rest();
  const size_t cut = selector % (text.size() + 1);
  fuzz::check_parsers(parsers, text, cut);
  fuzz::check_model_against_glibc({8, 64, false, false}, text);
  if (!hex_prefix(text)) fuzz::check_model_against_glibc({16, 64, false, false}, text);
  return 0;
}
