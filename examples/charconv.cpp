// SPDX-License-Identifier: MIT
// The C++ header numtext.hpp: <charconv>'s to_chars and from_chars over the library.
// A small CSV round trip: numbers written in their shortest text and read back to the
// same values, printf's styles by chars_format, integers in other bases, and the errors
// from_chars reports.
#include <stdio.h>

#include <charconv>
#include <string>
#include <system_error>

#include "numtext.hpp"

int main() {
  // Shortest texts: the fewest digits that read back as the same double.
  const double row[] = {0.1 + 0.2, 1e21, 6.02214076e23, -0.0, 1.0 / 3.0};
  std::string csv;
  char buf[64];
  for (double v : row) {
    std::to_chars_result r = numtext::to_chars(buf, buf + sizeof buf, v);
    if (!csv.empty()) csv += ',';
    csv.append(buf, r.ptr);
  }
  printf("shortest: %s\n", csv.c_str());

  // Reading the row back gives the same bits.
  const char* p = csv.data();
  const char* end = csv.data() + csv.size();
  for (double v : row) {
    double back = 0;
    std::from_chars_result r = numtext::from_chars(p, end, back);
    printf("  read %.*s: %s\n", int(r.ptr - p), p, back == v ? "same value" : "DIFFERENT");
    p = r.ptr + (r.ptr != end);  // past the comma
  }

  // printf's styles by chars_format and precision; hex is <charconv>'s.
  const std::chars_format formats[] = {std::chars_format::general,
                                       std::chars_format::scientific, std::chars_format::fixed,
                                       std::chars_format::hex};
  const char* const names[] = {"general", "scientific", "fixed", "hex"};
  for (int i = 0; i < 4; ++i) {
    std::to_chars_result r = numtext::to_chars(buf, buf + sizeof buf, 1234.5678, formats[i], 3);
    printf("%-10s 3: %.*s\n", names[i], int(r.ptr - buf), buf);
  }

  // Integers in any base from 2 to 36, and a buffer too small.
  std::to_chars_result r = numtext::to_chars(buf, buf + sizeof buf, -255, 16);
  printf("-255 in base 16: %.*s\n", int(r.ptr - buf), buf);
  r = numtext::to_chars(buf, buf + sizeof buf, 1295u, 36);
  printf("1295 in base 36: %.*s\n", int(r.ptr - buf), buf);
  r = numtext::to_chars(buf, buf + 3, 123456);
  printf("123456 into 3 bytes: %s\n", r.ec == std::errc::value_too_large ? "value_too_large" : "?");

  // The errors of from_chars; the value is left as it was.
  const char* const texts[] = {"4294967296", "+5", " 5", "12abc"};
  for (const char* t : texts) {
    unsigned v = 7;
    std::from_chars_result f = numtext::from_chars(t, t + std::char_traits<char>::length(t), v);
    const char* what = f.ec == std::errc() ? "ok"
                       : f.ec == std::errc::invalid_argument ? "invalid_argument"
                                                              : "result_out_of_range";
    printf("from_chars(\"%s\") as unsigned: %s, value %u, %d bytes read\n", t, what, v,
           int(f.ptr - t));
  }
  return 0;
}
