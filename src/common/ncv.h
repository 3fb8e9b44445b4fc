/* SPDX-License-Identifier: MIT */
// Shared internals of libnumtext: export macros, the two output disciplines, errno.
#ifndef NCV_COMMON_NCV_H
#define NCV_COMMON_NCV_H

#include <stddef.h>
#include <stdint.h>

#define NCV_EXPORT extern "C" __attribute__((visibility("default")))
#define NCV_WEAK_EXPORT extern "C" __attribute__((visibility("default"), weak))
#define NCV_HIDDEN __attribute__((visibility("hidden")))
// Gives a function a linkage name C cannot spell, such as "__NCV_i_to_str.A".
#define NCV_ASM_NAME(name) __asm__(name)
#define NCV_ALWAYS_INLINE inline __attribute__((always_inline))
// The same for a lambda, between its parameters and its body.
#define NCV_LAMBDA_INLINE __attribute__((always_inline))

namespace ncv {

enum class discipline { copy, terminated };

// Writes a text under one of the two disciplines, byte by byte, front to back.
// copy:       the first min(N, L + 1) bytes of the text and its zero byte;
// terminated: with N >= 1, the first min(N - 1, L) bytes of the text, then the zero
//             byte (the rule of snprintf).
// So a text byte is written while more than `reserve` bytes of capacity remain, and
// finish() writes the zero byte when at least one remains. Nothing at or beyond the
// capacity is ever touched; with capacity 0 the buffer is never accessed.
template <discipline D>
class writer {
 public:
  static constexpr size_t reserve = D == discipline::copy ? 0 : 1;

  NCV_ALWAYS_INLINE writer(char* buf, size_t cap) : p_(buf), n_(cap) {}

  NCV_ALWAYS_INLINE void put(char c) {
    if (n_ > reserve) {
      *p_++ = c;
      --n_;
    }
  }

  // Writes the first `len` bytes of s, or as many as the discipline allows.
  NCV_ALWAYS_INLINE void put_run(const char* s, size_t len) {
    size_t k = room();
    if (k > len) k = len;
    for (size_t i = 0; i < k; ++i) p_[i] = s[i];
    p_ += k;
    n_ -= k;
  }

  // Writes the first `len` bytes (len <= 8) of a word, lowest byte first, or as many as
  // the discipline allows: whole pieces of 8, 4, 2 and 1 bytes, front to back.
  NCV_ALWAYS_INLINE void put_word(uint64_t bytes, size_t len) {
    size_t k = room();
    if (k > len) k = len;
    char* p = p_;
    p_ += k;
    n_ -= k;
    if (k == 8) {
      __builtin_memcpy(p, &bytes, 8);
      return;
    }
    if (k & 4) {
      uint32_t piece = uint32_t(bytes);
      __builtin_memcpy(p, &piece, 4);
      p += 4;
      bytes >>= 32;
    }
    if (k & 2) {
      uint16_t piece = uint16_t(bytes);
      __builtin_memcpy(p, &piece, 2);
      p += 2;
      bytes >>= 16;
    }
    if (k & 1) *p = char(bytes);
  }

  NCV_ALWAYS_INLINE void put_repeat(char c, size_t len) {
    size_t k = room();
    if (k > len) k = len;
    for (size_t i = 0; i < k; ++i) p_[i] = c;
    p_ += k;
    n_ -= k;
  }

  NCV_ALWAYS_INLINE void finish() {
    if (n_ > 0) *p_ = '\0';
  }

  // Text bytes that may still be written.
  NCV_ALWAYS_INLINE size_t room() const { return n_ > reserve ? n_ - reserve : 0; }
  NCV_ALWAYS_INLINE char* pos() const { return p_; }
  NCV_ALWAYS_INLINE size_t capacity() const { return n_; }
  // Consumes k bytes that the caller wrote at pos() itself (k <= room()).
  NCV_ALWAYS_INLINE void advance(size_t k) {
    p_ += k;
    n_ -= k;
  }

 private:
  char* p_;
  size_t n_;
};

// The one place where the library writes errno.
void set_erange();
// The same for a text too long for the int result (the formatters' EOVERFLOW).
void set_eoverflow();

template <class To, class From>
NCV_ALWAYS_INLINE To bit_cast(From from) {
  return __builtin_bit_cast(To, from);
}

// The end of a counted text: text + length, or the end of the address space when the
// length runs beyond it (a length of SIZE_MAX reads up to the zero byte).
NCV_ALWAYS_INLINE const char* text_limit(const char* text, size_t length) {
  uintptr_t start = uintptr_t(text), room = ~start;
  return reinterpret_cast<const char*>(start + (length < room ? length : room));
}

}  // namespace ncv

#endif
