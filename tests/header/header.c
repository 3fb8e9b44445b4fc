/* SPDX-License-Identifier: MIT */
/* The public header on its own, included first and twice, in strict ISO C: a
 * declaration that needs a GNU extension, another header or a prototype-less form
 * fails the compile. */
#include "numtext.h"
#include "numtext.h"

int main(void) {
  /* the size macros are constant expressions in C too */
  char buf[NUMTEXT_INT_STRING_SIZE];
  char e[NUMTEXT_LONG_DOUBLE_E_STRING_SIZE(-1) + NUMTEXT_FLOAT_STRING_SIZE(0) + NUMTEXT_VERSION_MAJOR];
  (void)e;
  return __NCV_int_to_string(buf, sizeof buf, -5) == 2 ? 0 : 1;
}
