/* SPDX-License-Identifier: MIT */
/* Floating-point formatting: the three styles of printf, a buffer sized by the
 * header's macro, and the full length returned when the buffer is too small. */
#include <stdio.h>
#include <stdlib.h>

#include "numtext.h"

int main(void) {
  static const double values[] = {1234.5678, -0.000123456, 6.02214076e23, 0.1};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
    char g[NUMTEXT_DOUBLE_STRING_SIZE(6)];
    char e[NUMTEXT_DOUBLE_E_STRING_SIZE(3)];
    char f[NUMTEXT_DOUBLE_F_STRING_SIZE(2)]; /* room for every double, 311 + 3 bytes */
    __NCV_double_to_string(g, sizeof g, 6, values[i]);
    __NCV_double_to_string_e(e, sizeof e, 3, values[i]);
    __NCV_double_to_string_f(f, sizeof f, 2, values[i]);
    printf("%%.6g %-14s %%.3e %-12s %%.2f %s\n", g, e, f);
  }

  /* A float is written as its value widened to double, as printf does. */
  char buf[NUMTEXT_FLOAT_STRING_SIZE(9)];
  __NCV_float_to_string(buf, sizeof buf, 9, 0.1f);
  printf("0.1f at 9 digits: %s\n", buf);

  /* Too small a buffer: the terminated discipline cuts the text and still ends it with
   * a zero byte; the result is the full length, so the caller knows what to allocate. */
  char small[5];
  int32_t n = __NCV_double_to_string_f(small, sizeof small, 4, 3.14159265358979);
  printf("cut to \"%s\", the whole text needs %d bytes\n", small, (int)n + 1);
  char *whole = malloc((size_t)n + 1);
  if (whole == NULL) return EXIT_FAILURE;
  __NCV_double_to_string_f(whole, (size_t)n + 1, 4, 3.14159265358979);
  printf("whole: \"%s\"\n", whole);
  free(whole);
  return EXIT_SUCCESS;
}
