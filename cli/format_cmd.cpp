// SPDX-License-Identifier: MIT
// numtext format: values to text through the library's formatters.
#include <fenv.h>
#include <string.h>

#include <string>

#include "commands.h"
#include "observe.h"
#include "oracle.h"
#include "values.h"

namespace cli {
namespace {

// Enough for any buffer a user wants to look at, small enough to allocate twice.
constexpr uint64_t max_capacity = 1u << 24;

const option_def format_options[] = {
    {"help", 'h', false, opt_help},          {"type", 't', true, opt_type},
    {"radix", 'r', true, opt_radix},         {"style", 's', true, opt_style},
    {"precision", 'p', true, opt_precision}, {"round", 'R', true, opt_round},
    {"capacity", 'c', true, opt_capacity},   {"discipline", 'd', true, opt_discipline},
    {"entry", 0, true, opt_entry},           {"compare", 0, false, opt_compare},
    {"invalid", 0, true, opt_invalid},
};

struct format_job {
  const formatter* f;
  int32_t precision = 6;
  std::vector<rounding> directions;
  bool cap_given = false;
  size_t cap = 0;
  bool byte_view = false;
  bool compare = false;
  invalid_policy invalid = invalid_policy::error;
  int status = 0;
};

void print_help() {
  table_summary s = summarize(formatters());
  output& o = out();
  o.put(
      "Usage: numtext format [OPTION]... [VALUE]...\n"
      "Converts each VALUE, or each line of standard input when no VALUE is given, to\n"
      "text with libnumtext and writes one line for each.\n\n");
  o.put_option("  -t, --type TYPE", std::string("the type of the values, one of ") + s.types +
                                        (s.floats ? "; default double" : "; default int64"));
  if (s.radix)
    o.put_option("  -r, --radix 10|8|16",
                 "radix of the integer text (default 10); without --type, radix 8 and 16 "
                 "take uint64 and radix 10 int64");
  if (s.floats) {
    o.put_option("  -s, --style g|e|f|s",
                 "floating-point style, that of printf's %g, %e or %f (default g), or s "
                 "(also shortest): the shortest text that reads back as the same value, "
                 "that of C++'s std::to_chars, which takes no precision");
    o.put_option("  -p, --precision N", "floating-point precision of the styles g, e and f (default 6)");
    o.put_option("  -R, --round DIR",
                 "rounding direction: nearest, up, down or zero, several separated by "
                 "commas, or all (default nearest)");
  }
  o.put_option("  -c, --capacity N",
               "show the bytes written into a buffer of N bytes and the result instead "
               "of the text alone");
  o.put_option("  -d, --discipline D",
               "copy (the _str functions) or terminated (the _string functions; the "
               "default)");
  if (s.entries)
    o.put_option("      --entry E",
                 "procedure of the dispatched conversions: dispatched (default), generic "
                 "or sse4");
  o.put_option("      --compare",
               "show glibc's answer (snprintf; for the style s libstdc++'s std::to_chars) "
               "beside each call and mark every difference");
  o.put_option("      --invalid WHAT",
               "what a VALUE or line that cannot be read does: error (the default: a message "
               "and exit status 2), warn (a message with its line number, an empty output "
               "line, and on) or ignore (an empty output line, and on)");
  o.put_option("  -h, --help", "show this help");
  o.put('\n');
  o.put_paragraph(s.floats
                      ? "An integer VALUE is decimal or 0x-prefixed hexadecimal with an optional "
                        "sign; a floating-point VALUE is any text strtod reads whole (1.5, "
                        "-2e-3, 0x1p-1074, inf, -nan), rounded to nearest. A value out of the "
                        "type's range is refused."
                      : "An integer VALUE is decimal or 0x-prefixed hexadecimal with an optional "
                        "sign. A value out of the type's range is refused.");
  o.put(
      "\n"
      "With --capacity or --compare each call is shown as\n"
      "  FUNCTION(buf, CAPACITY, ");
  if (s.floats) o.put("[PRECISION, ]");
  o.put("VALUE) = RESULT  BYTES\n");
  o.put_paragraph(
      "where BYTES are the bytes written, as a C string literal (\\0 is a zero byte, \\n a "
      "newline, \\t a tab, \\xHH any other byte outside printable ASCII), and (N untouched) "
      "the bytes left as they were. Without --capacity the capacity is the text's length plus "
      "one.");
  o.put('\n');
  o.put_paragraph(
      "Exit status: 0 on success; 1 when --compare found a difference or a call wrote past its "
      "capacity; 2 for a bad option or value.");
}

format_job setup(int argc, char** argv, std::vector<const char*>* values) {
  format_job j;
  choice c;
  c.t = default_type(formatters());
  family fam = family::string;
  const char* precision = nullptr;
  std::string precision_opt;
  arg_scanner scan(argc, argv, format_options);
  int id;
  const char* val;
  for (arg_scanner::result r; (r = scan.next(&id, &val)) != arg_scanner::done;) {
    if (r == arg_scanner::plain) {
      values->push_back(val);
    } else if (id == opt_help) {
      print_help();
      exit(finish(0));
    } else if (id == opt_precision) {
      precision = val;
      precision_opt = scan.current();
    } else if (id == opt_capacity) {
      j.cap = uint_option(scan.current(), val, max_capacity);
      j.cap_given = true;
    } else if (id == opt_discipline) {
      if (strcmp(val, "copy") == 0 || strcmp(val, "str") == 0)
        fam = family::str;
      else if (strcmp(val, "terminated") == 0 || strcmp(val, "string") == 0)
        fam = family::string;
      else
        fail("%s '%s': not a discipline (copy or terminated)", scan.current(), clipped(val).c_str());
    } else {
      common_option(c, id, scan.current(), val);
    }
  }
  default_type_for_radix(c);
  j.f = select(formatters(), c, resolve_layout(c), fam);
  if (precision != nullptr) {
    if (!is_float(c.t))
      fail("%s '%s': only the floating-point types have a precision", precision_opt.c_str(),
           clipped(precision).c_str());
    if (j.f->l == layout::s)
      fail("%s '%s': the shortest style has no precision", precision_opt.c_str(),
           clipped(precision).c_str());
    j.precision =
        static_cast<int32_t>(int_option(precision_opt.c_str(), precision, INT32_MIN, INT32_MAX));
  }
  j.directions = c.directions.empty() ? rounding_option("", "nearest") : c.directions;
  j.compare = c.compare;
  j.invalid = c.invalid;
  j.byte_view = j.cap_given || j.compare;
  return j;
}

// The text alone: the fast path of the filter.
void put_text(format_job& j, const value& v) {
  static std::vector<char> buf(512);
  int32_t len = j.f->call(buf.data(), buf.size(), j.precision, v);
  if (len >= 0 && static_cast<size_t>(len) >= buf.size()) {
    if (static_cast<uint64_t>(len) >= max_capacity)
      fail("a text of %d bytes is too long to show", len);
    buf.resize(static_cast<size_t>(len) + 1);
    len = j.f->call(buf.data(), buf.size(), j.precision, v);
  }
  output& o = out();
  if (len < 0) {
    o.put("(result ");
    o.put_i64(len);
    o.put(")\n");
    return;
  }
  o.put(std::string_view(buf.data(), static_cast<size_t>(len)));
  o.put('\n');
}

bool differs(const observation& lib, const observation& ref) {
  if (lib.result != ref.result) return true;
  size_t run = defined_run(ref.bytes.size(), ref.result);
  for (size_t i = 0; i < run; ++i)
    if (!lib.written[i] || lib.bytes[i] != ref.bytes[i]) return true;
  return false;
}

void put_call(output& o, const format_job& j, size_t cap, std::string_view text) {
  o.put(j.f->name);
  o.put("(buf, ");
  o.put_u64(cap);
  o.put(", ");
  if (is_float(j.f->t) && j.f->l != layout::s) {
    o.put_i64(j.precision);
    o.put(", ");
  }
  o.put(text);
  o.put(") = ");
}

// One call shown with its buffer, and glibc's answer beside it.
void put_bytes(format_job& j, const value& v, std::string_view text) {
  auto lib = [&](char* b, size_t n) { return j.f->call(b, n, j.precision, v); };
  size_t cap = j.cap;
  if (!j.cap_given) {
    char none[1];
    int32_t len = lib(none, 0);
    cap = len < 0 ? 0 : static_cast<size_t>(len) + 1;
    if (cap > max_capacity) fail("a text of %d bytes is too long to show", len);
  }
  observation ob = observe(cap, lib);
  output& o = out();
  put_call(o, j, cap, text);
  o.put_i64(ob.result);
  o.put("  ");
  put_observed(o, ob);
  if (ob.overrun != 0) {
    o.put("  WROTE PAST THE CAPACITY (");
    o.put_u64(ob.overrun);
    o.put(" bytes)");
    j.status = 1;
  }
  if (j.compare) {
    bool copy = j.f->fam == family::str;
    observation ref = observe(cap, [&](char* b, size_t n) {
      return glibc_format(b, n, copy, j.f->t, j.f->l, j.precision, v);
    });
    o.put(j.f->l == layout::s ? "  libstdc++ \"" : "  glibc \"");
    o.put(glibc_format_name(j.f->t, j.f->l));
    o.put("\" = ");
    o.put_i64(ref.result);
    o.put("  ");
    put_observed(o, ref);
    if (differs(ob, ref)) {
      o.put("  <-- differs");
      j.status = 1;
    }
  }
  o.put('\n');
}

}  // namespace

int format_command(int argc, char** argv) {
  set_command("format");
  std::vector<const char*> values;
  format_job j = setup(argc, argv, &values);
  bool several = j.directions.size() > 1;
  for_each_input(values, [&](const origin& where, std::string_view text) {
    value v;
    if (const char* why = read_value(j.f->t, text, &v)) {
      reject_value(j.invalid, where, text, why);
      skipped_lines(j.directions.size());
      return;
    }
    for (const rounding& r : j.directions) {
      if (several) put_direction(out(), r);
      under(r, [&] {
        if (j.byte_view)
          put_bytes(j, v, without_space(text));
        else
          put_text(j, v);
      });
    }
  });
  return finish(j.status);
}

}  // namespace cli
