/* The public header on its own, included first and twice, in strict ISO C: a
 * declaration that needs a GNU extension, another header or a prototype-less form
 * fails the compile. */
#include "numtext.h"
#include "numtext.h"

int main(void) {
  char buf[8];
  return __NCV_int_to_string(buf, sizeof buf, -5) == 2 ? 0 : 1;
}
