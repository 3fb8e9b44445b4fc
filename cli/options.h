/* SPDX-License-Identifier: MIT */
// Command-line scanning shared by the subcommands, and the options both of them take.
#ifndef NUMTEXT_CLI_OPTIONS_H
#define NUMTEXT_CLI_OPTIONS_H

#include <stdint.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io.h"
#include "table.h"

namespace cli {

struct option_def {
  const char* long_name;
  char short_name;  // 0: none
  bool takes_value;
  int id;
};

// Yields options and plain arguments in order. An argument that starts with '-' is
// still a plain argument when it reads as a negative number ("-5", "-.5", "-inf",
// "-nan"), so values need no "--" in front of them; "--" ends the options.
class arg_scanner {
 public:
  arg_scanner(int argc, char** argv, std::span<const option_def> defs);
  enum result { done, option, plain };
  // For an option: *id and *val (null when it takes none). For a plain argument: *val.
  result next(int* id, const char** val);
  // The option as the user wrote it, for diagnostics.
  const char* current() const { return current_.c_str(); }

 private:
  const option_def* find_long(std::string_view name) const;
  const option_def* find_short(char c) const;

  int argc_;
  char** argv_;
  int i_ = 0;
  const char* cluster_ = nullptr;  // rest of a group of short options ("-tc8")
  bool options_done_ = false;
  std::span<const option_def> defs_;
  std::string current_;
};

// Option values. Each fails with a message naming the option and its value.
int64_t int_option(const char* opt, const char* s, int64_t lo, int64_t hi);
uint64_t uint_option(const char* opt, const char* s, uint64_t hi);

// The calling thread's rounding directions, by the names the user gives them.
struct rounding {
  int mode;          // FE_TONEAREST and kin
  const char* name;  // "nearest", "up", "down", "zero"
};
// "nearest", "up", "down", "zero" (also "tonearest", "upward", "downward",
// "towardzero"), comma-separated, or "all".
std::vector<rounding> rounding_option(const char* opt, const char* s);

// The options shared by the subcommands.
enum option_id {
  opt_help = 1,
  opt_type,
  opt_radix,
  opt_style,
  opt_precision,
  opt_round,
  opt_capacity,
  opt_discipline,
  opt_length,
  opt_exponent,
  opt_escapes,
  opt_entry,
  opt_compare,
  opt_invalid,
  opt_first_version,
};

// What the user chose, before it is checked against the table.
struct choice {
  type t;
  bool type_given = false;
  const char* radix = nullptr;
  const char* style = nullptr;
  std::vector<rounding> directions;
  const char* entry_name = nullptr;
  bool compare = false;
  invalid_policy invalid = invalid_policy::error;
};

// Handles --type, --radix, --style, --round, --entry, --compare and --invalid; false
// for the other options.
bool common_option(choice& c, int id, const char* opt, const char* val);

// The type when none was given: a radix asks for an integer type, signed 64-bit for
// radix 10 and unsigned 64-bit for 8 and 16; else the command's own default.
void default_type_for_radix(choice& c);

// Resolves the layout (radix or style) of the choice and the entry; fails when the
// combination makes no sense for the type.
layout resolve_layout(const choice& c);
entry resolve_entry(const choice& c);

}  // namespace cli

#endif
