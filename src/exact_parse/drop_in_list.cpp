// SPDX-License-Identifier: MIT
// The drop-in parsers' lists: a column of doubles or floats from one counted text,
// each value exactly what __NCV_strntod or __NCV_strntof gives for the text at its
// start (common/list.h has the gaps between the values).
#include "common/list.h"
#include "exact_parse/drop_in_text.h"
#include "numtext.h"

namespace ncv::exact {
namespace {

// The last byte the word reads of a digit run that starts at p may cover: the byte
// before the limit, or the last byte of p's page when the limit lies beyond it. The
// reader reaches p only over bytes that are not zero, so p itself is part of the
// caller's text; a word in its page can then not fault, even where a zero byte inside
// the length ends the text early and the pages after it are not mapped. p itself (no
// word at all) when fewer than eight bytes lie before the limit, or when the limit
// lies 2^63 bytes or more away (a length of SIZE_MAX for a zero-terminated text): the
// distance is a signed one, as the word loops have always taken it, so that no byte
// after such a text's zero byte is read.
NCV_ALWAYS_INLINE const char* words_last(const char* p, const char* limit) {
  const uintptr_t start = uintptr_t(p), lim = uintptr_t(limit);
  if (intptr_t(lim - start) < 8) return p;
  const uintptr_t page_last = start | 4095;
  return reinterpret_cast<const char*>(lim - 1 < page_last ? lim - 1 : page_last);
}

// A counted text read for many numbers in one call: the decimal point and the
// character classes of the caller's locale and the caller's rounding direction are
// looked up once, and the word reads of each digit run stay in the page of the byte
// it starts at (`counted` keeps them in the page of the text's first byte, which a
// column leaves after its first numbers). The bytes, digits and values are those of
// `counted`: only where a word would cross into the next page does the byte loop take
// over (one bound per run: 3 instructions a word where a look at the page took 8).
struct counted_list : counted {
  const char* point_;
  const unsigned short* classes_;
  direction rounding_;
  bool plain_point_;  // the point is "."

  NCV_ALWAYS_INLINE const char* point() const { return point_; }
  NCV_ALWAYS_INLINE bool plain_point() const { return plain_point_; }
  NCV_ALWAYS_INLINE const unsigned short* classes() const { return classes_; }
  NCV_ALWAYS_INLINE direction rounding() const { return rounding_; }

  NCV_ALWAYS_INLINE const char* skip_digits(const char* p) const {
    const char* const run_last = words_last(p, limit);
    return skip_digits_by(p, [run_last](const char* q) NCV_LAMBDA_INLINE { return run_last - q >= 7; });
  }
  NCV_ALWAYS_INLINE const char* take_digits(const char* p, uint64_t& w) const {
    const char* const run_last = words_last(p, limit);
    return take_digits_by(p, w, [run_last](const char* q) NCV_LAMBDA_INLINE { return run_last - q >= 7; });
  }
};

template <class T>
size_t parse_list(const char* text, size_t length, int separator, T* values, size_t count, char** end) {
  const char* point = count != 0 ? locale_point() : nullptr;
  const bool plain_point = point != nullptr && point[0] == '.' && point[1] == '\0';
  const direction rounding = x87_direction();
  return list::read_list(
      text, length, separator, values, count, end,
      [point, rounding, plain_point](const char* p, const list::gaps& g, const char** stop) NCV_LAMBDA_INLINE {
        return read_text<T>(p, counted_list{{g.limit, g.limit}, point, g.classes, rounding, plain_point},
                            const_cast<char**>(stop));
      });
}

}  // namespace
}  // namespace ncv::exact

NCV_EXPORT size_t __NCV_strntod_list(const char* text, size_t length, int separator, double* values, size_t count,
                                     char** end) {
  return ncv::exact::parse_list(text, length, separator, values, count, end);
}

NCV_EXPORT size_t __NCV_strntof_list(const char* text, size_t length, int separator, float* values, size_t count,
                                     char** end) {
  return ncv::exact::parse_list(text, length, separator, values, count, end);
}
