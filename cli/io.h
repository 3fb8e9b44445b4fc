/* SPDX-License-Identifier: MIT */
// Buffered standard output, diagnostics, and the line reader of the streaming filters.
#ifndef NUMTEXT_CLI_IO_H
#define NUMTEXT_CLI_IO_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <string_view>

namespace cli {

// The escaped form of one byte (see output::put_escaped); returns its length.
size_t escape_byte(unsigned char c, char out[4]);
std::string escaped(const char* p, size_t n);

// Standard output (or another stream) through one large buffer: the filters write
// millions of short lines.
class output {
 public:
  explicit output(FILE* stream = stdout) : stream_(stream) {}
  void put(std::string_view s);
  void put(char c) {
    if (n_ == sizeof buf_) flush();
    buf_[n_++] = c;
  }
  void put_u64(uint64_t x);
  void put_i64(int64_t x);
  void put_hex(uint64_t x, int digits);  // zero-padded lower-case, no prefix
  // Bytes in double quotes, as a C string literal: printable ASCII as is except '"'
  // and '\', which are escaped; a zero byte as \0, a newline as \n, a tab as \t,
  // anything else as \xHH. Where C would read a following digit as part of the escape the literal
  // is split in two: "\0" "00" is a zero byte and two '0' characters.
  void put_escaped(const char* p, size_t n);
  // One option of a --help text: head in the first 24 columns, text wrapped to 80.
  void put_option(std::string_view head, std::string_view text) { put_wrapped(head, text, 24); }
  // A paragraph wrapped to 80 columns, and its newline.
  void put_paragraph(std::string_view text) { put_wrapped({}, text, 0); }
  void put_wrapped(std::string_view head, std::string_view text, size_t indent);
  void flush();
  bool failed() const { return failed_; }

 private:
  FILE* stream_;
  char buf_[1 << 16];
  size_t n_ = 0;
  bool failed_ = false;
};

output& out();

// The subcommand named in diagnostics ("numtext format: ...").
void set_command(const char* name);

// A one-line diagnostic on standard error after flushing standard output, then exit
// status 2. The message names the offending argument.
[[noreturn]] void fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Where a value came from: the n-th command-line value or the n-th input line; used
// to name it in diagnostics.
struct origin {
  bool from_stdin;
  uint64_t line;
};
[[noreturn]] void fail_value(const origin& o, std::string_view text, const char* why);

// The most of an argument or input line a diagnostic quotes.
inline constexpr size_t max_quoted = 60;
// The first max_quoted bytes of s, and "..." when there were more.
std::string clipped(std::string_view s);

// What becomes of a value or line that cannot be read (--invalid).
enum class invalid_policy {
  error,   // a diagnostic naming it, and exit status 2 (the default)
  warn,    // a diagnostic with its line number on standard error, and the stream goes on
  ignore,  // the stream goes on silently
};
// Reports a value that cannot be read as the policy says; returns only when the
// stream goes on, and the caller then writes an empty output line in its place.
void reject_value(invalid_policy p, const origin& o, std::string_view text, const char* why);

// Reads standard input one line at a time; the newline (and a carriage return before
// it) is not part of the line, and a zero byte follows the line in memory. Lines may
// hold zero bytes of their own.
class line_reader {
 public:
  line_reader() = default;
  ~line_reader();
  line_reader(const line_reader&) = delete;
  line_reader& operator=(const line_reader&) = delete;
  bool next(std::string_view* line);
  uint64_t number() const { return number_; }

 private:
  char* buf_ = nullptr;
  size_t cap_ = 0;
  uint64_t number_ = 0;
};

// Flushes standard output and reports a write error; returns the exit status to use.
int finish(int status);

}  // namespace cli

#endif
