// SPDX-License-Identifier: MIT
// numtext column: a column of numbers from standard input to text on standard output,
// in large blocks through the list names (__NCV_strntod_list and kin to read a block,
// __NCV_double_list_to_string_s and kin to write it).
#include <errno.h>
#include <fenv.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "commands.h"
#include "numtext.h"

namespace cli {
namespace {

// setup tests one id against these and against the shared ids, so the two sets must have no value
// in common.
enum { opt_separator = 100, opt_join };

const option_def column_options[] = {
    {"help", 'h', false, opt_help},         {"type", 't', true, opt_type},
    {"precision", 'p', true, opt_precision}, {"round", 'R', true, opt_round},
    {"separator", 's', true, opt_separator}, {"join", 'j', true, opt_join},
};

// setup fills this in once; run then only reads it, except for erange, which gathers range errors
// over all blocks for the exit status.
struct column_job {
  type t = type::f64;
  bool general = false;  // "%.*g" at `precision`, else the shortest text
  int32_t precision = 0;
  // 0 means none; a NUL byte cannot arrive in a command-line argument, so no real separator is
  // lost.
  int separator = 0;
  std::string join = "\n";
  rounding direction{FE_TONEAREST, "nearest"};
  bool erange = false;
};

void print_help() {
  output& o = out();
  o.put(
      "Usage: numtext column [OPTION]...\n"
      "Reads a column of numbers from standard input and writes their texts to standard\n"
      "output, a block of values at a time through the list functions: values separated\n"
      "by white space and at most one separator byte, read as __NCV_strntod (double),\n"
      "__NCV_strntof (float), __NCV_str_to_ll (int64) or __NCV_str_to_ull (uint64) read\n"
      "them, written as the shortest text (float, double), the \"%.*g\" text (double with\n"
      "--precision) or the decimal text (int64, uint64), joined by the --join text and\n"
      "ended by a newline.\n\n");
  o.put_option("  -t, --type TYPE", "double (the default), float, int64 or uint64");
  o.put_option("  -p, --precision P", "write double as \"%.*g\" with precision P instead of the shortest text");
  o.put_option("  -R, --round DIR", "rounding direction for reading and writing: nearest (the default), up, down or zero");
  o.put_option("  -s, --separator C",
               "the one byte that may stand between two input values besides white space "
               "(default none); \\t and \\n stand for a tab and a newline");
  o.put_option("  -j, --join TEXT", "what goes between two output values (default a newline); \\t, \\n and \\\\ are escapes");
  o.put_option("  -h, --help", "show this help");
  o.put(
      "\nExit status: 0 on success; 1 when a value was out of range (it is written as the\n"
      "parser gives it: saturated, infinite or zero); 2 for a bad option or where no\n"
      "number starts in the input (a message names its byte offset).\n");
}

// Turns the three escapes into their bytes and keeps any other backslash as it is, also one at the
// end, where s[1] is the terminating NUL.
std::string unescaped(const char* s) {
  std::string r;
  for (; *s; ++s) {
    if (*s == '\\' && (s[1] == 'n' || s[1] == 't' || s[1] == '\\')) {
      ++s;
      r += *s == 'n' ? '\n' : *s == 't' ? '\t' : '\\';
    } else {
      r += *s;
    }
  }
  return r;
}

column_job setup(int argc, char** argv) {
  column_job j;
  choice c;
  c.t = type::f64;
  // The precision stays text until every option is read, so that -p 3 before -t float is refused
  // just as it is after.
  const char* precision = nullptr;
  std::string precision_opt;
  arg_scanner scan(argc, argv, column_options);
  int id;
  const char* val;
  for (arg_scanner::result r; (r = scan.next(&id, &val)) != arg_scanner::done;) {
    if (r == arg_scanner::plain) {
      fail("'%s': the column is read from standard input", clipped(val).c_str());
    } else if (id == opt_help) {
      print_help();
      exit(finish(0));
    } else if (id == opt_precision) {
      precision = val;
      precision_opt = scan.current();
    } else if (id == opt_separator) {
      std::string s = unescaped(val);
      // The length is taken after the escapes are resolved, so a typed \t counts as one byte,
      // while an empty text or a multi-byte UTF-8 character is refused.
      if (s.size() != 1) fail("%s '%s': the separator is one byte", scan.current(), clipped(val).c_str());
      j.separator = (unsigned char)s[0];
    } else if (id == opt_join) {
      j.join = unescaped(val);
    } else if (id == opt_type || id == opt_round) {
      common_option(c, id, scan.current(), val);
    }
  }
  if (c.t != type::f64 && c.t != type::f32 && c.t != type::i64 && c.t != type::u64)
    fail("--type: the lists read and write double, float, int64 and uint64");
  j.t = c.t;
  if (c.directions.size() > 1) fail("--round: one direction for a column");
  if (!c.directions.empty()) j.direction = c.directions[0];
  if (precision != nullptr) {
    if (j.t != type::f64) fail("%s: only double has a \"%%.*g\" list", precision_opt.c_str());
    j.general = true;
    j.precision = static_cast<int32_t>(int_option(precision_opt.c_str(), precision, INT32_MIN, INT32_MAX));
  }
  return j;
}

// These overloads let run pick the list function by its value type. They return the number of
// values read and set e to where reading stopped.
size_t read_values(const char* p, size_t n, int sep, double* v, size_t c, char** e) {
  return __NCV_strntod_list(p, n, sep, v, c, e);
}
size_t read_values(const char* p, size_t n, int sep, float* v, size_t c, char** e) {
  return __NCV_strntof_list(p, n, sep, v, c, e);
}
size_t read_values(const char* p, size_t n, int sep, int64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ll_list(p, n, sep, v, c, e);
}
size_t read_values(const char* p, size_t n, int sep, uint64_t* v, size_t c, char** e) {
  return __NCV_strn_to_ull_list(p, n, sep, v, c, e);
}

// With a null buffer and size 0 this measures the text; the length leaves out the NUL. Only the
// double overload looks at general, which setup sets for no other type.
size_t write_values(const column_job& j, char* b, size_t cap, const double* v, size_t c) {
  return j.general ? __NCV_double_list_to_string(b, cap, j.precision, v, c, j.join.c_str())
                   : __NCV_double_list_to_string_s(b, cap, v, c, j.join.c_str());
}
size_t write_values(const column_job& j, char* b, size_t cap, const float* v, size_t c) {
  return __NCV_float_list_to_string_s(b, cap, v, c, j.join.c_str());
}
size_t write_values(const column_job& j, char* b, size_t cap, const int64_t* v, size_t c) {
  return __NCV_int64_list_to_string(b, cap, v, c, j.join.c_str());
}
size_t write_values(const column_job& j, char* b, size_t cap, const uint64_t* v, size_t c) {
  return __NCV_uint64_list_to_string(b, cap, v, c, j.join.c_str());
}

// Tab to carriage return are five consecutive codes; a lower byte wraps to a large unsigned value
// and fails the test.
bool is_space(char c) { return c == ' ' || (unsigned char)(c - '\t') < 5; }

[[noreturn]] void no_number(const std::string& text, size_t at, uint64_t offset) {
  fail("byte %llu: no number at '%s'", (unsigned long long)(offset + at),
       clipped(std::string_view(text).substr(at, 20)).c_str());
}

// Reads standard input in blocks and writes each block's values as one list. A value
// that reaches the end of the bytes read so far may go on in the next block, and so
// may a gap or a text that starts no number: they are read again with more bytes.
template <class T>
void run(column_job& j) {
  constexpr size_t block = size_t(1) << 20;
  std::string text;
  // A value takes at least a digit and a gap byte, so this is room for a full block. Values that
  // do not fit wait for the next pass, since pos moves only to end.
  std::vector<T> values(block / 2);
  std::vector<char> buf;
  bool at_eof = false, first = true, gap_pending = false, progress = true;
  uint64_t offset = 0;  // of text[0] in the input
  size_t pos = 0;       // the bytes of text before pos are done
  for (;;) {
    // Refills when less than a block is unread, or when the last pass could do nothing with the
    // bytes at hand; without the second case the loop would repeat that pass for ever.
    if (!at_eof && (text.size() - pos < block || !progress)) {
      text.erase(0, pos);
      offset += pos;
      pos = 0;
      const size_t have = text.size();
      text.resize(have + block);
      const size_t got = fread(text.data() + have, 1, block, stdin);
      text.resize(have + got);
      // Only a read of no bytes counts as the end, so a short last read is followed by one more
      // call.
      at_eof = got == 0;
    }
    progress = false;
    size_t s = pos;
    if (gap_pending) {  // after a value: white space, then at most one separator
      while (s < text.size() && is_space(text[s])) ++s;
      if (s == text.size()) {
        // The separator may still come in the next block, so gap_pending stays set and only the
        // white space is done with.
        pos = s;
        progress = true;
        if (at_eof) break;
        continue;
      }
      if (j.separator != 0 && (unsigned char)text[s] == j.separator) ++s;
      gap_pending = false;
      // The separator is marked as done here, so a later pass over the same bytes cannot accept a
      // second one.
      pos = s;
      progress = true;
    }
    char* end;
    errno = 0;
    const char* p = text.data() + s;
    size_t n = read_values(p, text.size() - s, j.separator, values.data(), values.size(), &end);
    j.erange |= errno == ERANGE;
    if (!at_eof && n != 0 && end == text.data() + text.size()) {
      if (n == 1) continue;  // the one value may go on: more bytes first
      // Reads again without the last value, so that end falls behind the one before it. If the
      // bytes stop at "10 20 3", the first read gives 3 values and this one 2, and the 3 waits for
      // its other digits.
      n = read_values(p, text.size() - s, j.separator, values.data(), n - 1, &end);
    }
    if (n == 0) {
      size_t t = s;
      while (t < text.size() && is_space(text[t])) ++t;
      if (t == text.size()) {
        pos = t;
        progress = progress || t != s;
        if (at_eof) break;
        continue;
      }
      // a number's start is plain within its first bytes ("-.5", "0x", "inf", "nan")
      if (at_eof || text.size() - t >= 16) no_number(text, t, offset);
      // Too few bytes to judge, such as a lone minus sign; pos stays, and a refill adds to them.
      continue;
    }
    const size_t len = write_values(j, nullptr, 0, values.data(), n);
    // Tested before len + 1, which would wrap to 0.
    if (len == SIZE_MAX) fail("a value's text cannot be made (%s)", strerror(errno));
    buf.resize(len + 1);
    write_values(j, buf.data(), buf.size(), values.data(), n);
    // The list functions put the join between the values of one block only, so the seam between
    // two blocks needs it here. The output then does not depend on where blocks end.
    if (!first) out().put(j.join);
    out().put(std::string_view(buf.data(), len));
    first = false;
    pos = size_t(end - text.data());
    gap_pending = true;
    progress = true;
  }
  // Input without values gives no output, not even the newline.
  if (!first) out().put('\n');
}

}  // namespace

int column_command(int argc, char** argv) {
  set_command("column");
  column_job j = setup(argc, argv);
  // Reading and writing both happen inside this call, so one direction governs both conversions.
  under(j.direction, [&] {
    switch (j.t) {
      case type::f32: run<float>(j); break;
      case type::i64: run<int64_t>(j); break;
      case type::u64: run<uint64_t>(j); break;
      default: run<double>(j); break;
    }
  });
  return finish(j.erange ? 1 : 0);
}

}  // namespace cli
