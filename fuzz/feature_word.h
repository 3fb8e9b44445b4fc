/* SPDX-License-Identifier: MIT */
// The processor feature word as a fuzzed input: the dispatched names then run their
// portable path (carried in place by the formatting dispatchers) as well as the
// SSE4.2 one, whatever the processor. The "_sse4" names are still called directly, so
// the processor itself must have the features.
#ifndef NUMTEXT_FUZZ_FEATURE_WORD_H
#define NUMTEXT_FUZZ_FEATURE_WORD_H

#include <stdint.h>

#include "dispatch/dispatched.h"
#include "orvlc.h"

namespace fuzz {

// Sets the word the input picks for its lifetime and restores the processor's word.
class feature_word {
 public:
  explicit feature_word(uint8_t choice) {
    if (__orvel_cpu_feature_indicator_x == 0) __orvel_cpu_features_init_x();
    real_ = __orvel_cpu_feature_indicator_x;
    // 0: the processor's word; 7: zero, which the dispatcher has the runtime fill in
    const uint64_t words[8] = {real_,
                               ncv_dispatch_mask,
                               ~uint64_t(0),
                               ncv_dispatch_mask & ~(uint64_t(1) << 12),  // no POPCNT
                               ncv_dispatch_mask & ~(uint64_t(1) << 10),  // no SSE4.2
                               uint64_t(ncv_dispatch_mask) << 32,        // the bits in the high half only
                               0xffffffff00000000u | ncv_dispatch_mask,
                               0};
    __orvel_cpu_feature_indicator_x = words[choice & 7];
  }
  ~feature_word() { __orvel_cpu_feature_indicator_x = real_; }
  feature_word(const feature_word&) = delete;
  feature_word& operator=(const feature_word&) = delete;

  // Whether the dispatchers take the SSE4.2 path under the current word (zero reads
  // as the processor's word, which the first call fills in).
  bool dispatch_takes_sse4() const {
    uint64_t w = __orvel_cpu_feature_indicator_x ? __orvel_cpu_feature_indicator_x : real_;
    return (uint32_t(w) & ncv_dispatch_mask) == ncv_dispatch_mask;
  }

 private:
  uint64_t real_;
};

}  // namespace fuzz

#endif
