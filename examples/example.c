/* SPDX-License-Identifier: MIT */
/* A few conversions under both output disciplines. */
#include <stdio.h>
#include <string.h>

#include "numtext.h"

static void show(const char *what, const char *buf, size_t cap, int32_t len) {
  printf("%-34s cap %2zu -> result %2d, bytes \"", what, cap, (int)len);
  for (size_t i = 0; i < cap; ++i) {
    if (buf[i] == '\0')
      printf("\\0");
    else if (buf[i] == '.')
      putchar('.');
    else
      putchar(buf[i]);
  }
  printf("\"\n");
}

int main(void) {
  static const size_t caps[] = {0, 1, 3, 6, 12};
  for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i) {
    char buf[16];
    memset(buf, '.', sizeof buf);
    size_t cap = caps[i];
    int32_t n = __NCV_i_to_str(buf, cap, -12345);
    show("__NCV_i_to_str(-12345)", buf, cap, n);
    memset(buf, '.', sizeof buf);
    n = __NCV_int_to_string(buf, cap, -12345);
    show("__NCV_int_to_string(-12345)", buf, cap, n);
  }
  char buf[NUMTEXT_UINT64_STRING_SIZE]; /* the longest uint64_t text and its zero byte */
  int32_t n = __NCV_uint64_to_string(buf, sizeof buf, UINT64_MAX);
  printf("__NCV_uint64_to_string(UINT64_MAX) = %s (%d)\n", buf, (int)n);
  return 0;
}
