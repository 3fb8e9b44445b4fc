// SPDX-License-Identifier: MIT
// Octal and hexadecimal formatters: the sixteen functions against snprintf's "%llo"
// and "%llx" of the magnitude after a "-" for negative values, for the capacity the
// input picks and every capacity from 0 to L + 2, the buffer against a guard page;
// no byte after the written run may change.
//
// Input: capacity (1 byte), value (8 bytes, little-endian; the 32-bit functions take
// the low half).
#include "integer_format_check.h"
#include "numtext.h"

namespace {

using fuzz::entry;

template <class T>
void check_radix(const entry<T> (&entries)[2], T v, size_t cap, unsigned radix) {
  fuzz::check_all(entries, 2, v, cap, radix);
}

#define NUMTEXT_FUZZ_PAIR(T, copy_name, terminated_name, radix)                                \
  {                                                                                            \
    const entry<T> e[2] = {{#copy_name, copy_name, true, false},                               \
                           {#terminated_name, terminated_name, false, false}};                 \
    check_radix(e, T(value), cap, radix);                                                      \
  }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const size_t cap = in.byte();
  const uint64_t value = in.bytes(8);
  NUMTEXT_FUZZ_PAIR(int32_t, __NCV_i_to_oct_str, __NCV_int_to_oct_string, 8)
  NUMTEXT_FUZZ_PAIR(uint32_t, __NCV_u_to_oct_str, __NCV_uint_to_oct_string, 8)
  NUMTEXT_FUZZ_PAIR(int64_t, __NCV_ll_to_oct_str, __NCV_int64_to_oct_string, 8)
  NUMTEXT_FUZZ_PAIR(uint64_t, __NCV_ull_to_oct_str, __NCV_uint64_to_oct_string, 8)
  NUMTEXT_FUZZ_PAIR(int32_t, __NCV_i_to_hex_str, __NCV_int_to_hex_string, 16)
  NUMTEXT_FUZZ_PAIR(uint32_t, __NCV_u_to_hex_str, __NCV_uint_to_hex_string, 16)
  NUMTEXT_FUZZ_PAIR(int64_t, __NCV_ll_to_hex_str, __NCV_int64_to_hex_string, 16)
  NUMTEXT_FUZZ_PAIR(uint64_t, __NCV_ull_to_hex_str, __NCV_uint64_to_hex_string, 16)
  return 0;
}
