// SPDX-License-Identifier: MIT
// The lists against loops over their single-value names (tests/lists/list_model.h) in
// the rounding direction the input picks. Parsing: the text alone in an allocation of
// its exact size, read with a length the input picks, and the text with its zero byte
// read with the length SIZE_MAX, so that ASan sees a read of one byte too many; the
// values array is of the exact count too. Formatting: the values from the input, the
// buffer an allocation of the capacity's exact size.
//
// Input: control (1 byte: rounding direction in bits 0-1, the list in bits 2-4: strntod,
// strntof, strn_to_ll, strn_to_ull, double shortest, float shortest, "%.*g", int64 and
// uint64; bit 5 picks uint64 over int64, and "%.*g" at the round-trip precision 17),
// separator (1 byte; a formatter's separator is this byte repeated `count`
// bits 6-7 times), count (1 byte: bits 0-5 the count; any other "%.*g" precision is the
// byte minus 8), cut (1 byte: the length modulo n + 1, or the capacity), then the text or
// the values (8 bytes each).
#include <vector>

#include "fuzz_support.h"
#include "lists/list_model.h"

namespace {

template <class T>
void check_parse(const char* form, const char* text, size_t n, size_t length, int separator, size_t count) {
  const test::lists::parsed<T> want = test::lists::model_read<T>(text, n, separator, count);
  std::vector<T> values(count);
  char* end = nullptr;
  errno = 12345;
  const size_t got = test::lists::read_list(text, length, separator, values.data(), count, &end);
  const int got_errno = errno;
  if (got != want.values.size() || (got != 0 && memcmp(values.data(), want.values.data(), got * sizeof(T)) != 0) ||
      size_t(end - text) != want.end || got_errno != (want.erange ? ERANGE : 12345))
    fuzz::fail("%s list of %zu-byte values, separator %d, count %zu, \"%s\": %zu values, end %zu, errno %d; "
               "the loop: %zu values, end %zu, ERANGE %d",
               form, sizeof(T), separator, count, fuzz::shown(text, n).c_str(), got, size_t(end - text), got_errno,
               want.values.size(), want.end, int(want.erange));
}

template <class T>
void parse(const std::string& text, size_t cut, int separator, size_t count) {
  fuzz::exact_copy bytes(text.data(), text.size());
  const size_t n = cut % (text.size() + 1);
  check_parse<T>("counted", bytes.data(), n, n, separator, count);
  fuzz::exact_copy with_zero(text.c_str(), text.size() + 1);
  check_parse<T>("zero-terminated", with_zero.data(), text.size() + 1, SIZE_MAX, separator, count);
}

template <class T, class Single, class List>
void format(const std::string& raw, size_t cap, const std::string& separator, Single single, List list) {
  std::vector<T> values(raw.size() / 8);
  for (size_t i = 0; i < values.size(); ++i) {
    uint64_t bits;
    memcpy(&bits, raw.data() + 8 * i, 8);
    if constexpr (sizeof(T) == 4)
      values[i] = __builtin_bit_cast(T, uint32_t(bits));
    else
      values[i] = __builtin_bit_cast(T, bits);
  }
  const size_t count = values.size();
  const test::lists::joined want = test::lists::model_join(
      count, separator.c_str(), [&](char* b, size_t c, size_t i) { return single(b, c, values[i]); });
  fuzz::exact_copy buf("", cap);
  memset(buf.data(), 'X', cap);
  const size_t got = list(cap ? buf.data() : nullptr, cap, values.data(), count, separator.c_str());
  const size_t L = want.text.size();
  const size_t text = cap == 0 ? 0 : cap - 1 < L ? cap - 1 : L;
  bool ok = want.ok ? got == L : got == SIZE_MAX;
  if (ok && want.ok && cap != 0) {
    ok = (text == 0 || memcmp(buf.data(), want.text.data(), text) == 0) && buf.data()[text] == '\0';
    for (size_t i = text + 1; ok && i < cap; ++i) ok = buf.data()[i] == 'X';
  }
  if (!ok)
    fuzz::fail("%zu-byte values, %zu of them, separator \"%s\", cap %zu: returned %zu \"%s\", the loop %zu \"%s\"",
               sizeof(T), count, fuzz::shown(separator).c_str(), cap, got, fuzz::shown(buf.data(), text).c_str(), L,
               fuzz::shown(want.text).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t control = in.byte(), sep = in.byte(), count_byte = in.byte(), cut = in.byte();
  const std::string rest = in.rest();
  fuzz::rounding r(fuzz::directions[control & 3]);
  const size_t count = count_byte & 63;
  const std::string separator(count_byte >> 6, char(sep ? sep : ','));
  const int32_t precision = control & 0x20 ? 17 : int32_t(count_byte) - 8;
  switch ((control >> 2) & 7) {
    case 0: parse<double>(rest, cut, sep, count); break;
    case 1: parse<float>(rest, cut, sep, count); break;
    case 2: parse<int64_t>(rest, cut, sep, count); break;
    case 3: parse<uint64_t>(rest, cut, sep, count); break;
    case 4: format<double>(rest, cut, separator, __NCV_double_to_string_s, __NCV_double_list_to_string_s); break;
    case 5: format<float>(rest, cut, separator, __NCV_float_to_string_s, __NCV_float_list_to_string_s); break;
    case 6:
      format<double>(
          rest, cut, separator,
          [precision](char* b, size_t c, double v) { return __NCV_double_to_string(b, c, precision, v); },
          [precision](char* b, size_t c, const double* v, size_t n, const char* s) {
            return __NCV_double_list_to_string(b, c, precision, v, n, s);
          });
      break;
    default:
      if (control & 0x20)
        format<uint64_t>(rest, cut, separator, __NCV_uint64_to_string, __NCV_uint64_list_to_string);
      else
        format<int64_t>(rest, cut, separator, __NCV_int64_to_string, __NCV_int64_list_to_string);
      break;
  }
  return 0;
}
