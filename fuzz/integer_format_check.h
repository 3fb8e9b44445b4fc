/* SPDX-License-Identifier: MIT */
// The checks of the integer formatters, shared by the decimal and the octal/hexadecimal
// targets: a formatter's result and bytes against snprintf's text under its discipline,
// with the buffer ending at a PROT_NONE page and 16 marked bytes in front of it; bytes
// after the written run must keep their marker, except for documented filler.
#ifndef NUMTEXT_FUZZ_INTEGER_FORMAT_CHECK_H
#define NUMTEXT_FUZZ_INTEGER_FORMAT_CHECK_H

#include <algorithm>

#include "fuzz_support.h"
#include "support/guard.h"

namespace fuzz {

inline constexpr unsigned char marker = 0xa5;
inline constexpr size_t lead = 16;  // marked bytes in front of the buffer

template <class T>
struct entry {
  const char* name;
  int32_t (*fn)(char*, size_t, T);
  bool copy;    // copy discipline, else terminated
  bool filler;  // may leave filler after the terminator
};

// snprintf's text of the value: a "-" and the magnitude in the radix.
template <class T>
std::string reference_text(T v, unsigned radix) {
  const bool negative = v < T(0);
  const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(int64_t(v)) : uint64_t(v);
  const char* conv = radix == 8 ? "%s%llo" : radix == 16 ? "%s%llx" : "%s%llu";
  char b[40];
  return std::string(b, size_t(snprintf(b, sizeof b, conv, negative ? "-" : "", (unsigned long long)magnitude)));
}

inline const test::guarded_region& region() {
  static test::guarded_region g;
  return g;
}

template <class T>
void check_one(const entry<T>& e, T v, size_t cap, const std::string& text, bool null_buffer) {
  const test::guarded_region& g = region();
  char* buf = g.tail(cap);
  memset(buf - lead, marker, cap + lead);
  int32_t r = e.fn(null_buffer ? nullptr : buf, cap, v);
  if (r != int32_t(text.size()))
    fuzz::fail("%s(cap %zu, %s) returned %d, expected %zu", e.name, cap, text.c_str(), r, text.size());

  std::string want;
  if (e.copy) {
    want = (text + '\0').substr(0, std::min(cap, text.size() + 1));
  } else if (cap > 0) {
    want = text.substr(0, std::min(cap - 1, text.size())) + '\0';
  }
  if (memcmp(buf, want.data(), want.size()) != 0)
    fuzz::fail("%s(cap %zu, %s) wrote \"%s\", expected \"%s\"", e.name, cap, text.c_str(),
               fuzz::shown(buf, want.size()).c_str(), fuzz::shown(want).c_str());

  const size_t sign = v < T(0) ? 1 : 0;
  for (size_t i = want.size(); i < cap; ++i) {
    unsigned char c = static_cast<unsigned char>(buf[i]);
    if (c == marker) continue;
    if (e.filler && i < sign + 16 && (c == '0' || c == 0)) continue;
    fuzz::fail("%s(cap %zu, %s) changed byte %zu after the written run to 0x%02x (buffer \"%s\")", e.name, cap,
               text.c_str(), i, c, fuzz::shown(buf, cap).c_str());
  }
  for (size_t i = 0; i < lead; ++i)
    if (static_cast<unsigned char>((buf - lead)[i]) != marker)
      fuzz::fail("%s(cap %zu, %s) wrote in front of the buffer", e.name, cap, text.c_str());
}

// Every entry for the capacity the input picked, for capacity 0 with a null buffer
// and for every capacity from 0 to L + 2.
template <class T>
void check_all(const entry<T>* entries, size_t count, T v, size_t cap, unsigned radix) {
  const std::string text = reference_text(v, radix);
  for (size_t k = 0; k < count; ++k) {
    check_one(entries[k], v, cap, text, false);
    check_one(entries[k], v, 0, text, true);  // capacity 0 does not touch the buffer
    for (size_t c = 0; c <= text.size() + 2; ++c) check_one(entries[k], v, c, text, false);
  }
}

}  // namespace fuzz

#endif
