/* SPDX-License-Identifier: MIT */
// What a formatting call does to the caller's buffer: which bytes it writes, with what,
// and its result.
#ifndef NUMTEXT_CLI_OBSERVE_H
#define NUMTEXT_CLI_OBSERVE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "io.h"

namespace cli {

// The bytes written are found by running the call twice, into buffers filled with two
// different sentinels: a byte is written when it differs from the sentinel in either
// run, so a byte written with the sentinel's own value is still seen. Each buffer has
// a guard zone after the capacity, checked afterwards.
struct observation {
  int32_t result = 0;
  std::vector<char> bytes;    // capacity bytes
  std::vector<bool> written;  // capacity flags
  size_t overrun = 0;         // bytes changed in the guard zone after the capacity
  bool same_runs = true;      // both runs gave the same result and bytes
};

template <typename Call>
observation observe(size_t cap, Call call);

// How many bytes a discipline defines for a text of length len and capacity cap:
// min(cap, len + 1) in both (copy: a prefix of the text and its zero byte; terminated:
// min(cap - 1, len) bytes of text and the zero byte); none after a failed print.
size_t defined_run(size_t cap, int32_t len);

// Written bytes in quotes, untouched ones counted: "-12\0" (3 untouched).
void put_observed(output& o, const observation& ob);

// ---- implementation of the template

constexpr size_t guard_size = 64;
constexpr unsigned char sentinels[2] = {0xa5, 0x5a};

template <typename Call>
observation observe(size_t cap, Call call) {
  observation ob;
  std::vector<char> runs[2];
  int32_t results[2];
  for (int r = 0; r < 2; ++r) {
    runs[r].assign(cap + guard_size, static_cast<char>(sentinels[r]));
    results[r] = call(runs[r].data(), cap);
  }
  ob.result = results[0];
  ob.bytes.resize(cap);
  ob.written.resize(cap);
  for (size_t i = 0; i < cap; ++i) {
    bool w0 = static_cast<unsigned char>(runs[0][i]) != sentinels[0];
    bool w1 = static_cast<unsigned char>(runs[1][i]) != sentinels[1];
    ob.written[i] = w0 || w1;
    ob.bytes[i] = w0 ? runs[0][i] : runs[1][i];
    if (w0 != w1 || (w0 && runs[0][i] != runs[1][i])) ob.same_runs = false;
  }
  for (size_t i = cap; i < cap + guard_size; ++i)
    for (int r = 0; r < 2; ++r)
      if (static_cast<unsigned char>(runs[r][i]) != sentinels[r]) {
        ++ob.overrun;
        break;
      }
  if (results[0] != results[1]) ob.same_runs = false;
  return ob;
}

}  // namespace cli

#endif
