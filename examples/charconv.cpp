// SPDX-License-Identifier: MIT
// The C++ header numtext.hpp: <charconv>'s to_chars and from_chars over the library.
// A CSV row written in one call (to_chars_list: shortest texts) and read back in one
// call (parse_list) to the same values, printf's styles by chars_format, integers in other bases, and the errors
// from_chars reports.
#include <stdio.h>
#include <string.h>

#include <charconv>
#include <string>
#include <system_error>

#include "numtext.hpp"

int main() {
  // A CSV row in one call each way: shortest texts, the fewest digits that read back
  // as the same double, joined by commas; then the row read back into an array.
  const double row[] = {0.1 + 0.2, 1e21, 6.02214076e23, -0.0, 1.0 / 3.0};
  char buf[64];
  char csv[5 * 25];
  std::to_chars_result w = numtext::to_chars_list(csv, csv + sizeof csv, row, row + 5, ",");
  printf("shortest: %.*s\n", int(w.ptr - csv), csv);

  // Reading the row back gives the same bits.
  double back[8];
  numtext::parse_list_result p = numtext::parse_list(csv, w.ptr, back, back + 8, ',');
  printf("  read %zu values, %s\n", p.count,
         p.count == 5 && memcmp(back, row, sizeof row) == 0 ? "the same bits" : "DIFFERENT");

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
