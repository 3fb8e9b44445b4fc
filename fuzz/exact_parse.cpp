// SPDX-License-Identifier: MIT
// The drop-in strtof, strtod and strtold against glibc's in the rounding direction the
// input picks: the same value bits (NaN payloads included), end pointer and errno, for
// the zero-terminated form (the text and its zero byte at the end of an allocation of
// their exact size) and the counted form (the bytes alone in an allocation of their
// size, and cut to a length the input picks), so that ASan sees a read of one byte too
// many.
//
// The caller's state is part of the input: the thread's locale (C, a comma locale, or
// a Turkish one, whose case folding is not ASCII's) and the x87 precision field, which
// the drop-ins must not follow (glibc runs at the default 64 bits; the control word
// must come back as it was).
//
// Input: control (1 byte: rounding direction in bits 0-1, type in bits 2-3 (3: all),
// locale in bits 4-5 (0 C, 1 de_DE.UTF-8, 2 tr_TR.UTF-8, 3 tr_TR.ISO-8859-9: C where
// LOCPATH or the system lacks it, as tools/fuzz.sh builds them), x87 precision in bits
// 6-7 (64, 53, 24, 64 bits)), cut (1 byte: the counted form is also run on the first
// cut % (n + 1) bytes; its top two bits are the format of numtext.hpp's helpers), then
// the text.
#include <locale.h>

#include "exact_parse/oracle.h"
#include "fuzz_support.h"
#include "support/x87.h"

// glibc keeps its copy of LOCPATH for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

namespace {

using test::outcome;

// The locales, loaded once (the C locale stands in for a missing one).
const char* const locale_names[4] = {"C", "de_DE.UTF-8", "tr_TR.UTF-8", "tr_TR.ISO-8859-9"};
locale_t locales[4];
const char* current_locale = "C";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int i = 0; i < 4; ++i) {
    locales[i] = newlocale(LC_ALL_MASK, locale_names[i], locale_t(0));
    if (!locales[i]) {
      fprintf(stderr, "exact_parse fuzz target: no %s (LOCPATH), the C locale stands in\n", locale_names[i]);
      locales[i] = locales[0];
    }
  }
  return 0;
}

// The drop-in form's outcome with the x87 precision field at `bits`.
template <class F>
outcome at_precision(int bits, F call) {
  const uint16_t before = test::x87_control_word();
  outcome o;
  uint16_t set, after;
  {
    test::x87_precision_guard pc(bits);
    set = test::x87_control_word();
    o = call();
    after = test::x87_control_word();
  }
  if (after != set || test::x87_control_word() != before)
    fuzz::fail("the x87 control word changed from %#x to %#x", unsigned(set), unsigned(after));
  return o;
}

// glibc's hexadecimal reading loses a bit set right after the precision below the
// smallest normal value (value and inexactness alike): there the correctly rounded
// outcome, glibc's reading of the exact decimal value, is the oracle.
template <class T>
void check(const char* form, const std::string& text, const outcome& got, const outcome& want, int mode, int bits) {
  const size_t n = test::value_bytes<T>;
  if (got == want) return;
  outcome exact;
  if (test::exact_hex_outcome<T>(text.c_str(), exact) && got == exact) return;
  fuzz::fail("%s form, %zu-byte type, \"%s\" %s, locale %s, x87 precision %d bits: got %s, glibc %s", form,
             sizeof(T), fuzz::shown(text).c_str(), fuzz::direction_name(mode), current_locale,
             bits, test::describe(got, n).c_str(), test::describe(want, n).c_str());
}

template <class T>
void one_type(const std::string& text, size_t cut, int mode, int bits) {
  fuzz::rounding r(mode);
  fuzz::exact_copy with_zero(text.c_str(), text.size() + 1);
  outcome want = test::glibc<T>(with_zero.data());
  check<T>("zero-terminated", text, at_precision(bits, [&] { return test::drop_in<T>(with_zero.data()); }), want,
           mode, bits);
  fuzz::exact_copy bytes(text.data(), text.size());
  check<T>("counted", text,
           at_precision(bits, [&] { return test::drop_in_counted<T>(bytes.data(), text.size()); }), want, mode,
           bits);
  std::string prefix = text.substr(0, cut);
  fuzz::exact_copy cut_bytes(prefix.data(), prefix.size());
  check<T>("counted and cut", prefix,
           at_precision(bits, [&] { return test::drop_in_counted<T>(cut_bytes.data(), prefix.size()); }),
           test::glibc<T>(prefix.c_str()), mode, bits);
}

// numtext.hpp's helpers on the same bytes (alone in an allocation of their size), in
// the input's direction, locale and x87 precision: glibc's value to nearest for the
// number of <charconv>'s grammar under format, errno and the value on failure left
// alone.
template <class T>
void chars_type(const std::string& text, int format, int mode, int bits) {
  fuzz::rounding r(mode);
  fuzz::exact_copy bytes(text.data(), text.size());
  const test::chars_outcome want = test::chars_expected<T>(bytes.data(), text.size(), format);
  bool errno_ok = false, value_ok = false;
  test::chars_outcome got;
  at_precision(bits, [&] {
    got = test::chars_to<T>(bytes.data(), text.size(), format, errno_ok, value_ok);
    return outcome();
  });
  if (!(got == want) || !errno_ok || !value_ok)
    fuzz::fail("chars_to, %zu-byte type, \"%s\" format %d %s, locale %s, x87 precision %d bits: got %d end %ld "
               "bits %#llx, glibc to nearest %d end %ld bits %#llx%s%s",
               sizeof(T), fuzz::shown(text).c_str(), format, fuzz::direction_name(mode), current_locale, bits,
               got.rc, got.end, (unsigned long long)got.bits, want.rc, want.end, (unsigned long long)want.bits,
               errno_ok ? "" : ", errno changed", value_ok ? "" : ", value written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  uint8_t control = in.byte(), cut = in.byte();
  std::string text = in.rest();
  int mode = fuzz::directions[control & 3];
  size_t length = cut % (text.size() + 1);
  unsigned type = (control >> 2) & 3;
  int bits = test::x87_precisions[(control >> 6) % 3];
  current_locale = locale_names[(control >> 4) & 3];
  locale_t caller = uselocale(locales[(control >> 4) & 3]);
  if (type == 0 || type == 3) one_type<float>(text, length, mode, bits);
  if (type == 1 || type == 3) one_type<double>(text, length, mode, bits);
  if (type == 2 || type == 3) one_type<long double>(text, length, mode, bits);
  // the format from the cut byte's top bits
  if (type != 2) chars_type<double>(text, cut >> 6, mode, bits);
  if (type != 1) chars_type<float>(text, cut >> 6, mode, bits);
  uselocale(caller);
  return 0;
}
