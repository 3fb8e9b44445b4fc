/* SPDX-License-Identifier: MIT */
/* A program built against an installed libnumtext, through pkg-config and through
 * find_package(numtext): it must compile from the installed header, link, find the
 * library and its runtime when it runs, and get the right answers. */
#include <stdio.h>
#include <string.h>

#include <numtext.h>

static int check(const char *what, const char *got, int32_t len, const char *want) {
  if (len != (int32_t)strlen(want) || strcmp(got, want) != 0) {
    printf("FAIL %s: \"%s\" (%d), want \"%s\"\n", what, got, (int)len, want);
    return 1;
  }
  printf("ok   %s: \"%s\"\n", what, got);
  return 0;
}

int main(void) {
  char buf[32];
  int failures = 0;
  int32_t n = __NCV_int_to_string(buf, sizeof buf, -2147483647 - 1);
  failures += check("__NCV_int_to_string", buf, n, "-2147483648");
  n = __NCV_ull_to_str(buf, sizeof buf, 18446744073709551615u);
  failures += check("__NCV_ull_to_str", buf, n, "18446744073709551615");
  n = __NCV_double_to_string(buf, sizeof buf, 6, 1234567.0);
  failures += check("__NCV_double_to_string", buf, n, "1.23457e+06");
  {
    char *end;
    double x = __NCV_string_to_double("  -1.5e3 rest", &end);
    n = snprintf(buf, sizeof buf, "%g|%s", x, end);
    failures += check("__NCV_string_to_double", buf, n, "-1500| rest");
  }
  return failures != 0;
}
