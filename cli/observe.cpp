// SPDX-License-Identifier: MIT
#include "observe.h"

namespace cli {

size_t defined_run(size_t cap, int32_t len) {
  if (len < 0) return 0;
  size_t full = static_cast<size_t>(len) + 1;
  return cap < full ? cap : full;
}

void put_observed(output& o, const observation& ob) {
  size_t cap = ob.bytes.size();
  if (cap == 0) {
    o.put("(nothing written)");
    return;
  }
  size_t i = 0;
  bool first = true;
  while (i < cap) {
    size_t j = i;
    while (j < cap && ob.written[j] == ob.written[i]) ++j;
    if (!first) o.put(' ');
    first = false;
    if (ob.written[i]) {
      o.put_escaped(ob.bytes.data() + i, j - i);
    } else {
      o.put('(');
      o.put_u64(j - i);
      o.put(" untouched)");
    }
    i = j;
  }
}

}  // namespace cli
