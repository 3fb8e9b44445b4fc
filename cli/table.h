/* SPDX-License-Identifier: MIT */
// The conversions the tool can run: one table of formatters and one of parsers, each
// line naming a library function by its type, radix or style, and discipline or input
// form. The option checks and the help texts follow what these tables hold (a family
// that is not in them is not mentioned), so a new family is a few table lines.
#ifndef NUMTEXT_CLI_TABLE_H
#define NUMTEXT_CLI_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <span>
#include <string_view>

namespace cli {

enum class type { i32, u32, i64, u64, f32, f64, f80 };
// Radix for the integer types, style for the floating-point types (s: the shortest text
// that reads back, which takes no precision).
enum class layout { dec, oct, hex, g, e, f, s };
// Formatters: copy or terminated discipline. Parsers: counted or zero-terminated text
// (the floating-point str parsers read a digit run with a decimal exponent), and for
// the floating-point types also the drop-in names, strnto (counted text) and strto.
enum class family { str, string, strnto, strto };
// Which of the procedures of a dispatched conversion is called.
enum class entry { dispatched, generic, sse4 };

bool is_float(type t);
bool is_signed(type t);
bool is_float_layout(layout l);
int bit_width(type t);  // of the value (80 for long double)

// One value of any of the seven types. Integers are kept in 64 bits, sign-extended for
// the signed types; the floating-point members are kept in their own type.
struct value {
  type t = type::i64;
  union {
    int64_t i;
    uint64_t u;
    float f;
    double d;
    long double ld;
  };
  value() : ld(0) {}
};

// The input of a parser: the text and, for the counted form, the length (for the
// floating-point digit-run parsers, the digit count) and the decimal exponent.
struct parse_input {
  const char* text;
  uint64_t length;
  int32_t exponent;
};

using format_call = int32_t (*)(char* buf, size_t cap, int32_t precision, const value& v);
using parse_call = value (*)(const parse_input& in, char** end);

// One line of a table: the library function that converts type t in layout l under
// family fam, by the procedure ent.
template <typename Call>
struct conversion {
  type t;
  layout l;
  family fam;
  entry ent;
  const char* name;
  Call call;
};
using formatter = conversion<format_call>;
using parser = conversion<parse_call>;

std::span<const formatter> formatters();
std::span<const parser> parsers();

template <typename Row>
const Row* find(std::span<const Row> rows, type t, layout l, family fam, entry ent) {
  for (const Row& r : rows)
    if (r.t == t && r.l == l && r.fam == fam && r.ent == ent) return &r;
  return nullptr;
}

template <typename Row>
bool has_type(std::span<const Row> rows, type t) {
  for (const Row& r : rows)
    if (r.t == t) return true;
  return false;
}

// Names as the user writes them; every type has its short code and long word from the
// library's naming grammar besides a width-based name.
struct type_name {
  type t;
  const char* names[4];  // first: the canonical name shown in messages
};
std::span<const type_name> type_names();
const char* name_of(type t);
const char* name_of(layout l);
const char* name_of(entry e);
bool lookup_type(std::string_view s, type* out);
bool lookup_layout(std::string_view s, layout* out);

}  // namespace cli

#endif
