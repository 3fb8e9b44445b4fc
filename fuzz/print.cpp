// SPDX-License-Identifier: MIT
// The formatted print: a random format and its arguments, drawn from the input's bytes
// by the generator of the differential test (tests/print/print_case.h), printed by
// glibc's vsnprintf and by __NCV_vsnprintf from the same va_list, under the rounding
// direction and at the capacity the input picks, into a buffer that ends at a guard
// page; result, errno and every byte of the capacity compared.
//
// Input: control (1 byte: rounding direction in bits 0-1, capacity in bits 2-4: 0, 1,
// L - 1, L, L + 1, or large), then the generator's draws (each draw below n takes one
// byte modulo n; 64 random bits take eight bytes; past the end every draw is 0).
#include <errno.h>

#include "fuzz_support.h"
#include "numtext.h"
#include "print/print_case.h"
#include "support/guard.h"

namespace {

struct byte_source {
  fuzz::reader& in;
  uint64_t bits() { return in.bytes(8); }
  uint64_t below(uint64_t n) { return n <= 256 ? in.byte() % n : in.bytes(2) % n; }
};

struct result {
  int value;
  int error;
};

template <class Call>
result call(char* buf, size_t cap, Call f) {
  if (buf) memset(buf, 0x5a, cap);
  errno = 4321;
  int r = f(buf, cap);
  return {r, errno};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::guarded_region guard;
  fuzz::reader in(data, size);
  uint8_t control = in.byte();
  byte_source src{in};
  printcase::generator<byte_source> gen(src);
  printcase::arguments args;
  std::string format = gen.make(args, (control & 0x20) != 0);
  fuzz::rounding dir(fuzz::directions[control & 3]);
  va_list ap;
  args.start(ap);
  int length = vsnprintf(nullptr, 0, format.c_str(), ap);
  size_t l = length < 0 ? 0 : size_t(length);
  const size_t caps[8] = {0, 1, l ? l - 1 : 0, l, l + 1, l + 64, 2, l / 2};
  size_t cap = caps[(control >> 2) & 7];
  if (cap > guard.page_size()) cap = guard.page_size();
  char* want = static_cast<char*>(malloc(cap ? cap : 1));
  result w = call(cap ? want : nullptr, cap, [&](char* b, size_t n) {
    va_list a;
    args.start(a);
    return vsnprintf(b, n, format.c_str(), a);
  });
  char* buf = cap ? guard.tail(cap) : nullptr;
  result g = call(buf, cap, [&](char* b, size_t n) {
    va_list a;
    args.start(a);
    return __NCV_vsnprintf(b, n, format.c_str(), a);
  });
  if (g.value != w.value || g.error != w.error || (cap && memcmp(buf, want, cap) != 0))
    fuzz::fail("\"%s\" (%s) %s capacity %zu: glibc %d errno %d \"%s\", __NCV_vsnprintf %d errno %d \"%s\"",
               fuzz::shown(format).c_str(), args.description().c_str(), fuzz::direction_name(fuzz::directions[control & 3]),
               cap, w.value, w.error, fuzz::shown(want, cap).c_str(), g.value, g.error, fuzz::shown(buf, cap).c_str());
  free(want);
  return 0;
}
