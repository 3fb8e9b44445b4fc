#include <string.h>

#include "commands.h"

namespace cli {
namespace {

template <typename Table>
void note(table_summary& s, const Table& rows, std::vector<bool>& seen) {
  for (const auto& r : rows) {
    (is_float(r.t) ? s.floats : s.integers) = true;
    if (r.l == layout::oct || r.l == layout::hex) s.radix = true;
    if (r.ent != entry::dispatched) s.entries = true;
    seen[static_cast<size_t>(r.t)] = true;
  }
}

}  // namespace

table_summary summarize(bool formatters_table) {
  table_summary s;
  std::vector<bool> seen(7);
  if (formatters_table)
    note(s, formatters(), seen);
  else
    note(s, parsers(), seen);
  for (const type_name& n : type_names()) {
    if (!seen[static_cast<size_t>(n.t)]) continue;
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
