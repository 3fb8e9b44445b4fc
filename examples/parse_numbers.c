/* SPDX-License-Identifier: MIT */
/* Parsing: integers and doubles from zero-terminated text, the end pointer walking
 * along a line of numbers, and errno telling a saturated result from a true one. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "numtext.h"

int main(void) {
  /* A line of numbers read one after the other: *end is where the next one starts. */
  const char *line = "12  -7 1e3 0.5 +42";
  char *end;
  for (const char *p = line;; p = end) {
    double x = __NCV_string_to_double(p, &end);
    if (end == p) break; /* no number left */
    printf("%g ", x);
  }
  printf("\n");

  /* Out of range: the saturated value and ERANGE. errno is never cleared by the
   * library, so clear it before the call. */
  errno = 0;
  int32_t big = __NCV_string_to_int("99999999999", &end);
  printf("99999999999 as int32: %d, %s\n", (int)big, errno == ERANGE ? "ERANGE" : "in range");

  /* A counted text needs no terminator: only the first len bytes are read. */
  const char digits[] = {'2', '0', '2', '6', 'x'};
  uint32_t year = __NCV_str_to_u(digits, 4, &end);
  printf("counted text: %u, %d bytes read\n", (unsigned)year, (int)(end - digits));

  /* Hexadecimal digits, no prefix. */
  uint64_t mask = __NCV_hex_string_to_uint64("ff00ff", NULL);
  printf("ff00ff = %llu\n", (unsigned long long)mask);

  /* The parsers follow their documented algorithm: in round-to-nearest a result is
   * within one unit in the last place of strtod's (numtext parse --compare shows
   * where the two differ). */
  double mine = __NCV_string_to_double("2e126", NULL);
  double libc = strtod("2e126", NULL);
  printf("2e126: %a here, %a from strtod\n", mine, libc);
  return EXIT_SUCCESS;
}
