/* SPDX-License-Identifier: MIT */
// Where the native print writes: the caller's buffer under snprintf's rule (with
// capacity N >= 1 the first min(N - 1, L) text bytes and a zero byte; with N = 0
// nothing), and the full length counted in 64 bits whatever was written.
#ifndef NCV_PRINT_PRINT_SINK_H
#define NCV_PRINT_PRINT_SINK_H

#include <limits.h>

#include "common/ncv.h"

namespace ncv::print {

// The local area for a field that does not fit what is left of the buffer: every
// native field body (digits of an integer, a native float text, the head of a hex
// float) is shorter.
inline constexpr size_t field_area = 48;

// What a field printed out of the print's loop leaves: the sink's new count, and false
// when the call goes to libc.
struct field_end {
  uint64_t pos;
  bool ok;
};

class sink {
 public:
  NCV_ALWAYS_INLINE sink(char* buf, size_t cap) : buf_(buf), limit_(cap ? cap - 1 : 0), pos_(0) {}

  // A procedure out of the print's loop takes the sink as these three words and gives
  // back its count (field_end): the loop's sink never has its address taken, so its
  // count can stay in a register instead of being stored and loaded at every field.
  NCV_ALWAYS_INLINE static sink resume(char* buf, size_t limit, uint64_t pos) { return sink(buf, limit, pos); }
  NCV_ALWAYS_INLINE char* buffer() const { return buf_; }

  // Text bytes that can still be written; at() is valid when this is not 0.
  NCV_ALWAYS_INLINE size_t room() const { return pos_ < limit_ ? limit_ - pos_ : 0; }
  NCV_ALWAYS_INLINE char* at() const { return buf_ + pos_; }
  NCV_ALWAYS_INLINE uint64_t length() const { return pos_; }
  // The index of the zero byte's place (cap - 1; 0 for cap 0).
  NCV_ALWAYS_INLINE size_t limit() const { return limit_; }

  NCV_ALWAYS_INLINE void run(const char* s, size_t n) {
    size_t r = room();
    size_t k = r < n ? r : n;
    if (k) copy(buf_ + pos_, s, k);
    pos_ += n;
  }

  NCV_ALWAYS_INLINE void put(char c) {
    if (pos_ < limit_) buf_[pos_] = c;
    ++pos_;
  }

  NCV_ALWAYS_INLINE void repeat(char c, uint64_t n) {
    size_t r = room();
    size_t k = r < n ? r : size_t(n);
    if (k) fill(buf_ + pos_, c, k);
    pos_ += n;
  }

  // A field body of len < field_area bytes that layout(char* p) writes at p[0..len]
  // (the byte p[len] may be written too, with anything): straight into the buffer
  // when p[len] lies inside the capacity, else in a local area of which the bytes
  // that fit are copied.
  template <class Layout>
  NCV_ALWAYS_INLINE void text(size_t len, Layout layout) {
    size_t r = room();
    if (__builtin_expect(r >= len, 1)) {
      layout(at());
    } else if (r > 0) {
      char area[field_area];
      layout(area);
      char* p = at();
      for (size_t i = 0; i < r; ++i) p[i] = area[i];
    }
    pos_ += len;
  }

  // A field of n bytes that would take the text beyond INT_MAX: nothing of it is
  // written, and the call goes to libc, which writes at least the text before it. The
  // count then jumps far beyond INT_MAX, so that no later field writes a byte.
  NCV_ALWAYS_INLINE bool fits(uint64_t n) {
    if (__builtin_expect(pos_ + n <= uint64_t(INT_MAX), 1)) return true;
    pos_ = beyond;
    return false;
  }
  // The text is longer than INT_MAX, or a field was refused: the call is libc's.
  NCV_ALWAYS_INLINE bool failed() const { return pos_ > uint64_t(INT_MAX); }

  // Counts n bytes that the caller wrote at at() itself (as many as fit).
  NCV_ALWAYS_INLINE void advance(uint64_t n) { pos_ += n; }
  // The count a field_end gives back; its ok, the result.
  NCV_ALWAYS_INLINE bool take(field_end e) {
    pos_ = e.pos;
    return e.ok;
  }

  // k >= 1 bytes from s to p, none read outside s[0..k): two overlapping pieces of the
  // largest width that fits k, or whole words and an overlapping last one for more than
  // 16 (a literal run or a string is mostly short).
  static NCV_ALWAYS_INLINE void copy(char* p, const char* s, size_t k) {
    if (k >= 8) {
      if (k <= 16) {
        piece<8>(p, s);
        piece<8>(p + k - 8, s + k - 8);
        return;
      }
      size_t i = 0;
      for (; i + 8 <= k; i += 8) piece<8>(p + i, s + i);
      if (i < k) piece<8>(p + k - 8, s + k - 8);
    } else if (k >= 4) {
      piece<4>(p, s);
      piece<4>(p + k - 4, s + k - 4);
    } else if (k >= 2) {
      piece<2>(p, s);
      piece<2>(p + k - 2, s + k - 2);
    } else {
      p[0] = s[0];
    }
  }

  // k >= 1 bytes c at p, in overlapping pieces as copy() writes them.
  static NCV_ALWAYS_INLINE void fill(char* p, char c, size_t k) {
    uint64_t w = uint64_t(uint8_t(c)) * 0x0101010101010101u;
    if (k >= 8) {
      size_t i = 0;
      for (; i + 8 <= k; i += 8) __builtin_memcpy(p + i, &w, 8);
      if (i < k) __builtin_memcpy(p + k - 8, &w, 8);
    } else if (k >= 4) {
      __builtin_memcpy(p, &w, 4);
      __builtin_memcpy(p + k - 4, &w, 4);
    } else {
      p[0] = c;
      p[k - 1] = c;
      p[k / 2] = c;
    }
  }

  // The zero byte after the text, or after the part of it that fits.
  NCV_ALWAYS_INLINE void finish(size_t cap) {
    if (cap > 0) buf_[pos_ < limit_ ? pos_ : limit_] = '\0';
  }

 private:
  template <size_t W>
  static NCV_ALWAYS_INLINE void piece(char* p, const char* s) {
    char w[W];
    __builtin_memcpy(w, s, W);
    __builtin_memcpy(p, w, W);
  }

  NCV_ALWAYS_INLINE sink(char* buf, size_t limit, uint64_t pos) : buf_(buf), limit_(limit), pos_(pos) {}

  // above any capacity an address space holds, and far from overflowing with the fields
  // still counted after it
  static constexpr uint64_t beyond = uint64_t(1) << 62;

  char* buf_;
  size_t limit_;  // cap - 1: the text's bytes stop short of it
  uint64_t pos_;
};

}  // namespace ncv::print

#endif
