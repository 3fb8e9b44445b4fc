/* SPDX-License-Identifier: MIT */
// Reading the processor feature word of liborvlc.so.5 for dispatch.
#ifndef NCV_DISPATCH_FEATURE_WORD_H
#define NCV_DISPATCH_FEATURE_WORD_H

#include "dispatch/dispatched.h"
#include "orvlc.h"

namespace ncv {

// Has the runtime fill in the word until it reads non-zero.
void fill_in_feature_word();

// The word as one 64-bit load. The runtime may be storing it from another thread (a
// first call there), so the load is atomic, with no ordering: on x86-64 a relaxed load
// is the same single mov as a plain one, and the word is the only datum it carries.
NCV_ALWAYS_INLINE uint64_t load_feature_word() {
  return __atomic_load_n(&__orvel_cpu_feature_indicator_x, __ATOMIC_RELAXED);
}

// True when the low 32 bits of a filled-in word hold the whole dispatch mask; bits 32
// to 63 never take part.
NCV_ALWAYS_INLINE bool has_sse4_set(uint64_t word) { return (~uint32_t(word) & ncv_dispatch_mask) == 0; }

}  // namespace ncv

// The body of a dispatcher: one load of the word per call, one test, one jump.
// While the word reads zero a cold path has the runtime fill it in and dispatches
// again (the runtime tolerates concurrent and repeated calls, each leaving the same
// word). Every continuation is a tail call with the arguments unchanged, so nothing
// stays on the dispatcher's stack across it. A word with the whole mask is not zero,
// so the mask is tested first and the zero test is left to the other road; the SSE4.2
// continuation is the fall-through, so the common road takes no branch before its jump.
#define NCV_DISPATCH(R, base, params, args, sse4_target, portable)   \
  namespace {                                                         \
  __attribute__((noinline, cold)) R base##_first_call params {       \
    ncv::fill_in_feature_word();                                      \
    return base args;                                                 \
  }                                                                   \
  }                                                                   \
  NCV_WEAK_EXPORT R base params {                                     \
    uint64_t word = ncv::load_feature_word();                         \
    if (__builtin_expect(ncv::has_sse4_set(word), 1)) return sse4_target args; \
    if (__builtin_expect(word == 0, 0)) return base##_first_call args; \
    return portable args;                                             \
  }

#endif
