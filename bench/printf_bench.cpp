// SPDX-License-Identifier: MIT
// Formatted print: c99_snprintf beside glibc's snprintf and the printf-compatible peers
// stb_sprintf and fmt::sprintf, on formats that real programs use, with random
// arguments (the same for every candidate). glibc's text is the oracle: c99_snprintf
// must print it for every input before anything is timed; a peer that prints other
// bytes for some input is still timed, under the name "<peer>_differs".
#include <fmt/printf.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <tuple>
#include <vector>

#define STB_SPRINTF_IMPLEMENTATION
#define STB_SPRINTF_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_sprintf.h>
#pragma GCC diagnostic pop

#include "bench_common.h"
#include "numtext.h"

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

namespace {

// Each candidate prints into a buffer of this size, both in the check and in the timed loop. A
// longer text is cut to 159 bytes and a NUL, and only those bytes are compared.
constexpr size_t buffer_size = 160;

struct glibc_print {
  template <class... A>
  int operator()(char* b, size_t n, const char* f, A... a) const {
    return snprintf(b, n, f, a...);
  }
};
struct numtext_print {
  template <class... A>
  int operator()(char* b, size_t n, const char* f, A... a) const {
    return c99_snprintf(b, n, f, a...);
  }
};
struct stb_print {
  template <class... A>
  int operator()(char* b, size_t n, const char* f, A... a) const {
    return stbsp_snprintf(b, int(n), f, a...);
  }
};
// fmt::sprintf returns a std::string; its bytes are copied to the buffer as a
// snprintf would leave them.
struct fmt_print {
  template <class... A>
  int operator()(char* b, size_t n, const char* f, A... a) const {
    std::string s = fmt::sprintf(f, a...);
    // Cuts as snprintf does: with n = 160, a text of 200 bytes keeps 159 and leaves room for the
    // NUL. n must be at least 1, since n - 1 would wrap at 0.
    size_t k = s.size() < n ? s.size() : n - 1;
    memcpy(b, s.data(), k);
    b[k] = '\0';
    return int(s.size());
  }
};

// Prints one tuple of arguments and returns the text as a string. A negative return becomes a
// marker text, so a candidate that fails matches only an oracle that fails too.
template <class P, class... A>
std::string text_of(P print, const char* format, const std::tuple<A...>& args) {
  char buf[buffer_size];
  int n = std::apply([&](A... a) { return print(buf, sizeof buf, format, a...); }, args);
  // n is the length of the whole text, so it is clamped to the bytes that buf really holds.
  return n < 0 ? "<error>" : std::string(buf, size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1);
}

// Checks every input against want, then registers the timed loop. With exact set, each difference
// goes to bench::mismatch; otherwise differences are counted and show in the row's name and on
// stderr.
template <class P, class... A>
void row(const std::string& set, const char* name, P print, const char* format,
         const std::vector<std::tuple<A...>>& inputs, const std::vector<std::string>& want, bool exact) {
  size_t differ = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    std::string got = text_of(print, format, inputs[i]);
    if (got == want[i]) continue;
    ++differ;
    if (exact) bench::mismatch("printf/" + set + "/" + name, "\"" + std::string(format) + "\"", got, want[i]);
  }
  std::string candidate = name;
  if (!exact && differ) {
    candidate += "_differs";
    fprintf(stderr, "printf/%s/%s: %zu of %zu texts differ from glibc's\n", set.c_str(), name, differ, inputs.size());
  }
  // The benchmark runs after register_printf has returned, so the closure holds its own copy of
  // inputs. format is copied as a pointer only and must point to text that lives on, as the string
  // literals do.
  bench::add("printf/" + set + "/" + candidate, inputs.size(), [print, format, inputs] {
    char buf[buffer_size];
    // Lets the address of buf escape, so that ClobberMemory below makes the compiler keep the
    // stores of each text.
    benchmark::DoNotOptimize(buf);
    for (const auto& t : inputs) {
      int n = std::apply([&](A... a) { return print(buf, sizeof buf, format, a...); }, t);
      benchmark::DoNotOptimize(n);
      benchmark::ClobberMemory();
    }
  });
}

template <class... A>
void printf_rows(const std::string& set, const char* format, const std::vector<std::tuple<A...>>& inputs) {
  // The oracle's texts come first, since all four rows are compared with them.
  std::vector<std::string> want;
  for (const auto& t : inputs) want.push_back(text_of(glibc_print{}, format, t));
  row(set, "libc", glibc_print{}, format, inputs, want, true);
  row(set, "numtext", numtext_print{}, format, inputs, want, true);
  row(set, "stb", stb_print{}, format, inputs, want, false);
  row(set, "fmt", fmt_print{}, format, inputs, want, false);
}

// ---- random arguments ----

int random_int(std::mt19937_64& g) {
  // Picks the size first, so that short numbers are common too: digits = 2 gives a value below
  // 1000. Ten-digit values may exceed an int and wrap modulo 2^32 in the cast, as 9999999999
  // becomes 1410065407.
  int digits = int(g() % 10);
  int64_t v = int64_t(g() % uint64_t(pow(10, digits + 1)));
  return int((g() & 1) ? -v : v);
}

double random_finite(std::mt19937_64& g) {
  for (;;) {
    uint64_t b = g();
    double d;
    memcpy(&d, &b, 8);
    if (isfinite(d)) return d;
  }
}

// 1e-3 to 1e12, every binary exponent equally likely (the "%.3f" set of the float rows)
double fixed_range(std::mt19937_64& g) {
  // e runs from -10 to 40 and m from 1 to 2, so magnitudes lie between 2^-10, about 0.00098, and
  // 2^41, about 2.2e12.
  int e = int(g() % 51) - 10;
  double m = 1.0 + double(g() >> 11) * 0x1p-53;
  return ((g() & 1) ? -1 : 1) * ldexp(m, e);
}

// a price: 1 to 7 significant digits with two decimals
double price(std::mt19937_64& g) {
  uint64_t cents = g() % uint64_t(pow(10, 1 + int(g() % 7)));
  return double(cents) / 100.0;
}

long double random_long_double(std::mt19937_64& g) {
  // Setting the top bit makes the integer a full 64-bit significand, which scales to the range
  // from 1 to 2 without rounding in the x87 format.
  long double m = (long double)(g() | (1ull << 63)) * 0x1p-63L;
  // From -1100 to 1000; the lowest exponents lie below 2^-1074, the smallest positive double, so
  // those values need a long double.
  int e = int(g() % 2101) - 1100;
  return ((g() & 1) ? -1 : 1) * ldexpl(m, e);
}

const char* const words[] = {"id", "name", "user", "status", "timeout", "a", "widget", "x-forwarded-for",
                             "count", "GET", "POST", "/index.html", "/api/v1/items", "ok"};
const char* word(std::mt19937_64& g) { return words[g() % (sizeof words / sizeof words[0])]; }

template <class Make>
auto inputs(uint64_t salt, Make make) {
  auto g = bench::rng(salt);
  std::vector<decltype(make(g))> v;
  for (size_t i = 0; i < bench::batch; ++i) v.push_back(make(g));
  return v;
}

}  // namespace

namespace bench {

void register_printf() {
  printf_rows("d", "%d", inputs(1, [](auto& g) { return std::make_tuple(random_int(g)); }));
  printf_rows("s=d", "%s=%d", inputs(2, [](auto& g) { return std::make_tuple(word(g), random_int(g)); }));
  printf_rows("lld_llu", "%lld %llu", inputs(3, [](auto& g) {
    // The shift of 0 to 63 bits spreads the unsigned values over all lengths, from 1 digit to 20.
    return std::make_tuple((long long)g(), (unsigned long long)(g() >> (g() % 64)));
  }));
  printf_rows("08x", "%08x", inputs(4, [](auto& g) { return std::make_tuple(unsigned(g() >> (g() % 33))); }));
  printf_rows(".3f", "%.3f", inputs(5, [](auto& g) { return std::make_tuple(fixed_range(g)); }));
  printf_rows(".2f", "%.2f", inputs(6, [](auto& g) { return std::make_tuple(price(g)); }));
  printf_rows("g", "%g", inputs(7, [](auto& g) { return std::make_tuple(random_finite(g)); }));
  printf_rows(".17g", "%.17g", inputs(8, [](auto& g) { return std::make_tuple(random_finite(g)); }));
  printf_rows("e", "%e", inputs(9, [](auto& g) { return std::make_tuple(random_finite(g)); }));
  printf_rows("table_row", "%-10s|%5d|%10.4f|%#x", inputs(10, [](auto& g) {
    // The integer runs from -50000 to 49999, so short ones are padded to 5 places while -50000
    // takes 6.
    return std::make_tuple(word(g), int(g() % 100000) - 50000, price(g), unsigned(g()));
  }));
  printf_rows("log_line", "%s %5d %-8s %.6f %x\n", inputs(11, [](auto& g) {
    return std::make_tuple(word(g), int(g() % 600), word(g), double(g() % 1000000) * 1e-6, unsigned(g()));
  }));
  printf_rows("json", "{\"id\":%d,\"price\":%.2f,\"name\":\"%s\"}",
              inputs(12, [](auto& g) { return std::make_tuple(int(g() % 1000000), price(g), word(g)); }));
  printf_rows("Lg", "%Lg", inputs(13, [](auto& g) { return std::make_tuple(random_long_double(g)); }));
}

}  // namespace bench
