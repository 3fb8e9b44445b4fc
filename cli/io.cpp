// SPDX-License-Identifier: MIT
#include "io.h"

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

namespace cli {

void output::put(std::string_view s) {
  if (s.empty()) return;  // its data() may be null, which memcpy must not get
  if (s.size() > sizeof buf_ - n_) {
    flush();
    if (s.size() > sizeof buf_) {
      if (fwrite(s.data(), 1, s.size(), stream_) != s.size()) failed_ = true;
      return;
    }
  }
  memcpy(buf_ + n_, s.data(), s.size());
  n_ += s.size();
}

void output::put_u64(uint64_t x) {
  char digits[20];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + x % 10);
    x /= 10;
  } while (x != 0);
  while (k > 0) put(digits[--k]);
}

void output::put_i64(int64_t x) {
  if (x < 0) put('-');
  put_u64(x < 0 ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x));
}

void output::put_hex(uint64_t x, int digits) {
  static const char hex[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) put(hex[(x >> shift) & 15]);
}

size_t escape_byte(unsigned char c, char out[4]) {
  static const char hex[] = "0123456789abcdef";
  if (c == '"' || c == '\\') {
    out[0] = '\\';
    out[1] = static_cast<char>(c);
    return 2;
  }
  if (c >= 0x20 && c < 0x7f) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  out[0] = '\\';
  if (c == 0 || c == '\n' || c == '\t') {
    out[1] = c == 0 ? '0' : c == '\n' ? 'n' : 't';
    return 2;
  }
  out[1] = 'x';
  out[2] = hex[c >> 4];
  out[3] = hex[c & 15];
  return 4;
}

namespace {

bool is_hex_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Escapes the bytes into sink(text) calls. Where a byte after "\0" or "\xHH" would read
// as more of that escape in C ("\0" then "0"), the string is closed and reopened,
// "\0" "0", as C's adjacent strings.
template <typename Sink>
void escape_into(const char* p, size_t n, Sink sink) {
  sink(std::string_view("\"", 1));
  char e[4];
  bool after_zero = false, after_hex = false;  // escapes that C would extend
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if ((after_zero && c >= '0' && c <= '7') || (after_hex && is_hex_digit(c)))
      sink(std::string_view("\" \"", 3));
    size_t len = escape_byte(c, e);
    after_zero = c == 0;
    after_hex = len == 4;
    sink(std::string_view(e, len));
  }
  sink(std::string_view("\"", 1));
}

}  // namespace

std::string escaped(const char* p, size_t n) {
  std::string s;
  escape_into(p, n, [&](std::string_view part) { s += part; });
  return s;
}

void output::put_escaped(const char* p, size_t n) {
  escape_into(p, n, [&](std::string_view part) { put(part); });
}

void output::put_wrapped(std::string_view head, std::string_view text, size_t indent) {
  constexpr size_t width = 80;
  put(head);
  size_t column = head.size();
  if (indent != 0 && column + 2 > indent) {
    put('\n');
    column = 0;
  }
  bool line_empty = true;
  while (!text.empty()) {
    size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (!line_empty && column + 1 + word.size() > width) {
      put('\n');
      column = 0;
      line_empty = true;
    }
    for (; column < indent; ++column) put(' ');
    if (!line_empty) {
      put(' ');
      ++column;
    }
    put(word);
    column += word.size();
    line_empty = false;
  }
  put('\n');
}

void output::flush() {
  if (n_ != 0 && fwrite(buf_, 1, n_, stream_) != n_) failed_ = true;
  n_ = 0;
  if (fflush(stream_) != 0) failed_ = true;
}

output& out() {
  static output o;
  return o;
}

namespace {
const char* command_name = nullptr;
}

void set_command(const char* name) { command_name = name; }

void fail(const char* fmt, ...) {
  out().flush();
  if (command_name != nullptr)
    fprintf(stderr, "numtext %s: ", command_name);
  else
    fputs("numtext: ", stderr);
  va_list ap;
  va_start(ap, fmt);
  vfprintf(stderr, fmt, ap);
  va_end(ap);
  fputc('\n', stderr);
  exit(2);
}

std::string clipped(std::string_view s) {
  if (s.size() <= max_quoted) return std::string(s);
  return std::string(s.substr(0, max_quoted)) + "...";
}

namespace {

// The value as a C string literal, cut after max_quoted bytes of the text.
std::string quoted_value(std::string_view text) {
  if (text.size() <= max_quoted) return escaped(text.data(), text.size());
  return escaped(text.data(), max_quoted) + "...";
}

}  // namespace

void fail_value(const origin& o, std::string_view text, const char* why) {
  std::string shown = quoted_value(text);
  if (o.from_stdin)
    fail("line %llu: %s: %s", static_cast<unsigned long long>(o.line), shown.c_str(), why);
  fail("%s: %s", shown.c_str(), why);
}

void reject_value(invalid_policy p, const origin& o, std::string_view text, const char* why) {
  if (p == invalid_policy::error) fail_value(o, text, why);
  if (p == invalid_policy::ignore) return;
  // standard output first, so that a terminal shows the warning after the lines before it
  out().flush();
  std::string shown = quoted_value(text);
  fprintf(stderr, "numtext %s: %s %llu: %s: %s (skipped)\n", command_name != nullptr ? command_name : "",
          o.from_stdin ? "line" : "argument", static_cast<unsigned long long>(o.line), shown.c_str(), why);
}

line_reader::~line_reader() { free(buf_); }

bool line_reader::next(std::string_view* line) {
  ssize_t n = getline(&buf_, &cap_, stdin);
  if (n < 0) return false;
  ++number_;
  size_t len = static_cast<size_t>(n);
  if (len > 0 && buf_[len - 1] == '\n') --len;
  if (len > 0 && buf_[len - 1] == '\r') --len;
  buf_[len] = '\0';
  *line = std::string_view(buf_, len);
  return true;
}

int finish(int status) {
  out().flush();
  if (out().failed() || ferror(stdout) || fclose(stdout) != 0) {
    fputs("numtext: error writing standard output\n", stderr);
    return 2;
  }
  return status;
}

}  // namespace cli
