// SPDX-License-Identifier: MIT
#include "options.h"

#include <errno.h>
#include <fenv.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "io.h"

namespace cli {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "-5", "-.5", "-inf", "-Infinity", "-nan", "-nan(...)": a value, not an option.
bool reads_as_negative_number(const char* a) {
  if (a[0] != '-') return false;
  const char* r = a + 1;
  if (is_digit(r[0]) || (r[0] == '.' && is_digit(r[1]))) return true;
  return strcasecmp(r, "inf") == 0 || strcasecmp(r, "infinity") == 0 ||
         strncasecmp(r, "nan", 3) == 0;
}

}  // namespace

arg_scanner::arg_scanner(int argc, char** argv, std::span<const option_def> defs)
    : argc_(argc), argv_(argv), defs_(defs) {}

const option_def* arg_scanner::find_long(std::string_view name) const {
  for (const option_def& s : defs_)
    if (s.long_name != nullptr && name == s.long_name) return &s;
  return nullptr;
}

const option_def* arg_scanner::find_short(char c) const {
  for (const option_def& s : defs_)
    if (c != 0 && s.short_name == c) return &s;
  return nullptr;
}

arg_scanner::result arg_scanner::next(int* id, const char** val) {
  if (cluster_ != nullptr && *cluster_ != '\0') {
    current_ = std::string("-") + *cluster_;
    const char* shown = current_.c_str();
    const option_def* s = find_short(*cluster_++);
    if (s == nullptr) fail("unknown option '%s' (see --help)", shown);
    *id = s->id;
    *val = nullptr;
    if (s->takes_value) {
      if (*cluster_ != '\0')
        *val = cluster_;
      else if (i_ < argc_)
        *val = argv_[i_++];
      else
        fail("option '%s' needs a value", shown);
      cluster_ = nullptr;
    }
    return option;
  }
  cluster_ = nullptr;
  if (i_ >= argc_) return done;
  const char* a = argv_[i_++];
  current_ = a;
  if (options_done_ || a[0] != '-' || a[1] == '\0' || reads_as_negative_number(a)) {
    *val = a;
    return plain;
  }
  if (strcmp(a, "--") == 0) {
    options_done_ = true;
    return next(id, val);
  }
  if (a[1] != '-') {
    cluster_ = a + 1;
    return next(id, val);
  }
  const char* eq = strchr(a + 2, '=');
  std::string_view name(a + 2, eq != nullptr ? static_cast<size_t>(eq - a - 2) : strlen(a + 2));
  current_.assign(a, name.size() + 2);
  const option_def* s = find_long(name);
  if (s == nullptr) fail("unknown option '%s' (see --help)", clipped(current_).c_str());
  *id = s->id;
  *val = nullptr;
  if (s->takes_value) {
    if (eq != nullptr)
      *val = eq + 1;
    else if (i_ < argc_)
      *val = argv_[i_++];
    else
      fail("option '%s' needs a value", clipped(a).c_str());
  } else if (eq != nullptr) {
    fail("option '--%s' takes no value", s->long_name);
  }
  return option;
}

int64_t int_option(const char* opt, const char* s, int64_t lo, int64_t hi) {
  char* end;
  errno = 0;
  long long v = strtoll(s, &end, 10);
  if (end == s || *end != '\0' || !(is_digit(s[0]) || s[0] == '-' || s[0] == '+'))
    fail("%s '%s': not an integer", opt, clipped(s).c_str());
  if (errno == ERANGE || v < lo || v > hi)
    fail("%s '%s': out of range (%lld to %lld)", opt, clipped(s).c_str(), static_cast<long long>(lo),
         static_cast<long long>(hi));
  return v;
}

uint64_t uint_option(const char* opt, const char* s, uint64_t hi) {
  char* end;
  errno = 0;
  unsigned long long v = strtoull(s, &end, 10);
  if (end == s || *end != '\0' || !is_digit(s[0]))
    fail("%s '%s': not a count", opt, clipped(s).c_str());
  if (errno == ERANGE || v > hi)
    fail("%s '%s': out of range (0 to %llu)", opt, clipped(s).c_str(),
         static_cast<unsigned long long>(hi));
  return v;
}

std::vector<rounding> rounding_option(const char* opt, const char* s) {
  static const struct {
    const char* names[2];
    rounding r;
  } known[] = {
      {{"nearest", "tonearest"}, {FE_TONEAREST, "nearest"}},
      {{"up", "upward"}, {FE_UPWARD, "up"}},
      {{"down", "downward"}, {FE_DOWNWARD, "down"}},
      {{"zero", "towardzero"}, {FE_TOWARDZERO, "zero"}},
  };
  std::vector<rounding> list;
  if (strcmp(s, "all") == 0) {
    for (const auto& k : known) list.push_back(k.r);
    return list;
  }
  std::string_view rest(s);
  while (true) {
    size_t comma = rest.find(',');
    std::string_view word = rest.substr(0, comma);
    bool found = false;
    for (const auto& k : known)
      if (word == k.names[0] || word == k.names[1]) {
        list.push_back(k.r);
        found = true;
      }
    if (!found)
      fail("%s '%s': not a rounding direction (nearest, up, down, zero or all)", opt,
           clipped(s).c_str());
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return list;
}

bool common_option(choice& c, int id, const char* opt, const char* val) {
  switch (id) {
    case opt_type:
      if (!lookup_type(val, &c.t)) fail("%s '%s': not a type (see --help)", opt, clipped(val).c_str());
      c.type_given = true;
      return true;
    case opt_radix:
      c.radix = val;
      return true;
    case opt_style:
      c.style = val;
      return true;
    case opt_round:
      c.directions = rounding_option(opt, val);
      return true;
    case opt_entry:
      c.entry_name = val;
      return true;
    case opt_compare:
      c.compare = true;
      return true;
    case opt_invalid:
      if (strcmp(val, "error") == 0)
        c.invalid = invalid_policy::error;
      else if (strcmp(val, "warn") == 0)
        c.invalid = invalid_policy::warn;
      else if (strcmp(val, "ignore") == 0)
        c.invalid = invalid_policy::ignore;
      else
        fail("%s '%s': not a way to treat bad input (error, warn or ignore)", opt, clipped(val).c_str());
      return true;
    default:
      return false;
  }
}

void default_type_for_radix(choice& c) {
  if (c.type_given || c.radix == nullptr) return;
  c.t = strcmp(c.radix, "10") == 0 ? type::i64 : type::u64;
}

layout resolve_layout(const choice& c) {
  layout l = is_float(c.t) ? layout::g : layout::dec;
  if (c.radix != nullptr) {
    if (is_float(c.t))
      fail("--radix '%s': only the integer types have a radix", clipped(c.radix).c_str());
    if (!lookup_layout(c.radix, &l) || is_float_layout(l))
      fail("--radix '%s': not a radix (10, 8 or 16)", clipped(c.radix).c_str());
  }
  if (c.style != nullptr) {
    if (!is_float(c.t))
      fail("--style '%s': only the floating-point types have a style", clipped(c.style).c_str());
    if (!lookup_layout(c.style, &l) || !is_float_layout(l))
      fail("--style '%s': not a style (g, e, f or s)", clipped(c.style).c_str());
  }
  return l;
}

entry resolve_entry(const choice& c) {
  if (c.entry_name == nullptr) return entry::dispatched;
  for (entry e : {entry::dispatched, entry::generic, entry::sse4})
    if (strcmp(c.entry_name, name_of(e)) == 0) return e;
  fail("--entry '%s': not an entry (dispatched, generic or sse4)", clipped(c.entry_name).c_str());
}

}  // namespace cli
