/* SPDX-License-Identifier: MIT */
/* The processor support runtime liborvlc.so.5: the three names libnumtext uses. */
#ifndef ORVLC_H
#define ORVLC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One bit per processor feature; zero until __orvel_cpu_features_init_x has run,
   non-zero on every processor afterwards (bit 0 is always set once filled in). */
extern uint64_t __orvel_cpu_feature_indicator_x;

/* Examines the processor and fills in the feature word. Safe to call repeatedly
   and from several threads at once: every call stores the same word. */
void __orvel_cpu_features_init_x(void);

/* Copies n bytes from src to dst; the areas must not overlap. Returns dst. */
void *_orvel_fast_memcpy(void *dst, const void *src, size_t n);

/* Bit numbers in the feature word. */
enum {
  ORVLC_VALID = 0, /* set by every initialisation, so the word is never 0 afterwards */
  ORVLC_CMOV = 2,
  ORVLC_MMX = 3,
  ORVLC_SSE = 5,
  ORVLC_SSE2 = 6,
  ORVLC_SSE3 = 7,
  ORVLC_SSSE3 = 8,
  ORVLC_SSE4_1 = 9,
  ORVLC_SSE4_2 = 10,
  ORVLC_POPCNT = 12
};

#ifdef __cplusplus
}
#endif

#endif
