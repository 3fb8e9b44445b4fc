/* SPDX-License-Identifier: MIT */
// The subcommands and what they share: the choice of a table entry and the loop over
// values given as arguments or read from standard input.
#ifndef NUMTEXT_CLI_COMMANDS_H
#define NUMTEXT_CLI_COMMANDS_H

#include <fenv.h>

#include <string_view>
#include <vector>

#include "io.h"
#include "options.h"

namespace cli {

int format_command(int argc, char** argv);
int parse_command(int argc, char** argv);
int column_command(int argc, char** argv);
bool have_parsers();

// Calls each(origin, text) for every plain argument, or for every line of standard
// input when there is none. Texts are zero-terminated at their size.
template <typename Each>
void for_each_input(const std::vector<const char*>& args, Each each) {
  if (!args.empty()) {
    uint64_t n = 0;
    for (const char* a : args) each(origin{false, ++n}, std::string_view(a));
    return;
  }
  line_reader lines;
  std::string_view line;
  while (lines.next(&line)) each(origin{true, lines.number()}, line);
}

// Runs f under the rounding direction r. Between calls the thread stays in
// round-to-nearest, in which the values are read and the results shown, so the common
// case of that one direction costs no fesetround at all (it was an eighth of the time
// of a formatting filter).
template <typename F>
void under(const rounding& r, F f) {
  if (r.mode != FE_TONEAREST) fesetround(r.mode);
  f();
  if (r.mode != FE_TONEAREST) fesetround(FE_TONEAREST);
}

// In place of an input that was skipped (--invalid warn or ignore): one empty line for
// each line the input would have given, so output lines still match input lines.
inline void skipped_lines(size_t n) {
  for (size_t k = 0; k < n; ++k) out().put('\n');
}

// The direction's name as the prefix of an output line, when several are asked for.
void put_direction(output& o, const rounding& r);

// Help lines of the options whose families exist, for the command's table.
struct table_summary {
  bool floats = false;
  bool integers = false;
  bool radix = false;    // octal or hexadecimal entries
  bool entries = false;  // generic and sse4 entries
  std::string types;     // "int32 (i32, int, i), ..."
};
template <typename Row>
table_summary summarize(std::span<const Row> rows);

// The type a command reads without --type: double once its conversions exist.
template <typename Row>
type default_type(std::span<const Row> rows) {
  return has_type(rows, type::f64) ? type::f64 : type::i64;
}

// The row the options name, for the layout l; fails with a message naming the option
// when the table has none.
template <typename Row>
const Row* select(std::span<const Row> rows, const choice& c, layout l, family fam);

// Fails unless the processor has every feature the SSE4.2 procedures need.
void check_sse4_entry();

}  // namespace cli

#endif
