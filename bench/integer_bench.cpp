// SPDX-License-Identifier: MIT
// Integers to and from decimal, octal and hexadecimal text, beside glibc (snprintf,
// strtoull, strtol, strtoll), libstdc++ (std::to_chars, std::from_chars), fmt and abseil.
// The oracle is snprintf for the texts and the generated value for the parsers.
#include <absl/strings/numbers.h>
#include <fmt/compile.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <limits>
#include <type_traits>

#include "bench_common.h"
#include "floor/call_floor.h"
#include "numtext.h"
#include "numtext.hpp"

namespace {

using bench::texts;

// The input sets as users meet them: uniform random bit patterns of 32 and 64 bits, read
// as unsigned and as signed values, small values (0 to 999 and 0 to 9999), and 64-bit
// values of each digit count 1 to 20.
enum class kind { u32, u64, i32, i64 };

struct input_set {
  std::string name;
  std::vector<uint64_t> values;  // bit patterns; the signed sets' are read as int32_t/int64_t
  kind type;
};

std::vector<uint64_t> of_digits(int digits) {
  auto gen = bench::rng(uint64_t(digits));
  uint64_t lo = 1;
  for (int i = 1; i < digits; ++i) lo *= 10;
  uint64_t span = digits == 20 ? UINT64_MAX - lo : lo * 9;
  std::vector<uint64_t> v(bench::batch);
  for (auto& x : v) x = digits == 1 ? gen() % 10 : lo + gen() % span;
  return v;
}

std::vector<input_set> input_sets(bool with_digit_counts) {
  std::vector<input_set> sets(3);
  auto gen = bench::rng(100);
  sets[0] = {"u32_random", {}, kind::u32};
  sets[1] = {"u64_random", {}, kind::u64};
  sets[2] = {"small", {}, kind::u32};
  for (size_t i = 0; i < bench::batch; ++i) {
    sets[0].values.push_back(uint32_t(gen()));
    sets[1].values.push_back(gen());
    sets[2].values.push_back(gen() % 1000);
  }
  // drawn after the first three, which keep the values of earlier runs
  input_set i32{"i32_random", {}, kind::i32}, i64{"i64_random", {}, kind::i64}, small4{"small4", {}, kind::u32};
  auto gen2 = bench::rng(101);
  for (size_t i = 0; i < bench::batch; ++i) {
    i32.values.push_back(uint32_t(gen2()));
    i64.values.push_back(gen2());
    small4.values.push_back(gen2() % 10000);
  }
  sets.push_back(i32);
  sets.push_back(i64);
  sets.push_back(small4);
  if (with_digit_counts)
    for (int d = 1; d <= 20; ++d)
      sets.push_back({"digits_" + std::string(d < 10 ? "0" : "") + std::to_string(d), of_digits(d), kind::u64});
  return sets;
}

std::vector<std::string> printed(const std::vector<uint64_t>& v, const char* format) {
  std::vector<std::string> t;
  for (uint64_t x : v) {
    char b[32];
    snprintf(b, sizeof b, format, (unsigned long long)x);
    t.push_back(b);
  }
  return t;
}

// snprintf's decimal text of each value of type T.
template <class T>
std::vector<std::string> printed_decimal(const std::vector<T>& v) {
  std::vector<std::string> t;
  for (T x : v) {
    char b[32];
    if (std::is_signed_v<T>)
      snprintf(b, sizeof b, "%lld", (long long)x);
    else
      snprintf(b, sizeof b, "%llu", (unsigned long long)x);
    t.push_back(b);
  }
  return t;
}

// The library's decimal formatter of each type under its three names.
template <class T>
struct decimal_names;
template <>
struct decimal_names<uint32_t> {
  static constexpr auto dispatched = __NCV_uint_to_string, generic = __NCV_uint_to_string_generic,
                        sse4 = __NCV_uint_to_string_sse4;
};
template <>
struct decimal_names<int32_t> {
  static constexpr auto dispatched = __NCV_int_to_string, generic = __NCV_int_to_string_generic,
                        sse4 = __NCV_int_to_string_sse4;
};
template <>
struct decimal_names<uint64_t> {
  static constexpr auto dispatched = __NCV_uint64_to_string, generic = __NCV_uint64_to_string_generic,
                        sse4 = __NCV_uint64_to_string_sse4;
};
template <>
struct decimal_names<int64_t> {
  static constexpr auto dispatched = __NCV_int64_to_string, generic = __NCV_int64_to_string_generic,
                        sse4 = __NCV_int64_to_string_sse4;
};

// numtext.hpp's to_chars and the copy-discipline name it wraps, side by side.
template <class T>
int32_t copy_discipline_decimal(char* b, size_t c, T x) {
  if constexpr (std::is_same_v<T, uint32_t>) return __NCV_u_to_str(b, c, x);
  else if constexpr (std::is_same_v<T, int32_t>) return __NCV_i_to_str(b, c, x);
  else if constexpr (std::is_same_v<T, uint64_t>) return __NCV_ull_to_str(b, c, x);
  else return __NCV_ll_to_str(b, c, x);
}

template <class T>
void cxx_rows(const std::string& n, const std::vector<T>& values, const std::vector<std::string>& want) {
  bench::format_case(n + "numtext_str", values, want, [](char* b, size_t c, T x) { return copy_discipline_decimal(b, c, x); });
  bench::format_case(n + "numtext_cpp", values, want,
                     [](char* b, size_t c, T x) { return numtext::to_chars(b, b + c, x).ptr - b; });
}

// The call floor rows belong to the sets of one to four digits.
bool has_call_floor(const input_set& s) {
  return s.name == "digits_01" || s.name == "digits_02" || s.name == "digits_03" || s.name == "digits_04";
}

template <class T>
std::vector<T> narrowed(const std::vector<uint64_t>& v) {
  return std::vector<T>(v.begin(), v.end());
}

std::string show_int(uint64_t v) { return std::to_string(v); }

template <class T, class F>
void parse(const std::string& name, std::shared_ptr<const texts> in, const std::vector<T>& want, F f) {
  bench::parse_case<T>(name, in, want, f, bench::equal<T>, show_int);
}

// Decimal formatting: the dispatched name, both procedures, and the peers.
template <class T>
void decimal_format(const input_set& s) {
  auto values = narrowed<T>(s.values);
  auto want = printed_decimal(values);
  const std::string n = "int_format/" + s.name + "/";
  using names = decimal_names<T>;
  bench::format_case(n + "numtext", values, want, [](char* b, size_t c, T x) { return names::dispatched(b, c, x); });
  bench::format_case(n + "numtext_generic", values, want,
                     [](char* b, size_t c, T x) { return names::generic(b, c, x); });
  cxx_rows(n, values, want);
  if (bench::have_sse4())
    bench::format_case(n + "numtext_sse4", values, want, [](char* b, size_t c, T x) { return names::sse4(b, c, x); });
  bench::format_case(n + "libc", values, want, [](char* b, size_t c, T x) {
    if constexpr (sizeof(T) == 8)
      return std::is_signed_v<T> ? snprintf(b, c, "%lld", (long long)x) : snprintf(b, c, "%llu", (unsigned long long)x);
    else
      return std::is_signed_v<T> ? snprintf(b, c, "%d", int(x)) : snprintf(b, c, "%u", unsigned(x));
  });
  bench::format_case(n + "to_chars", values, want,
                     [](char* b, size_t c, T x) { return std::to_chars(b, b + c, x).ptr - b; });
  // fmt's integer formatting written straight into the caller's buffer (format_int
  // formats into a buffer of its own, which would then need a copy)
  bench::format_case(n + "fmt", values, want,
                     [](char* b, size_t, T x) { return fmt::format_to(b, FMT_COMPILE("{}"), x) - b; });
  bench::format_case(n + "absl", values, want,
                     [](char* b, size_t, T x) { return absl::numbers_internal::FastIntToBuffer(x, b) - b; });
  // Its text is the value's units digit alone; the check holds it to that.
  if (has_call_floor(s))
    bench::format_case(
        n + "call_floor", values, want, [](char* b, size_t c, T x) { return bench_floor_to_string(b, c, uint64_t(x)); },
        [](const std::string& got, const std::string& text, T) { return got == text.substr(text.size() - 1); });
}

// The parse side's call floor: the value of the first digit alone, which the check
// holds it to.
void parse_call_floor(const input_set& s) {
  auto want = s.values;
  auto in = bench::make_texts(printed(s.values, "%llu"));
  bench::parse_case<uint64_t>(
      "int_parse/" + s.name + "/call_floor", in, want,
      [](const texts::item& t) -> uint64_t { return bench_floor_str_to(t.p, t.n, nullptr); },
      [](uint64_t got, uint64_t value) {
        while (value >= 10) value /= 10;
        return got == value;
      },
      show_int);
}

// Decimal parsing of the same values' texts: the counted and the zero-terminated names
// (dispatched, portable, SSE4.2) beside strtoull (and strtol and strtoll where every
// value fits in them), std::from_chars and absl::SimpleAtoi.
template <class T>
void decimal_parse(const input_set& s) {
  auto want = narrowed<T>(s.values);
  auto in = bench::make_texts(printed(s.values, "%llu"));
  const std::string n = "int_parse/" + s.name + "/";
  constexpr bool w = sizeof(T) == 8;
  parse<T>(n + "numtext", in, want, [](const texts::item& t) -> T {
    return w ? __NCV_str_to_ull(t.p, t.n, nullptr) : __NCV_str_to_u(t.p, t.n, nullptr);
  });
  parse<T>(n + "numtext_generic", in, want, [](const texts::item& t) -> T {
    return w ? __NCV_str_to_ull_generic(t.p, t.n, nullptr) : __NCV_str_to_u_generic(t.p, t.n, nullptr);
  });
  // numtext.hpp's from_chars over the counted name above, which it calls with an end
  // pointer (the row numtext_end)
  parse<T>(n + "numtext_end", in, want, [](const texts::item& t) -> T {
    char* e;
    T v = w ? __NCV_str_to_ull(t.p, t.n, &e) : __NCV_str_to_u(t.p, t.n, &e);
    benchmark::DoNotOptimize(e);
    return v;
  });
  parse<T>(n + "numtext_cpp", in, want, [](const texts::item& t) -> T {
    T v = 0;
    numtext::from_chars(t.p, t.p + t.n, v);
    return v;
  });
  if (bench::have_sse4())
    parse<T>(n + "numtext_sse4", in, want, [](const texts::item& t) -> T {
      return w ? __NCV_str_to_ull_sse4(t.p, t.n, nullptr) : __NCV_str_to_u_sse4(t.p, t.n, nullptr);
    });
  // the zero-terminated names on the same texts, which are terminated
  parse<T>(n + "numtext_string", in, want, [](const texts::item& t) -> T {
    return w ? __NCV_string_to_uint64(t.p, nullptr) : __NCV_string_to_uint(t.p, nullptr);
  });
  parse<T>(n + "numtext_string_generic", in, want, [](const texts::item& t) -> T {
    return w ? __NCV_string_to_uint64_generic(t.p, nullptr) : __NCV_string_to_uint_generic(t.p, nullptr);
  });
  if (bench::have_sse4())
    parse<T>(n + "numtext_string_sse4", in, want, [](const texts::item& t) -> T {
      return w ? __NCV_string_to_uint64_sse4(t.p, nullptr) : __NCV_string_to_uint_sse4(t.p, nullptr);
    });
  parse<T>(n + "libc", in, want, [](const texts::item& t) -> T { return T(strtoull(t.p, nullptr, 10)); });
  bool fits_long = true;
  for (uint64_t v : s.values) fits_long = fits_long && v <= uint64_t(std::numeric_limits<long>::max());
  if (fits_long) {
    parse<T>(n + "libc_strtol", in, want, [](const texts::item& t) -> T { return T(strtol(t.p, nullptr, 10)); });
    parse<T>(n + "libc_strtoll", in, want, [](const texts::item& t) -> T { return T(strtoll(t.p, nullptr, 10)); });
  }
  parse<T>(n + "from_chars", in, want, [](const texts::item& t) -> T {
    T v = 0;
    std::from_chars(t.p, t.p + t.n, v);
    return v;
  });
  parse<T>(n + "absl", in, want, [](const texts::item& t) -> T {
    T v = 0;
    (void)absl::SimpleAtoi(absl::string_view(t.p, t.n), &v);
    return v;
  });
}

// Octal and hexadecimal, both ways, beside snprintf/strtoull and to_chars/from_chars of
// the same base.
template <class T, int base>
void radix(const input_set& s) {
  constexpr bool w = sizeof(T) == 8, hex = base == 16;
  const char* format = hex ? "%llx" : "%llo";
  auto values = narrowed<T>(s.values);
  auto want = printed(s.values, format);
  const std::string f = std::string(hex ? "hex" : "oct") + "_format/" + s.name + "/";
  bench::format_case(f + "numtext", values, want, [](char* b, size_t c, T x) {
    if (hex) return w ? __NCV_uint64_to_hex_string(b, c, x) : __NCV_uint_to_hex_string(b, c, uint32_t(x));
    return w ? __NCV_uint64_to_oct_string(b, c, x) : __NCV_uint_to_oct_string(b, c, uint32_t(x));
  });
  // numtext.hpp's to_chars and the copy-discipline name it wraps
  bench::format_case(f + "numtext_str", values, want, [](char* b, size_t c, T x) {
    if (hex) return w ? __NCV_ull_to_hex_str(b, c, x) : __NCV_u_to_hex_str(b, c, uint32_t(x));
    return w ? __NCV_ull_to_oct_str(b, c, x) : __NCV_u_to_oct_str(b, c, uint32_t(x));
  });
  bench::format_case(f + "numtext_cpp", values, want,
                     [](char* b, size_t c, T x) { return numtext::to_chars(b, b + c, x, base).ptr - b; });
  bench::format_case(f + "libc", values, want, [](char* b, size_t c, T x) {
    if (w) return snprintf(b, c, hex ? "%llx" : "%llo", (unsigned long long)x);
    return snprintf(b, c, hex ? "%x" : "%o", unsigned(x));
  });
  bench::format_case(f + "to_chars", values, want,
                     [](char* b, size_t c, T x) { return std::to_chars(b, b + c, x, base).ptr - b; });

  auto in = bench::make_texts(want);
  const std::string p = std::string(hex ? "hex" : "oct") + "_parse/" + s.name + "/";
  parse<T>(p + "numtext", in, values, [](const texts::item& t) -> T {
    if (hex) return w ? __NCV_hex_str_to_ull(t.p, t.n, nullptr) : __NCV_hex_str_to_u(t.p, t.n, nullptr);
    return w ? __NCV_oct_str_to_ull(t.p, t.n, nullptr) : __NCV_oct_str_to_u(t.p, t.n, nullptr);
  });
  parse<T>(p + "numtext_string", in, values, [](const texts::item& t) -> T {
    if (hex) return w ? __NCV_hex_string_to_uint64(t.p, nullptr) : __NCV_hex_string_to_uint(t.p, nullptr);
    return w ? __NCV_oct_string_to_uint64(t.p, nullptr) : __NCV_oct_string_to_uint(t.p, nullptr);
  });
  // numtext.hpp's from_chars, and the counted name it wraps called as it calls it
  parse<T>(p + "numtext_end", in, values, [](const texts::item& t) -> T {
    char* e;
    T v;
    if (hex) v = w ? __NCV_hex_str_to_ull(t.p, t.n, &e) : __NCV_hex_str_to_u(t.p, t.n, &e);
    else v = w ? __NCV_oct_str_to_ull(t.p, t.n, &e) : __NCV_oct_str_to_u(t.p, t.n, &e);
    benchmark::DoNotOptimize(e);
    return v;
  });
  parse<T>(p + "numtext_cpp", in, values, [](const texts::item& t) -> T {
    T v = 0;
    numtext::from_chars(t.p, t.p + t.n, v, base);
    return v;
  });
  parse<T>(p + "libc", in, values, [](const texts::item& t) -> T { return T(strtoull(t.p, nullptr, base)); });
  parse<T>(p + "from_chars", in, values, [](const texts::item& t) -> T {
    T v = 0;
    std::from_chars(t.p, t.p + t.n, v, base);
    return v;
  });
}

}  // namespace

namespace bench {

void register_integers() {
  // The parse rows take the unsigned sets: the signed ones are formatting rows only.
  for (const input_set& s : input_sets(true)) {
    switch (s.type) {
      case kind::u64:
        decimal_format<uint64_t>(s);
        decimal_parse<uint64_t>(s);
        break;
      case kind::u32:
        decimal_format<uint32_t>(s);
        decimal_parse<uint32_t>(s);
        break;
      case kind::i64:
        decimal_format<int64_t>(s);
        break;
      case kind::i32:
        decimal_format<int32_t>(s);
        break;
    }
    if (has_call_floor(s)) parse_call_floor(s);
  }
  for (const input_set& s : input_sets(false)) {
    if (s.name != "u32_random" && s.name != "u64_random") continue;
    if (s.type == kind::u64) {
      radix<uint64_t, 8>(s);
      radix<uint64_t, 16>(s);
    } else {
      radix<uint32_t, 8>(s);
      radix<uint32_t, 16>(s);
    }
  }
}

}  // namespace bench
