/* SPDX-License-Identifier: MIT */
// The frame of the list names: a column of numbers read from one counted text, or
// written as one text, in one call. Each value is read or written by the inner
// procedure of the single-value name the list stands for, inlined into the loop, so
// that the call, its prologue and the look-ups of the caller's locale are paid once
// per column instead of once per value.
//
// Reading. Before the first value: white space. Between two values: white space, at
// most one separator byte, white space. White space is the isspace class of the
// caller's locale, looked up once per call; the zero byte is neither white space nor a
// separator, so nothing after a zero byte is ever read. The reading stops after
// `count` values, at the length, or where no number starts.
//
// Writing. The texts of the values joined by the separator, under the terminated
// discipline over the whole text: each piece is written by the piece's own terminated
// writer into the capacity that is left, so a piece that does not fit is cut there and
// its zero byte lands on the last byte of the buffer, and every later piece finds no
// room and writes nothing. A list may run a wide road ahead of that (join's Window),
// whose stores past a value's text are covered by the values after it.
#ifndef NCV_COMMON_LIST_H
#define NCV_COMMON_LIST_H

#include <ctype.h>

#include "common/ncv.h"

namespace ncv::list {

// The gaps before and between the values of one text.
struct gaps {
  const unsigned short* classes;  // the locale's character classes, read once per call
  const char* limit;
  int separator;  // the separator byte, or -1 for none (separator argument 0)

  NCV_ALWAYS_INLINE gaps(const char* text, size_t length, int separator_arg)
      : classes(*__ctype_b_loc()),
        limit(text_limit(text, length)),
        separator((unsigned char)separator_arg != 0 ? int((unsigned char)separator_arg) : -1) {}

  NCV_ALWAYS_INLINE bool space(const char* p) const {
    return (classes[(unsigned char)*p] & (unsigned short)_ISspace) != 0;
  }
  NCV_ALWAYS_INLINE const char* skip_space(const char* p) const {
    while (p != limit && space(p)) ++p;
    return p;
  }
  // From just after a value to where the next one may start.
  NCV_ALWAYS_INLINE const char* skip_gap(const char* p) const {
    p = skip_space(p);
    if (p != limit && int((unsigned char)*p) == separator) p = skip_space(p + 1);
    return p;
  }
};

NCV_ALWAYS_INLINE void store_list_end(char** end, const char* p) {
  if (end) *end = const_cast<char*>(p);
}

// Reads up to `count` values of T from the text; read(p, g, &stop) reads one value at
// p (stop = p when no number starts there) with nothing at or beyond g.limit read.
// Returns the count stored; *end (unless NULL) is just past the last value read, the
// text itself when none was. With count 0 nothing is read.
template <class T, class Read>
NCV_ALWAYS_INLINE size_t read_list(const char* text, size_t length, int separator, T* values, size_t count,
                                   char** end, Read read) {
  if (count == 0) {
    store_list_end(end, text);
    return 0;
  }
  const gaps g(text, length, separator);
  const char* last = text;
  const char* p = g.skip_space(text);
  size_t n = 0;
  for (;;) {
    const char* stop;
    T v = read(p, g, &stop);
    if (stop == p) break;
    values[n] = v;
    last = stop;
    if (++n == count) break;
    p = g.skip_gap(stop);
  }
  store_list_end(end, last);
  return n;
}

// The length of a zero-terminated separator (NULL counts as empty), without libc.
NCV_ALWAYS_INLINE size_t separator_length(const char* separator) {
  size_t n = 0;
  if (separator)
    while (separator[n] != '\0') ++n;
  return n;
}

// The result of a list whose value text could not be made.
inline constexpr size_t failed_list = ~size_t(0);

// No wide road (the default of join's PutWide).
struct no_wide_road {
  char* operator()(char* out, size_t, uint64_t, size_t) const { return out; }
};

// The separator's bytes (separator_len <= 8) as a word, its first byte lowest.
NCV_ALWAYS_INLINE uint64_t separator_word(const char* separator, size_t separator_len) {
  uint64_t word = 0;
  for (size_t j = 0; j < separator_len; ++j) word |= uint64_t((unsigned char)separator[j]) << (8 * j);
  return word;
}

struct wide_run {
  char* end;      // just past the last separator written
  size_t values;  // the values written
};

// The wide road of join from value 0 while i < last and out < out_limit (at least one
// value), in a function of its own, apart from the exact roads' registers.
template <class PutWide>
__attribute__((noinline)) wide_run run_wide(char* out, char* out_limit, size_t last, uint64_t word,
                                            size_t separator_len, PutWide put_wide) {
  size_t i = 0;
  do out = put_wide(out, i, word, separator_len);
  while (++i < last && out < out_limit);
  return {out, i};
}

// Writes the texts of values 0 to count - 1 joined by the separator, under the
// terminated discipline over the whole text, and returns the full length L.
// put(out, room, i) writes value i's text under the terminated discipline with
// capacity room (out is not accessed when room is 0) and returns its length, or a
// negative number when the text cannot be made: the list then returns failed_list
// with buf[0] a zero byte (cap >= 1).
//
// MaxText bounds the length of a value's text (0: no bound): while the room left
// holds that, a separator and a zero byte, no piece can be cut, and the pieces go
// straight to the buffer without the cut rules.
//
// Window (0: none) opens a wide road ahead of those: put_wide(out, i, word, len)
// writes value i's text and then the separator (its len <= 8 bytes as `word`) at out,
// returns the end of the separator, and may write any bytes from out to out + Window - 1. It runs
// while more than Window values follow and more than Window bytes of capacity are
// left: every byte it writes past a value's text then lies before the last byte of
// the buffer and before the end of the whole text (each later value has at least one
// byte), so the values after it cover it with their own bytes, or the zero byte at
// min(cap - 1, L) does.
template <size_t MaxText = 0, size_t Window = 0, class Put, class PutWide = no_wide_road>
NCV_ALWAYS_INLINE size_t join(char* buf, size_t cap, size_t count, const char* separator, Put put,
                              PutWide put_wide = {}) {
  const size_t separator_len = separator_length(separator);
  size_t len = 0;
  size_t i = 0;
  if constexpr (Window != 0) {
    if (separator_len <= 8 && count > Window && cap > Window) {
      wide_run run = run_wide(buf, buf + (cap - Window), count - Window,
                              separator_word(separator, separator_len), separator_len, put_wide);
      i = run.values;
      // the later roads write the separator before value i again
      len = size_t(run.end - buf) - separator_len;
    }
  }
  if constexpr (MaxText != 0) {
    const size_t ample = MaxText + separator_len + 1;
    if (i < count && cap - len > ample) {
      int32_t value_len;
      for (;;) {
        char* out = buf + len;
        if (i != 0) {
          if (separator_len == 1)
            out[0] = separator[0];
          else
            for (size_t j = 0; j < separator_len; ++j) out[j] = separator[j];
          len += separator_len;
          out += separator_len;
        }
        value_len = put(out, cap - len, i);
        ++i;
        if (__builtin_expect(value_len < 0, 0)) break;
        len += size_t(value_len);
        if (i == count || cap - len <= ample) break;
      }
      if (__builtin_expect(value_len < 0, 0)) {
        buf[0] = '\0';
        return failed_list;
      }
    }
  }
  for (; i < count; ++i) {
    if (i != 0 && separator_len != 0) {
      if (len < cap) {
        // the separator's bytes that fit before the last byte; its zero byte only when
        // it is cut (a value follows it, which writes its own)
        size_t room = cap - len - 1;
        size_t k = separator_len < room ? separator_len : room;
        char* out = buf + len;
        if (k == 1)
          out[0] = separator[0];
        else
          for (size_t j = 0; j < k; ++j) out[j] = separator[j];
        if (k < separator_len) out[k] = '\0';
      }
      len += separator_len;
    }
    const size_t room = len < cap ? cap - len : 0;
    const int32_t value_len = put(room != 0 ? buf + len : buf, room, i);
    if (__builtin_expect(value_len < 0, 0)) {
      if (cap != 0) buf[0] = '\0';
      return failed_list;
    }
    len += size_t(value_len);
  }
  if (count == 0 && cap != 0) buf[0] = '\0';
  return len;
}

}  // namespace ncv::list

#endif
