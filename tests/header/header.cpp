// SPDX-License-Identifier: MIT
// The public header from C++: it compiles cleanly, and its names link with C linkage
// (a mangled declaration would not find the library's symbols).
#include "numtext.h"
#include "numtext.h"

#include <cstring>

int main() {
  char buf[8];
  if (__NCV_int_to_string(buf, sizeof buf, -5) != 2 || std::strcmp(buf, "-5") != 0) return 1;
  if (__NCV_u_to_str_generic(buf, sizeof buf, 7u) != 1 || std::strcmp(buf, "7") != 0) return 1;
  return 0;
}
