/* SPDX-License-Identifier: MIT */
/* liborvlc.so.5: processor feature word, its initialiser and a plain memory copy.
   Built freestanding: it needs no other library. */
#include "orvlc.h"

#define ORVLC_EXPORT __attribute__((visibility("default")))

ORVLC_EXPORT uint64_t __orvel_cpu_feature_indicator_x = 0;

static void cpuid(uint32_t leaf, uint32_t *a, uint32_t *b, uint32_t *c, uint32_t *d) {
  __asm__ volatile("cpuid" : "=a"(*a), "=b"(*b), "=c"(*c), "=d"(*d) : "a"(leaf), "c"(0));
}

/* (register, CPUID.1 bit, word bit) for every feature the word reports. */
struct feature_bit {
  uint8_t in_ecx;
  uint8_t cpuid_bit;
  uint8_t word_bit;
};

static const struct feature_bit feature_bits[] = {
    {0, 15, ORVLC_CMOV},  {0, 23, ORVLC_MMX},    {0, 25, ORVLC_SSE},
    {0, 26, ORVLC_SSE2},  {1, 0, ORVLC_SSE3},    {1, 9, ORVLC_SSSE3},
    {1, 19, ORVLC_SSE4_1}, {1, 20, ORVLC_SSE4_2}, {1, 23, ORVLC_POPCNT},
};

static uint64_t examine_processor(void) {
  uint32_t a, b, c, d;
  uint64_t word = (uint64_t)1 << ORVLC_VALID;
  cpuid(0, &a, &b, &c, &d);
  if (a < 1)
    return word;
  cpuid(1, &a, &b, &c, &d);
  for (unsigned i = 0; i < sizeof feature_bits / sizeof feature_bits[0]; ++i) {
    uint32_t reg = feature_bits[i].in_ecx ? c : d;
    if ((reg >> feature_bits[i].cpuid_bit) & 1)
      word |= (uint64_t)1 << feature_bits[i].word_bit;
  }
  return word;
}

/* The word is a pure function of the processor, so concurrent first calls all store
   the same value; the single aligned 64-bit store is never seen half written. */
ORVLC_EXPORT void __orvel_cpu_features_init_x(void) {
  __atomic_store_n(&__orvel_cpu_feature_indicator_x, examine_processor(), __ATOMIC_RELAXED);
}

ORVLC_EXPORT void *_orvel_fast_memcpy(void *dst, const void *src, size_t n) {
  void *ret = dst;
  __asm__ volatile("rep movsb" : "+D"(dst), "+S"(src), "+c"(n) : : "memory");
  return ret;
}
