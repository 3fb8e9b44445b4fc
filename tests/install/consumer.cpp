// SPDX-License-Identifier: MIT
// A C++ program built against an installed libnumtext through its C++ header
// numtext.hpp, by pkg-config and by find_package(numtext): it compiles from the installed
// headers as C++17, links, runs and gets <charconv>'s answers.
#include <numtext.hpp>

#include <stdio.h>
#include <string.h>

#include <charconv>

static int check(const char* what, const char* first, std::to_chars_result r, const char* want) {
  size_t n = size_t(r.ptr - first);
  if (r.ec != std::errc() || n != strlen(want) || memcmp(first, want, n) != 0) {
    printf("FAIL %s: \"%.*s\", want \"%s\"\n", what, int(n), first, want);
    return 1;
  }
  printf("ok   %s: \"%s\"\n", what, want);
  return 0;
}

int main() {
  char buf[32];
  char* end = buf + sizeof buf;
  int failures = 0;
  failures += check("to_chars(int64_t)", buf, numtext::to_chars(buf, end, INT64_MIN),
                    "-9223372036854775808");
  failures += check("to_chars(double)", buf, numtext::to_chars(buf, end, 0.1 + 0.2),
                    "0.30000000000000004");
  failures += check("to_chars(double, scientific, 3)", buf,
                    numtext::to_chars(buf, end, 1234.5678, std::chars_format::scientific, 3),
                    "1.235e+03");
  const char text[] = "-1.5e3 rest";
  double x = 0;
  std::from_chars_result r = numtext::from_chars(text, text + sizeof text - 1, x);
  if (r.ec != std::errc() || x != -1500.0 || r.ptr != text + 6) {
    printf("FAIL from_chars(double): %g\n", x);
    ++failures;
  } else {
    printf("ok   from_chars(double): -1500\n");
  }
  unsigned v = 0;
  r = numtext::from_chars(text + 7, text + 11, v, 36);
  if (r.ec != std::errc() || v != 1278893u) {
    printf("FAIL from_chars(unsigned, 36): %u\n", v);
    ++failures;
  } else {
    printf("ok   from_chars(unsigned, 36): 1278893\n");
  }
  return failures != 0;
}
