// SPDX-License-Identifier: MIT
// numtext parse: texts to values through the library's parsers.
#include <errno.h>
#include <fenv.h>
#include <string.h>

#include <memory>
#include <string>

#include "commands.h"
#include "oracle.h"
#include "values.h"

namespace cli {
namespace {

const option_def parse_options[] = {
    {"help", 'h', false, opt_help},       {"type", 't', true, opt_type},
    {"radix", 'r', true, opt_radix},      {"round", 'R', true, opt_round},
    {"length", 'l', true, opt_length},    {"exponent", 0, true, opt_exponent},
    {"escapes", 'E', false, opt_escapes}, {"entry", 0, true, opt_entry},
    {"compare", 0, false, opt_compare},
    {"invalid", 0, true, opt_invalid},
    {"first-version", 0, false, opt_first_version},
};

struct parse_job {
  const parser* p;
  bool length_given = false;  // else the text's own length
  uint64_t length = 0;        // for a digit run an int32_t count
  int32_t exponent = 0;
  bool escapes = false;
  std::vector<rounding> directions;
  bool compare = false;
  invalid_policy invalid = invalid_policy::error;
  int status = 0;
};

void print_help() {
  table_summary s = summarize(parsers());
  output& o = out();
  o.put(
      "Usage: numtext parse [OPTION]... [TEXT]...\n"
      "Reads each TEXT, or each line of standard input when no TEXT is given, with\n"
      "libnumtext and shows the value, its bit pattern, how many bytes were consumed\n"
      "and errno.\n\n");
  o.put_option("  -t, --type TYPE", std::string("the type to read, one of ") + s.types +
                                        (s.floats ? "; default double" : "; default int64"));
  if (s.radix)
    o.put_option("  -r, --radix 10|8|16",
                 "radix of the integer text (default 10); without --type, radix 8 and 16 "
                 "take uint64 and radix 10 int64");
  if (s.floats)
    o.put_option("  -R, --round DIR",
                 "rounding direction: nearest, up, down or zero, several separated by "
                 "commas, or all (default nearest)");
  std::string length =
      "read a counted text of N bytes (the _str functions";
  if (s.floats) length += "; for the floating-point types __NCV_strntod and its kin";
  length += ") instead of a zero-terminated one";
  if (s.floats)
    length += "; with --first-version, for the floating-point types a run of N digits "
              "(a signed count)";
  o.put_option("  -l, --length N", length);
  if (s.floats) {
    o.put_option("      --exponent E",
                 "read TEXT as a run of digits with the decimal exponent E (the "
                 "floating-point _str functions of the first version; the digit count is "
                 "--length, by default the text's length)");
    o.put_option("      --first-version",
                 "read floating-point texts with the first version's parsers "
                 "(__NCV_string_to_double and its kin; with --length, __NCV_str_to_d and its "
                 "kin) instead of the drop-in ones that give strtod's exact results "
                 "(__NCV_strtod, __NCV_strntod and their kin)");
  }
  o.put_option("  -E, --escapes", "TEXT holds escapes: \\0, \\n, \\t, \\\\, \\xHH");
  if (s.entries)
    o.put_option("      --entry E",
                 "procedure of the dispatched conversions: dispatched (default), generic "
                 "or sse4");
  std::string oracles = s.integers && s.floats ? "strtoll, strtoull, strtof, strtod, strtold"
                        : s.integers           ? "strtoll, strtoull"
                                               : "strtof, strtod, strtold";
  o.put_option("      --compare",
               "show glibc's answer (" + oracles + ") beside each call and mark every difference");
  o.put_option("      --invalid WHAT",
               "what a TEXT or line with a malformed escape does: error (the default: a "
               "message and exit status 2), warn (a message with its line number, an empty "
               "output line, and on) or ignore (an empty output line, and on)");
  o.put_option("  -h, --help", "show this help");
  o.put(
      "\nEach call is shown as\n"
      "  FUNCTION(TEXT[, LENGTH[, EXPONENT]]) = VALUE  bits PATTERN  consumed N  errno E\n"
      "with TEXT as a C string literal, escaped as the bytes of numtext format.\n\n"
      "Exit status: 0 on success; 1 when --compare found a difference; 2 for a bad\n"
      "option or text.\n");
}

parse_job setup(int argc, char** argv, std::vector<const char*>* texts) {
  parse_job j;
  choice c;
  c.t = default_type(parsers());
  const char* exponent = nullptr;
  const char* length = nullptr;
  std::string exponent_opt, length_opt;
  bool first_version = false;
  arg_scanner scan(argc, argv, parse_options);
  int id;
  const char* val;
  for (arg_scanner::result r; (r = scan.next(&id, &val)) != arg_scanner::done;) {
    if (r == arg_scanner::plain) {
      texts->push_back(val);
    } else if (id == opt_help) {
      print_help();
      exit(finish(0));
    } else if (id == opt_length) {
      length = val;
      length_opt = scan.current();
    } else if (id == opt_exponent) {
      exponent = val;
      exponent_opt = scan.current();
    } else if (id == opt_escapes) {
      j.escapes = true;
    } else if (id == opt_first_version) {
      first_version = true;
    } else {
      common_option(c, id, scan.current(), val);
    }
  }
  if (exponent != nullptr && !is_float(c.t))
    fail("%s '%s': only the floating-point types read a digit run", exponent_opt.c_str(),
         clipped(exponent).c_str());
  default_type_for_radix(c);
  bool counted = length != nullptr || exponent != nullptr;
  // The floating-point types: the drop-in parsers unless the first version's are asked
  // for, which alone read a digit run with an exponent.
  bool drop_in = is_float(c.t) && !first_version && exponent == nullptr;
  bool digit_run = is_float(c.t) && !drop_in && counted;
  // The floating-point parsers read decimal text only: no radix, and no style.
  layout l = resolve_layout(c);
  family fam = drop_in ? (counted ? family::strnto : family::strto)
                       : (counted ? family::str : family::string);
  j.p = select(parsers(), c, is_float(c.t) ? layout::dec : l, fam);
  if (length != nullptr) {
    j.length_given = true;
    j.length =
        digit_run
            ? static_cast<uint64_t>(int_option(length_opt.c_str(), length, INT32_MIN, INT32_MAX))
            : uint_option(length_opt.c_str(), length, UINT64_MAX);
  }
  if (exponent != nullptr)
    j.exponent =
        static_cast<int32_t>(int_option(exponent_opt.c_str(), exponent, INT32_MIN, INT32_MAX));
  j.directions = c.directions.empty() ? rounding_option("", "nearest") : c.directions;
  j.compare = c.compare;
  j.invalid = c.invalid;
  return j;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// \0 \n \t \\ \xHH; false on a malformed escape.
bool decode_escapes(std::string_view s, std::string* text) {
  text->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      *text += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case '0':
        *text += '\0';
        break;
      case 'n':
        *text += '\n';
        break;
      case 't':
        *text += '\t';
        break;
      case '\\':
        *text += '\\';
        break;
      case 'x': {
        int hi = i + 1 < s.size() ? hex_value(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? hex_value(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        *text += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

void put_errno(output& o, int err) {
  o.put("errno ");
  if (err == 0)
    o.put('0');
  else if (const char* name = strerrorname_np(err))
    o.put(name);
  else
    o.put_i64(err);
}

void put_answer(output& o, const value& v, bool end_set, int64_t consumed, int err) {
  put_value(o, v);
  o.put("  bits ");
  put_bits(o, v);
  if (end_set) {
    o.put("  consumed ");
    o.put_i64(consumed);
  } else {
    o.put("  end not set");
  }
  o.put("  ");
  put_errno(o, err);
}

void put_call(output& o, const parse_job& j, const std::string& text, const parse_input& in) {
  o.put(j.p->name);
  o.put('(');
  o.put_escaped(text.data(), text.size());
  if (j.p->fam == family::str || j.p->fam == family::strnto) {
    o.put(", ");
    if (is_float(j.p->t) && j.p->fam == family::str)
      o.put_i64(static_cast<int32_t>(in.length));
    else
      o.put_u64(in.length);
    if (is_float(j.p->t) && j.p->fam == family::str) {
      o.put(", ");
      o.put_i64(in.exponent);
    }
  }
  o.put(") = ");
}

// The bytes the parser may read: exactly the counted length when the text has that
// many, else the text and its zero byte, which ends every number. A copy on the heap
// at its exact size (never a null pointer, even for no bytes) lets a memory checker
// see a read past it.
std::unique_ptr<char[]> readable_copy(const std::string& text, const parse_input& in, family fam,
                                      bool float_run) {
  uint64_t n = text.size() + 1;
  if (fam == family::str || fam == family::strnto) {
    int32_t count = static_cast<int32_t>(in.length);
    uint64_t want = float_run ? (count > 0 ? static_cast<uint64_t>(count) : 0) : in.length;
    if (want <= text.size()) n = want;
  }
  std::unique_ptr<char[]> copy(new char[n]);
  memcpy(copy.get(), text.data(), n <= text.size() ? n : text.size() + 1);
  return copy;
}

void parse_one(parse_job& j, const std::string& text) {
  parse_input in{nullptr, text.size(), j.exponent};
  if (j.length_given)
    in.length = j.length;
  else if (is_float(j.p->t) && j.p->fam == family::str && in.length > INT32_MAX)
    in.length = INT32_MAX;
  bool digit_run = is_float(j.p->t) && j.p->fam == family::str;
  std::unique_ptr<char[]> copy = readable_copy(text, in, j.p->fam, digit_run);
  in.text = copy.get();
  char* end = nullptr;
  errno = 0;
  value v = j.p->call(in, &end);
  int err = errno;
  v.t = j.p->t;
  int64_t consumed = end - in.text;
  output& o = out();
  put_call(o, j, text, in);
  put_answer(o, v, end != nullptr, consumed, err);
  if (j.compare) {
    errno = 0;
    parse_answer ref = glibc_parse(j.p->t, j.p->l, j.p->fam, text, in);
    o.put("  glibc ");
    o.put(glibc_parse_name(j.p->t));
    o.put(" = ");
    put_answer(o, ref.v, true, static_cast<int64_t>(ref.consumed), ref.err);
    if (!same_bits(v, ref.v) || end == nullptr || consumed != static_cast<int64_t>(ref.consumed) ||
        err != ref.err) {
      o.put("  <-- differs");
      j.status = 1;
    }
  }
  o.put('\n');
}

}  // namespace

int parse_command(int argc, char** argv) {
  set_command("parse");
  std::vector<const char*> texts;
  parse_job j = setup(argc, argv, &texts);
  bool several = j.directions.size() > 1;
  std::string text;
  for_each_input(texts, [&](const origin& where, std::string_view raw) {
    if (!j.escapes)
      text.assign(raw);
    else if (!decode_escapes(raw, &text)) {
      reject_value(j.invalid, where, raw, "malformed escape (\\0, \\n, \\t, \\\\ or \\xHH)");
      skipped_lines(j.directions.size());
      return;
    }
    for (const rounding& r : j.directions) {
      if (several) put_direction(out(), r);
      under(r, [&] { parse_one(j, text); });
    }
  });
  return finish(j.status);
}

}  // namespace cli
