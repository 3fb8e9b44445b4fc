// SPDX-License-Identifier: MIT
// Decimal integer formatters: every name of each of the eight conversions (the
// dispatcher, its ".A" and ".P" targets, "_generic" and "_sse4") against snprintf's
// "%d", "%u", "%lld" and "%llu", for the capacity the input picks and for every
// capacity from 0 to L + 2. The buffer ends at a PROT_NONE page and the 16 bytes in
// front of it hold a marker, so a write before or past it is caught; bytes after the
// written run must keep their marker, except for the filler the 64-bit copy-discipline
// SSE4.2 procedure may leave ("0" or zero bytes, within 16 bytes after the sign).
//
// The processor feature word comes from the input too, so the dispatchers run their
// in-place portable path as well as the SSE4.2 one.
//
// Input: capacity (1 byte), value (8 bytes, little-endian; the 32-bit conversions
// take the low half), feature word choice (1 byte, fuzz/feature_word.h).
#include "feature_word.h"
#include "integer_format_check.h"

namespace {

using fuzz::entry;

#define NUMTEXT_FUZZ_ENTRIES(base, T, disc)                                                   \
  const entry<T> base##_entries[] = {                                                       \
      {#base, base, disc_is_copy_##disc, disc_is_copy_##disc && sizeof(T) == 8 && sse4},    \
      {#base ".A", base##_A, disc_is_copy_##disc, false},                                   \
      {#base ".P", base##_P, disc_is_copy_##disc, disc_is_copy_##disc && sizeof(T) == 8},   \
      {#base "_generic", base##_generic, disc_is_copy_##disc, false},                       \
      {#base "_sse4", base##_sse4, disc_is_copy_##disc, disc_is_copy_##disc && sizeof(T) == 8}, \
  };                                                                                        \
  fuzz::check_all(base##_entries, 5, T(value), cap, 10);

constexpr bool disc_is_copy_copy = true;
constexpr bool disc_is_copy_terminated = false;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const size_t cap = in.byte();
  const uint64_t value = in.bytes(8);
  const fuzz::feature_word word(in.byte());
  const bool sse4 = word.dispatch_takes_sse4();
  NCV_DECIMAL_FORMATTERS(NUMTEXT_FUZZ_ENTRIES)
  return 0;
}
