// SPDX-License-Identifier: MIT
// The lists: a whole column of 1,048,576 values per timed iteration, one call of the
// list name beside loops of the peers (and of the library's single-value name) over
// the same buffer. Parsing reads one newline-separated text; formatting writes one
// newline-separated text into one buffer. Rows are "list_parse/<inputs>/<candidate>"
// and "list_format/<inputs>/<candidate>" with bytes per second (the text's bytes) and
// items per second (values) both set: every candidate of a set handles the same bytes,
// so the ratio of two rows' MB/s is that of their values per second.
//
// Every candidate's whole output is checked before anything is timed: parsed values
// bit for bit against strtod, strtof or strtoll; texts byte for byte against the
// single-value names (dragonbox's texts, of another layout, by reading them back).
#include <errno.h>
#include <fast_float/fast_float.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "bench_common.h"
#include "numtext.h"
#if defined(NUMTEXT_BENCH_DRAGONBOX)
#include <dragonbox/dragonbox_to_chars.h>
#endif

namespace bench {
namespace {

constexpr size_t column = size_t(1) << 20;

template <class Body>
void add_column(const std::string& name, size_t bytes, Body body) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    for (auto _ : state) body();
    state.SetItemsProcessed(int64_t(state.iterations() * column));
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
  });
}

// ---- Parsing ----

template <class T>
struct parse_set {
  std::string text;  // the values' texts, each followed by '\n'
  std::vector<T> want;
};

template <class T>
bool same_value(T a, T b) {
  return memcmp(&a, &b, sizeof(T)) == 0;
}

// A candidate reads the whole text into out (column values) and returns the count.
template <class T, class Read>
void parse_candidate(const std::string& name, std::shared_ptr<const parse_set<T>> set, Read read) {
  std::vector<T> out(column);
  size_t n = read(set->text, out.data());
  if (n != column) {
    mismatch(name, "the column", std::to_string(n) + " values", std::to_string(column));
  } else {
    for (size_t i = 0; i < column; ++i)
      if (!same_value(out[i], set->want[i])) {
        mismatch(name, "value " + std::to_string(i), std::to_string(double(out[i])), std::to_string(double(set->want[i])));
        break;
      }
  }
  auto sink = std::make_shared<std::vector<T>>(column);
  add_column(name, set->text.size(), [set, sink, read] {
    size_t k = read(set->text, sink->data());
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(sink->data());
    benchmark::ClobberMemory();
  });
}

template <class Make>
std::shared_ptr<const parse_set<double>> double_texts(uint64_t salt, const char* format, Make make) {
  auto s = std::make_shared<parse_set<double>>();
  auto r = rng(salt);
  char b[64];
  for (size_t i = 0; i < column; ++i) {
    snprintf(b, sizeof b, format, make(r));
    s->text += b;
    s->text += '\n';
    s->want.push_back(strtod(b, nullptr));
  }
  return s;
}

std::shared_ptr<const parse_set<int64_t>> int_texts(uint64_t salt, bool small) {
  auto s = std::make_shared<parse_set<int64_t>>();
  auto r = rng(salt);
  for (size_t i = 0; i < column; ++i) {
    int64_t v = small ? int64_t(r() % 10000) : int64_t(r());
    s->text += std::to_string(v);
    s->text += '\n';
    s->want.push_back(v);
  }
  return s;
}

void double_parsers(const std::string& inputs, std::shared_ptr<const parse_set<double>> set) {
  const std::string n = "list_parse/" + inputs + "/";
  parse_candidate<double>(n + "numtext", set, [](const std::string& t, double* out) {
    return __NCV_strntod_list(t.data(), t.size(), 0, out, column, nullptr);
  });
  parse_candidate<double>(n + "numtext_loop", set, [](const std::string& t, double* out) {
    const char* p = t.data();
    const char* end = p + t.size();
    size_t k = 0;
    while (p != end && k != column) {
      char* e;
      out[k++] = __NCV_strntod(p, size_t(end - p), &e);
      p = e + 1;  // the newline
    }
    return k;
  });
  parse_candidate<double>(n + "fast_float", set, [](const std::string& t, double* out) {
    const char* p = t.data();
    const char* end = p + t.size();
    size_t k = 0;
    while (p != end && k != column) {
      auto r = fast_float::from_chars(p, end, out[k++]);
      p = r.ptr + 1;
    }
    return k;
  });
  parse_candidate<double>(n + "from_chars", set, [](const std::string& t, double* out) {
    const char* p = t.data();
    const char* end = p + t.size();
    size_t k = 0;
    while (p != end && k != column) {
      auto r = std::from_chars(p, end, out[k++]);
      p = r.ptr + 1;
    }
    return k;
  });
}

void int_parsers(const std::string& inputs, std::shared_ptr<const parse_set<int64_t>> set) {
  const std::string n = "list_parse/" + inputs + "/";
  parse_candidate<int64_t>(n + "numtext", set, [](const std::string& t, int64_t* out) {
    return __NCV_strn_to_ll_list(t.data(), t.size(), 0, out, column, nullptr);
  });
  parse_candidate<int64_t>(n + "numtext_loop", set, [](const std::string& t, int64_t* out) {
    const char* p = t.data();
    const char* end = p + t.size();
    size_t k = 0;
    while (p != end && k != column) {
      char* e;
      out[k++] = __NCV_str_to_ll(p, size_t(end - p), &e);
      p = e + 1;
    }
    return k;
  });
  parse_candidate<int64_t>(n + "from_chars", set, [](const std::string& t, int64_t* out) {
    const char* p = t.data();
    const char* end = p + t.size();
    size_t k = 0;
    while (p != end && k != column) {
      auto r = std::from_chars(p, end, out[k++]);
      p = r.ptr + 1;
    }
    return k;
  });
}

// ---- Formatting ----

template <class T>
struct format_set {
  std::vector<T> values;
  std::string want;  // the single-value name's texts, each followed by '\n'
};

// A candidate writes the whole column into buf (cap bytes) and returns the length.
template <class T, class Write, class Check>
void format_candidate(const std::string& name, std::shared_ptr<const format_set<T>> set, Write write, Check check) {
  const size_t cap = set->want.size() * 2 + 64;
  std::vector<char> out(cap);
  size_t n = write(set->values.data(), out.data(), cap);
  if (!check(std::string(out.data(), n < cap ? n : cap), *set)) mismatch(name, "the column", "other bytes", "the single-value names' texts");
  auto sink = std::make_shared<std::vector<char>>(cap);
  add_column(name, set->want.size(), [set, sink, write, cap] {
    size_t k = write(set->values.data(), sink->data(), cap);
    benchmark::DoNotOptimize(k);
    benchmark::DoNotOptimize(sink->data());
    benchmark::ClobberMemory();
  });
}

template <class T>
bool same_text(const std::string& got, const format_set<T>& set) {
  return got == set.want;
}

// The library's list ends without a separator after the last value; the loops write
// one after every value, as a file of lines has.
template <class T>
bool same_text_but_last_newline(const std::string& got, const format_set<T>& set) {
  return got + "\n" == set.want;
}

// dragonbox's layout ("1.5E0") read back value by value.
bool reads_back(const std::string& got, const format_set<double>& set) {
  const char* p = got.data();
  const char* end = p + got.size();
  for (double v : set.values) {
    char* e;
    double x = strtod(p, &e);
    if (e == p || e == end || *e != '\n' || !same_value(x, v)) return false;
    p = e + 1;
  }
  return p == end;
}

template <class T, class Single>
std::shared_ptr<const format_set<T>> format_texts(std::vector<T> values, Single single) {
  auto s = std::make_shared<format_set<T>>();
  s->values = std::move(values);
  char b[64];
  for (T v : s->values) {
    s->want.append(b, size_t(single(b, sizeof b, v)));
    s->want += '\n';
  }
  return s;
}

void shortest_formatters(const std::string& inputs, std::vector<double> values) {
  const std::string n = "list_format/" + inputs + "/";
  auto set = format_texts(std::move(values), __NCV_double_to_string_s);
  format_candidate<double>(n + "numtext", set, [](const double* v, char* b, size_t cap) {
    return __NCV_double_list_to_string_s(b, cap, v, column, "\n");
  }, same_text_but_last_newline<double>);
  format_candidate<double>(n + "to_chars", set, [](const double* v, char* b, size_t cap) {
    char* p = b;
    char* end = b + cap;
    for (size_t i = 0; i < column; ++i) {
      p = std::to_chars(p, end, v[i]).ptr;
      *p++ = '\n';
    }
    return size_t(p - b);
  }, same_text<double>);
#if defined(NUMTEXT_BENCH_DRAGONBOX)
  format_candidate<double>(n + "dragonbox", set, [](const double* v, char* b, size_t) {
    char* p = b;
    for (size_t i = 0; i < column; ++i) {
      p = jkj::dragonbox::to_chars_n(v[i], p);
      *p++ = '\n';
    }
    return size_t(p - b);
  }, reads_back);
#endif
}

void int_formatters(const std::string& inputs, std::vector<int64_t> values) {
  const std::string n = "list_format/" + inputs + "/";
  auto set = format_texts(std::move(values), __NCV_int64_to_string);
  format_candidate<int64_t>(n + "numtext", set, [](const int64_t* v, char* b, size_t cap) {
    return __NCV_int64_list_to_string(b, cap, v, column, "\n");
  }, same_text_but_last_newline<int64_t>);
  format_candidate<int64_t>(n + "to_chars", set, [](const int64_t* v, char* b, size_t cap) {
    char* p = b;
    char* end = b + cap;
    for (size_t i = 0; i < column; ++i) {
      p = std::to_chars(p, end, v[i]).ptr;
      *p++ = '\n';
    }
    return size_t(p - b);
  }, same_text<int64_t>);
}

void general_formatters(const std::string& inputs, std::vector<double> values) {
  const std::string n = "list_format/" + inputs + "/";
  auto set = format_texts(std::move(values), [](char* b, size_t cap, double v) {
    return __NCV_double_to_string(b, cap, 17, v);
  });
  format_candidate<double>(n + "numtext", set, [](const double* v, char* b, size_t cap) {
    return __NCV_double_list_to_string(b, cap, 17, v, column, "\n");
  }, same_text_but_last_newline<double>);
  format_candidate<double>(n + "numtext_loop", set, [](const double* v, char* b, size_t cap) {
    char* p = b;
    for (size_t i = 0; i < column; ++i) {
      p += __NCV_double_to_string(p, cap - size_t(p - b), 17, v[i]);
      *p++ = '\n';
    }
    return size_t(p - b);
  }, same_text<double>);
}

double unit(std::mt19937_64& r) { return double(r() >> 11) * 0x1p-53; }
double coordinate(std::mt19937_64& r) { return (unit(r) - 0.5) * 360; }
double price(std::mt19937_64& r) { return double(r() % 10000000) / 100; }

std::vector<double> doubles(uint64_t salt, double (*make)(std::mt19937_64&)) {
  auto r = rng(salt);
  std::vector<double> v(column);
  for (double& x : v) x = make(r);
  return v;
}

std::vector<double> finite_bit_patterns(uint64_t salt) {
  auto r = rng(salt);
  std::vector<double> v;
  while (v.size() < column) {
    double x = __builtin_bit_cast(double, uint64_t(r()));
    if (std::isfinite(x)) v.push_back(x);
  }
  return v;
}

std::vector<int64_t> int64s(uint64_t salt, bool small) {
  auto r = rng(salt);
  std::vector<int64_t> v(column);
  for (int64_t& x : v) x = small ? int64_t(r() % 10000) : int64_t(r());
  return v;
}

}  // namespace

void register_lists() {
  double_parsers("%.17g_unit", double_texts(40, "%.17g", unit));
  double_parsers("%.15g_coordinates", double_texts(41, "%.15g", coordinate));
  double_parsers("%.2f_prices", double_texts(42, "%.2f", price));
  int_parsers("int64_uniform", int_texts(43, false));
  int_parsers("int64_small4", int_texts(44, true));
  shortest_formatters("shortest_random", finite_bit_patterns(45));
  shortest_formatters("shortest_unit", doubles(46, unit));
  shortest_formatters("shortest_prices", doubles(47, price));
  int_formatters("int64_uniform", int64s(48, false));
  int_formatters("int64_small4", int64s(49, true));
  general_formatters("%.17g_unit", doubles(50, unit));
}

}  // namespace bench
