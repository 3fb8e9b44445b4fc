// SPDX-License-Identifier: MIT
// The drop-in strtof, strtod and strtold against glibc's in the rounding direction the
// input picks: the same value bits (NaN payloads included), end pointer and errno, for
// the zero-terminated form (the text and its zero byte at the end of an allocation of
// their exact size) and the counted form (the bytes alone in an allocation of their
// size, and cut to a length the input picks), so that ASan sees a read of one byte too
// many.
//
// Input: control (1 byte: rounding direction in bits 0-1, type in bits 2-3 (3: all)),
// cut (1 byte: the counted form is also run on the first cut % (n + 1) bytes), then the
// text.
#include "exact_parse/oracle.h"
#include "fuzz_support.h"

namespace {

using test::outcome;

// glibc's hexadecimal reading loses a bit set right after the precision below the
// smallest normal value (value and inexactness alike): there the correctly rounded
// outcome, glibc's reading of the exact decimal value, is the oracle.
template <class T>
void check(const char* form, const std::string& text, const outcome& got, const outcome& want, int mode) {
  const size_t n = test::value_bytes<T>;
  if (got == want) return;
  outcome exact;
  if (test::exact_hex_outcome<T>(text.c_str(), exact) && got == exact) return;
  fuzz::fail("%s form, %zu-byte type, \"%s\" %s: got %s, glibc %s", form, sizeof(T), fuzz::shown(text).c_str(),
             fuzz::direction_name(mode), test::describe(got, n).c_str(),
             test::describe(want, n).c_str());
}

template <class T>
void one_type(const std::string& text, size_t cut, int mode) {
  fuzz::rounding r(mode);
  fuzz::exact_copy with_zero(text.c_str(), text.size() + 1);
  outcome want = test::glibc<T>(with_zero.data());
  check<T>("zero-terminated", text, test::drop_in<T>(with_zero.data()), want, mode);
  fuzz::exact_copy bytes(text.data(), text.size());
  check<T>("counted", text, test::drop_in_counted<T>(bytes.data(), text.size()), want, mode);
  std::string prefix = text.substr(0, cut);
  fuzz::exact_copy cut_bytes(prefix.data(), prefix.size());
  check<T>("counted and cut", prefix, test::drop_in_counted<T>(cut_bytes.data(), prefix.size()),
           test::glibc<T>(prefix.c_str()), mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  uint8_t control = in.byte(), cut = in.byte();
  std::string text = in.rest();
  int mode = fuzz::directions[control & 3];
  size_t length = cut % (text.size() + 1);
  unsigned type = (control >> 2) & 3;
  if (type == 0 || type == 3) one_type<float>(text, length, mode);
  if (type == 1 || type == 3) one_type<double>(text, length, mode);
  if (type == 2 || type == 3) one_type<long double>(text, length, mode);
  return 0;
}
