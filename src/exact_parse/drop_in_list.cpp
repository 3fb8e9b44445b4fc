// SPDX-License-Identifier: MIT
// The drop-in parsers' lists: a column of doubles or floats from one counted text,
// each value exactly what __NCV_strntod or __NCV_strntof gives for the text at its
// start (common/list.h has the gaps between the values).
#include "common/list.h"
#include "exact_parse/drop_in_text.h"
#include "numtext.h"

namespace ncv::exact {
namespace {

// Whether the eight bytes at p lie in one page. The reader reaches p only over bytes
// that are not zero, so p itself is part of the caller's text; a word in its page can
// then not fault, even where a zero byte inside the length ends the text early (a
// length of SIZE_MAX for a zero-terminated text) and the pages after it are not mapped.
NCV_ALWAYS_INLINE bool word_in_page(const char* p) { return (uintptr_t(p) & 4095) <= 4096 - 8; }

// A counted text read for many numbers in one call: the decimal point and the
// character classes of the caller's locale and the caller's rounding direction are
// looked up once, and the word reads of the digit loops stay in the page of the byte
// they start at (`counted` keeps them in the page of the text's first byte, which a
// column leaves after its first numbers). The bytes, digits and values are those of
// `counted`: only where a word would cross into the next page does the byte loop take
// over. (One bound per digit run in place of the look at every word: 4 instructions
// fewer a value on "%.17g" of [0, 1), 3 to 8 more on the short runs of "%.2f" and
// "%.15g" texts, callgrind; not taken.)
struct counted_list : counted {
  const char* point_;
  const unsigned short* classes_;
  direction rounding_;
  bool plain_point_;  // the point is "."

  NCV_ALWAYS_INLINE const char* point() const { return point_; }
  NCV_ALWAYS_INLINE bool plain_point() const { return plain_point_; }
  NCV_ALWAYS_INLINE const unsigned short* classes() const { return classes_; }
  NCV_ALWAYS_INLINE direction rounding() const { return rounding_; }

  // The word reads of the digit loops where `counted` takes them, or in the page of p,
  // and only where the limit lies 8 to PTRDIFF_MAX bytes past p: a length running far
  // past the text (SIZE_MAX for a zero-terminated one) is read byte by byte, so nothing
  // after its zero byte is loaded. The distance is taken on the addresses, as the limit
  // (common/ncv.h, text_limit) may lie beyond the caller's object.
  NCV_ALWAYS_INLINE bool word_ok(const char* p) const {
    return uintptr_t(limit) - uintptr_t(p) - 8 <= uintptr_t(PTRDIFF_MAX) - 8 && word_in_page(p);
  }
  NCV_ALWAYS_INLINE const char* skip_digits(const char* p) const {
    return skip_digits_by(p, [this](const char* q) NCV_LAMBDA_INLINE { return word_ok(q); });
  }
  NCV_ALWAYS_INLINE const char* take_digits(const char* p, uint64_t& w) const {
    return take_digits_by(p, w, [this](const char* q) NCV_LAMBDA_INLINE { return word_ok(q); });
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
