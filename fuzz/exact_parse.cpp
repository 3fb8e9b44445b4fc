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
#include <errno.h>

#include "fuzz_support.h"
#include "numtext.h"

namespace {

constexpr int errno_marker = 12345;

struct outcome {
  unsigned char bits[10];
  long end;
  int error;
};

template <class T>
outcome make(T v, const char* text, const char* end) {
  outcome o{};
  memcpy(o.bits, &v, sizeof(T) > 8 ? 10 : sizeof(T));
  o.end = end - text;
  o.error = errno;
  return o;
}

template <class T>
outcome glibc(const char* text) {
  char* end;
  errno = errno_marker;
  if constexpr (sizeof(T) == 4) return make(strtof(text, &end), text, end);
  else if constexpr (sizeof(T) == 8) return make(strtod(text, &end), text, end);
  else return make(strtold(text, &end), text, end);
}

template <class T>
outcome terminated(const char* text) {
  char* end;
  errno = errno_marker;
  if constexpr (sizeof(T) == 4) return make(__NCV_strtof(text, &end), text, end);
  else if constexpr (sizeof(T) == 8) return make(__NCV_strtod(text, &end), text, end);
  else return make(__NCV_strtold(text, &end), text, end);
}

template <class T>
outcome counted(const char* text, size_t length) {
  char* end;
  errno = errno_marker;
  if constexpr (sizeof(T) == 4) return make(__NCV_strntof(text, length, &end), text, end);
  else if constexpr (sizeof(T) == 8) return make(__NCV_strntod(text, length, &end), text, end);
  else return make(__NCV_strntold(text, length, &end), text, end);
}

std::string describe(const outcome& o, size_t n) {
  std::string s;
  char b[8];
  for (size_t i = n; i-- > 0;) {
    snprintf(b, sizeof b, "%02x", o.bits[i]);
    s += b;
  }
  return s + " end " + std::to_string(o.end) + " errno " + std::to_string(o.error);
}

template <class T>
void check(const char* form, const std::string& text, const outcome& got, const outcome& want, int mode) {
  const size_t n = sizeof(T) > 8 ? 10 : sizeof(T);
  if (memcmp(got.bits, want.bits, n) == 0 && got.end == want.end && got.error == want.error) return;
  fuzz::fail("%s form, %zu-byte type, \"%s\" %s: got %s, glibc %s", form, sizeof(T), fuzz::shown(text).c_str(),
             fuzz::direction_name(mode), describe(got, n).c_str(), describe(want, n).c_str());
}

template <class T>
void one_type(const std::string& text, size_t cut, int mode) {
  fuzz::rounding r(mode);
  fuzz::exact_copy with_zero(text.c_str(), text.size() + 1);
  outcome want = glibc<T>(with_zero.data());
  check<T>("zero-terminated", text, terminated<T>(with_zero.data()), want, mode);
  fuzz::exact_copy bytes(text.data(), text.size());
  check<T>("counted", text, counted<T>(bytes.data(), text.size()), want, mode);
  std::string prefix = text.substr(0, cut);
  fuzz::exact_copy cut_bytes(prefix.data(), prefix.size());
  check<T>("counted and cut", prefix, counted<T>(cut_bytes.data(), prefix.size()), glibc<T>(prefix.c_str()), mode);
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
