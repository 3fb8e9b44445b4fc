// SPDX-License-Identifier: MIT
#include <string.h>

#include <type_traits>

#include "commands.h"

namespace cli {
template <typename Row>
table_summary summarize(std::span<const Row> rows) {
  table_summary s;
  for (const Row& r : rows) {
    (is_float(r.t) ? s.floats : s.integers) = true;
    if (r.l == layout::oct || r.l == layout::hex) s.radix = true;
    if (r.ent != entry::dispatched) s.entries = true;
  }
  for (const type_name& n : type_names()) {
    if (!has_type(rows, n.t)) continue;
    if (!s.types.empty()) s.types += ", ";
    s.types += n.names[0];
    const char* sep = " (";
    for (size_t k = 1; k < 4 && n.names[k] != nullptr; ++k) {
      s.types += sep;
      s.types += n.names[k];
      sep = ", ";
    }
    s.types += ")";
  }
  return s;
}

template <typename Row>
const Row* select(std::span<const Row> rows, const choice& c, layout l, family fam) {
  entry e = resolve_entry(c);
  if (const Row* r = find(rows, c.t, l, fam, e)) {
    if (e == entry::sse4) check_sse4_entry();
    return r;
  }
  if (!has_type(rows, c.t))
    fail("--type %s: no %s for this type (types: %s)", name_of(c.t),
         std::is_same_v<Row, formatter> ? "formatter" : "parser", summarize(rows).types.c_str());
  if (find(rows, c.t, l, fam, entry::dispatched) != nullptr)
    fail("--entry %s: only the decimal integer conversions have one", name_of(e));
  fail("%s %s: not available for %s", is_float_layout(l) ? "--style" : "--radix", name_of(l),
       name_of(c.t));
}

template table_summary summarize(std::span<const formatter>);
template table_summary summarize(std::span<const parser>);
template const formatter* select(std::span<const formatter>, const choice&, layout, family);
template const parser* select(std::span<const parser>, const choice&, layout, family);

bool have_parsers() { return !parsers().empty(); }

void put_direction(output& o, const rounding& r) {
  o.put(r.name);
  o.put(std::string_view("        ", 8 - strlen(r.name)));
}

void check_sse4_entry() {
  static const char* const features[] = {"cmov",  "mmx",    "sse",    "sse2",  "sse3",
                                         "ssse3", "sse4.1", "sse4.2", "popcnt"};
  __builtin_cpu_init();
  // __builtin_cpu_supports takes only a literal, hence the two lists.
  int has[] = {__builtin_cpu_supports("cmov"),   __builtin_cpu_supports("mmx"),
               __builtin_cpu_supports("sse"),    __builtin_cpu_supports("sse2"),
               __builtin_cpu_supports("sse3"),   __builtin_cpu_supports("ssse3"),
               __builtin_cpu_supports("sse4.1"), __builtin_cpu_supports("sse4.2"),
               __builtin_cpu_supports("popcnt")};
  for (size_t i = 0; i < sizeof has / sizeof has[0]; ++i)
    if (!has[i])
      fail("--entry sse4: this processor lacks %s, which that procedure needs", features[i]);
}

}  // namespace cli
