/* SPDX-License-Identifier: MIT */
// The lists as loops over the single-value names, the oracle of the list tests and of
// the lists' fuzz target: the gaps between values modelled byte by byte with isspace,
// each value, end and errno from the single-value name, and the joined texts from the
// single-value formatters into a large buffer.
#ifndef NUMTEXT_TEST_LISTS_LIST_MODEL_H
#define NUMTEXT_TEST_LISTS_LIST_MODEL_H

#include <ctype.h>
#include <errno.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "numtext.h"

namespace test::lists {

// The single-value name of each list parser's type.
inline double read_one(const char* p, size_t n, char** end, double*) { return __NCV_strntod(p, n, end); }
inline float read_one(const char* p, size_t n, char** end, float*) { return __NCV_strntof(p, n, end); }
inline int64_t read_one(const char* p, size_t n, char** end, int64_t*) { return __NCV_str_to_ll(p, n, end); }
inline uint64_t read_one(const char* p, size_t n, char** end, uint64_t*) { return __NCV_str_to_ull(p, n, end); }

inline size_t read_list(const char* t, size_t n, int sep, double* v, size_t c, char** e) {
  return __NCV_strntod_list(t, n, sep, v, c, e);
}
inline size_t read_list(const char* t, size_t n, int sep, float* v, size_t c, char** e) {
  return __NCV_strntof_list(t, n, sep, v, c, e);
}
inline size_t read_list(const char* t, size_t n, int sep, int64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ll_list(t, n, sep, v, c, e);
}
inline size_t read_list(const char* t, size_t n, int sep, uint64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ull_list(t, n, sep, v, c, e);
}

template <class T>
struct parsed {
  std::vector<T> values;
  size_t end = 0;  // offset of the end pointer from the text
  bool erange = false;
};

// The list read of the text's first n bytes (n within the text), by the rules of the
// header: white space before the first value; between two values white space, at most
// one separator byte, white space; stop after `count` values or where no number starts.
template <class T>
parsed<T> model_read(const char* text, size_t n, int separator, size_t count) {
  parsed<T> r;
  if (count == 0) return r;
  const int sep = (unsigned char)separator;
  const char* lim = text + n;
  auto skip_space = [&](const char* p) {
    while (p < lim && isspace((unsigned char)*p)) ++p;
    return p;
  };
  const char* p = skip_space(text);
  for (;;) {
    char* e;
    errno = 0;
    T v = read_one(p, size_t(lim - p), &e, static_cast<T*>(nullptr));
    if (e == p) break;
    r.erange |= errno == ERANGE;
    r.values.push_back(v);
    r.end = size_t(e - text);
    if (r.values.size() == count) break;
    p = skip_space(e);
    if (sep != 0 && p < lim && (unsigned char)*p == sep) p = skip_space(p + 1);
  }
  return r;
}

// The joined text of a list formatter, from its single-value formatter into a large
// buffer; ok is false when a value's text could not be made.
struct joined {
  std::string text;
  bool ok = true;
};

template <class Format>
joined model_join(size_t count, const char* separator, Format format) {
  joined r;
  std::vector<char> b(4096);
  for (size_t i = 0; i < count; ++i) {
    if (i != 0 && separator) r.text += separator;
    int32_t len = format(b.data(), b.size(), i);
    if (len < 0) {
      r.ok = false;
      return r;
    }
    if (size_t(len) >= b.size()) {
      b.resize(size_t(len) + 1);
      len = format(b.data(), b.size(), i);
    }
    r.text.append(b.data(), size_t(len));
  }
  return r;
}

}  // namespace test::lists

#endif
