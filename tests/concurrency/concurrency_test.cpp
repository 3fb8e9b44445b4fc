// SPDX-License-Identifier: MIT
// Every family called from sixteen threads at once, each thread in its own rounding
// direction and its own locale, every round starting with the processor feature word
// at zero so that the threads' first dispatched calls race to have it filled in.
//
// Each thread runs a fixed script of calls drawn from its own seed and writes a
// transcript: name, arguments, result, errno, end offset and the buffer bytes of every
// call. The main thread ran the same script in the same direction and locale before the
// threads started; every threaded run must give that transcript byte for byte. Within
// the script the floating-point formatters, c99_snprintf and the text parsers are also
// checked against glibc's snprintf and strtod family in the calling thread's direction.
#include <errno.h>
#include <fenv.h>
#include <locale.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "orvlc.h"
#include "support/names.h"
#include "support/random.h"

namespace {

constexpr int thread_count = 16;
const int directions[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
const char* const locale_names[] = {"C", "C.UTF-8"};
// Marks a transcript line where the library and glibc disagree.
const char* const differs = "DIFFERS FROM GLIBC";

// Whether the processor rounds SSE additions in the current direction and adds long
// doubles with 64-bit significands. An emulator may do neither (valgrind rounds SSE
// arithmetic to nearest and computes x87 values in double precision), while glibc's
// print and strtod, working in integers, still follow the direction; the comparisons
// with glibc are then left out, the transcripts still compared. Set before any thread
// starts, read only afterwards.
bool arithmetic_follows_environment() {
  volatile double one = 1.0, tiny = 0x1p-60;
  volatile long double ld_one = 1.0L, ld_tiny = 0x1p-63L;
  fesetround(FE_UPWARD);
  const bool sse = one + tiny > one;
  fesetround(FE_TONEAREST);
  return sse && ld_one + ld_tiny != ld_one;
}
bool compare_with_glibc = true;

template <class T>
using format_fn = int32_t (*)(char*, size_t, T);
template <class T>
using counted_fn = T (*)(const char*, size_t, char**);
template <class T>
using terminated_fn = T (*)(const char*, char**);
template <class F>
struct named {
  const char* name;
  F fn;
};

template <class T>
struct integer_names {
  std::vector<named<format_fn<T>>> formatters;
  std::vector<named<counted_fn<T>>> counted;
  std::vector<named<terminated_fn<T>>> terminated;
};

// Every integer name, grouped by width; the names that run the vector procedure only on
// a processor that has it.
struct name_table {
  integer_names<int32_t> i32;
  integer_names<uint32_t> u32;
  integer_names<int64_t> i64;
  integer_names<uint64_t> u64;

  template <class T>
  integer_names<T>& of() {
    if constexpr (std::is_same_v<T, int32_t>) return i32;
    else if constexpr (std::is_same_v<T, uint32_t>) return u32;
    else if constexpr (std::is_same_v<T, int64_t>) return i64;
    else return u64;
  }
  template <class T>
  void add(const char* n, format_fn<T> f) { of<T>().formatters.push_back({n, f}); }
  template <class T>
  void add(const char* n, counted_fn<T> f) { of<T>().counted.push_back({n, f}); }
  template <class T>
  void add(const char* n, terminated_fn<T> f) { of<T>().terminated.push_back({n, f}); }
};

#define NUMTEXT_RADIX_NAMES(X)                                                                      \
  X(__NCV_i_to_oct_str) X(__NCV_u_to_oct_str) X(__NCV_ll_to_oct_str) X(__NCV_ull_to_oct_str)        \
  X(__NCV_i_to_hex_str) X(__NCV_u_to_hex_str) X(__NCV_ll_to_hex_str) X(__NCV_ull_to_hex_str)        \
  X(__NCV_int_to_oct_string) X(__NCV_uint_to_oct_string) X(__NCV_int64_to_oct_string)               \
  X(__NCV_uint64_to_oct_string) X(__NCV_int_to_hex_string) X(__NCV_uint_to_hex_string)              \
  X(__NCV_int64_to_hex_string) X(__NCV_uint64_to_hex_string)                                        \
  X(__NCV_oct_str_to_i) X(__NCV_oct_str_to_u) X(__NCV_oct_str_to_ll) X(__NCV_oct_str_to_ull)        \
  X(__NCV_hex_str_to_i) X(__NCV_hex_str_to_u) X(__NCV_hex_str_to_ll) X(__NCV_hex_str_to_ull)        \
  X(__NCV_oct_string_to_int) X(__NCV_oct_string_to_uint) X(__NCV_oct_string_to_int64)               \
  X(__NCV_oct_string_to_uint64) X(__NCV_hex_string_to_int) X(__NCV_hex_string_to_uint)              \
  X(__NCV_hex_string_to_int64) X(__NCV_hex_string_to_uint64)

name_table all_integer_names() {
  name_table t;
  const bool sse4 = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("popcnt");
#define ADD_FIVE(base, T, form)          \
  t.add(#base, base);                    \
  t.add(#base ".A", base##_A);           \
  t.add(#base "_generic", base##_generic); \
  if (sse4) {                            \
    t.add(#base ".P", base##_P);         \
    t.add(#base "_sse4", base##_sse4);   \
  }
  NUMTEXT_TEST_FORMATTERS(ADD_FIVE)
  NUMTEXT_TEST_DECIMAL_PARSERS(ADD_FIVE)
#undef ADD_FIVE
#define ADD_ONE(name) t.add(#name, name);
  NUMTEXT_RADIX_NAMES(ADD_ONE)
#undef ADD_ONE
  return t;
}

// What one thread's script works on, drawn once from the thread's own seed.
struct script_inputs {
  std::vector<uint64_t> integers;
  std::vector<size_t> integer_capacities;
  std::vector<std::string> integer_texts;  // decimal, octal and hexadecimal, with blanks and signs
  std::vector<size_t> text_lengths;        // what the counted parsers get to read
  std::vector<double> doubles;
  std::vector<float> floats;
  std::vector<long double> long_doubles;
  std::vector<int> precisions;
  std::vector<size_t> float_capacities;
  std::vector<std::string> float_texts;
  std::vector<std::string> digit_runs;
  std::vector<int> run_exponents;
};

constexpr size_t float_buffer_size = 512;

std::string random_integer_text(test::rng& rng) {
  static const char* const blanks[] = {"", " ", "\t\n ", "\v\f\r"};
  static const char* const signs[] = {"", "", "-", "+"};
  static const char* const tails[] = {"", "", "x", " 12", "999999999999999999999"};
  static const char* const radix_formats[] = {"%llu", "%llo", "%llx"};
  char body[32];
  snprintf(body, sizeof body, radix_formats[rng.range(0, 2)], (unsigned long long)rng.bits_of_random_length());
  return std::string(blanks[rng.range(0, 3)]) + signs[rng.range(0, 3)] + body + tails[rng.range(0, 4)];
}

std::string random_float_text(test::rng& rng) {
  static const char* const specials[] = {"inf", "-Infinity", "nan", "1e400", "-1e-400", "4.9e-324"};
  static const char* const blanks[] = {"", " ", "\t\n"};
  if (rng.chance(10)) return specials[rng.range(0, 5)];
  double v;
  uint64_t bits = rng.bits();
  memcpy(&v, &bits, sizeof v);
  if (!isfinite(v)) v = 1.0;
  char body[40];
  snprintf(body, sizeof body, "%.*g", int(rng.range(1, 17)), v);
  return std::string(blanks[rng.range(0, 2)]) + body;
}

script_inputs draw_inputs(int thread) {
  test::rng rng(uint64_t(thread) + 1);
  script_inputs in;
  const size_t n = test::scaled(32);
  for (size_t i = 0; i < n; ++i) {
    in.integers.push_back(rng.chance(20) ? (rng.chance(50) ? 0x8000000000000000ull : 0x80000000ull)
                                         : rng.bits_of_random_length());
    in.integer_capacities.push_back(rng.range(0, 24));
    in.integer_texts.push_back(random_integer_text(rng));
    in.text_lengths.push_back(rng.range(0, in.integer_texts.back().size()));

    uint64_t bits = rng.bits();
    double d;
    memcpy(&d, &bits, sizeof d);
    in.doubles.push_back(d);
    uint32_t fbits = uint32_t(rng.bits());
    float f;
    memcpy(&f, &fbits, sizeof f);
    in.floats.push_back(f);
    in.long_doubles.push_back(
        ldexpl((long double)(rng.bits() | 1ull << 63), int(rng.range(0, 2400)) - 1200 - 63));
    in.precisions.push_back(int(rng.range(0, 24)));
    in.float_capacities.push_back(rng.chance(50) ? rng.range(0, 40) : float_buffer_size - 8);
    in.float_texts.push_back(random_float_text(rng));

    std::string digits;
    for (uint64_t k = rng.range(1, 25); k > 0; --k) digits += char('0' + rng.range(0, 9));
    in.digit_runs.push_back(digits);
    in.run_exponents.push_back(int(rng.range(0, 700)) - 360);
  }
  return in;
}

std::string bytes(const char* b, size_t n) { return "[" + std::string(b, n) + "]"; }

std::string hex_float(long double v) {
  char b[64];
  snprintf(b, sizeof b, "%La", v);
  return b;
}

template <class T>
void run_integers(const integer_names<T>& names, const script_inputs& in, std::string& out) {
  char buf[40];
  for (size_t i = 0; i < in.integers.size(); ++i) {
    const T v = T(in.integers[i]);
    const size_t cap = in.integer_capacities[i];
    for (const auto& f : names.formatters) {
      memset(buf, '~', sizeof buf);
      int32_t r = f.fn(buf, cap, v);
      out += std::string(f.name) + " " + std::to_string(v) + " cap " + std::to_string(cap) + " -> " +
             std::to_string(r) + bytes(buf, cap + 8) + "\n";
    }
  }
  for (size_t i = 0; i < in.integer_texts.size(); ++i) {
    const std::string& text = in.integer_texts[i];
    auto note = [&](const char* name, T r, const char* end) {
      out += std::string(name) + " \"" + text + "\" -> " + std::to_string(r) + " errno " + std::to_string(errno) +
             " end " + std::to_string(end - text.c_str()) + "\n";
    };
    char* end;
    for (const auto& p : names.counted) {
      errno = 0;
      T r = p.fn(text.c_str(), in.text_lengths[i], &end);
      note(p.name, r, end);
    }
    for (const auto& p : names.terminated) {
      errno = 0;
      T r = p.fn(text.c_str(), &end);
      note(p.name, r, end);
    }
  }
}

template <class V>
using float_fn = int32_t (*)(char*, size_t, int32_t, V);

// One floating-point formatter call; under the terminated discipline its result and
// bytes must equal snprintf's with the same capacity and conversion.
template <class V>
void run_float_formatter(const char* name, float_fn<V> fn, const char* conversion, bool terminated, V v, int p,
                         size_t cap, std::string& out) {
  char buf[float_buffer_size];
  char ref[float_buffer_size];
  memset(buf, '~', sizeof buf);
  const int32_t r = fn(buf, cap, p, v);
  const size_t shown = std::min(cap + 8, sizeof buf);
  out += std::string(name) + " " + hex_float(v) + " p " + std::to_string(p) + " cap " + std::to_string(cap) +
         " -> " + std::to_string(r) + bytes(buf, shown) + "\n";
  if (!terminated || !compare_with_glibc) return;
  memset(ref, '~', sizeof ref);
  int want = std::is_same_v<V, long double> ? snprintf(ref, cap, conversion, p, (long double)v)
                                            : snprintf(ref, cap, conversion, p, (double)v);
  if (want != r || memcmp(buf, ref, shown) != 0) out += std::string(differs) + ": " + bytes(ref, shown) + "\n";
}

void run_float_formatting(const script_inputs& in, std::string& out) {
  struct {
    const char* name;
    float_fn<double> fn;
    const char* conversion;
    bool terminated;
  } const doubles[] = {
      {"__NCV_d_to_str", __NCV_d_to_str, "%.*g", false},
      {"__NCV_d_to_str_e", __NCV_d_to_str_e, "%.*e", false},
      {"__NCV_d_to_str_f", __NCV_d_to_str_f, "%.*f", false},
      {"__NCV_double_to_string", __NCV_double_to_string, "%.*g", true},
      {"__NCV_double_to_string_e", __NCV_double_to_string_e, "%.*e", true},
      {"__NCV_double_to_string_f", __NCV_double_to_string_f, "%.*f", true},
  };
  struct {
    const char* name;
    float_fn<float> fn;
    const char* conversion;
    bool terminated;
  } const floats[] = {
      {"__NCV_f_to_str", __NCV_f_to_str, "%.*g", false},
      {"__NCV_f_to_str_e", __NCV_f_to_str_e, "%.*e", false},
      {"__NCV_f_to_str_f", __NCV_f_to_str_f, "%.*f", false},
      {"__NCV_float_to_string", __NCV_float_to_string, "%.*g", true},
      {"__NCV_float_to_string_e", __NCV_float_to_string_e, "%.*e", true},
      {"__NCV_float_to_string_f", __NCV_float_to_string_f, "%.*f", true},
  };
  struct {
    const char* name;
    float_fn<long double> fn;
    const char* conversion;
    bool terminated;
  } const long_doubles[] = {
      {"__NCV_ld_to_str", __NCV_ld_to_str, "%.*Lg", false},
      {"__NCV_ld_to_str_e", __NCV_ld_to_str_e, "%.*Le", false},
      {"__NCV_ld_to_str_f", __NCV_ld_to_str_f, "%.*Lf", false},
      {"__NCV_long_double_to_string", __NCV_long_double_to_string, "%.*Lg", true},
      {"__NCV_long_double_to_string_e", __NCV_long_double_to_string_e, "%.*Le", true},
      {"__NCV_long_double_to_string_f", __NCV_long_double_to_string_f, "%.*Lf", true},
  };
  for (size_t i = 0; i < in.doubles.size(); ++i) {
    const int p = in.precisions[i];
    const size_t cap = in.float_capacities[i];
    for (const auto& f : doubles) run_float_formatter(f.name, f.fn, f.conversion, f.terminated, in.doubles[i], p, cap, out);
    for (const auto& f : floats) run_float_formatter(f.name, f.fn, f.conversion, f.terminated, in.floats[i], p, cap, out);
    for (const auto& f : long_doubles)
      run_float_formatter(f.name, f.fn, f.conversion, f.terminated, in.long_doubles[i], p, cap, out);
  }
}

void run_c99_snprintf(const script_inputs& in, std::string& out) {
  char buf[float_buffer_size];
  char ref[float_buffer_size];
  for (size_t i = 0; i < in.doubles.size(); ++i) {
    const size_t cap = in.float_capacities[i];
    const int p = in.precisions[i];
    const long long k = (long long)in.integers[i];
    memset(buf, '~', sizeof buf);
    memset(ref, '~', sizeof ref);
    int32_t r = c99_snprintf(buf, cap, "%lld|%s|%.*e|%llx|%.*Lg", k, "text", p, in.doubles[i], k, p, in.long_doubles[i]);
    int want = snprintf(ref, cap, "%lld|%s|%.*e|%llx|%.*Lg", k, "text", p, in.doubles[i], k, p, in.long_doubles[i]);
    const size_t shown = std::min(cap + 8, sizeof buf);
    out += "c99_snprintf cap " + std::to_string(cap) + " -> " + std::to_string(r) + bytes(buf, shown) + "\n";
    if (compare_with_glibc && (want != r || memcmp(buf, ref, shown) != 0))
      out += std::string(differs) + ": " + bytes(ref, shown) + "\n";
  }
}

template <class V>
void note_parse(const char* name, const std::string& text, V got, int got_errno, const char* end, std::string& out) {
  out += std::string(name) + " \"" + text + "\" -> " + hex_float(got) + " errno " + std::to_string(got_errno) +
         " end " + std::to_string(end - text.c_str()) + "\n";
}

// The text parsers against strtof, strtod and strtold in the calling thread's direction
// (value and end; the texts carry at most 17 significant digits). Only what glibc
// parses without a range error is compared: at the ends of the range (overflow, the
// smallest subnormals) the float and double parsers decide as round-to-nearest-even
// would, whatever the direction.
template <class V>
void run_text_parser(const char* name, V (*fn)(const char*, char**), V (*oracle)(const char*, char**),
                     const std::string& text, std::string& out) {
  char* end;
  char* ref_end;
  errno = 0;
  V got = fn(text.c_str(), &end);
  note_parse(name, text, got, errno, end, out);
  if (!compare_with_glibc) return;
  errno = 0;
  V want = oracle(text.c_str(), &ref_end);
  if (errno != 0 || fpclassify(want) == FP_SUBNORMAL) return;
  const bool same = (isnan(got) && isnan(want)) || memcmp(&got, &want, std::is_same_v<V, long double> ? 10 : sizeof(V)) == 0;
  if (!same || end != ref_end) out += std::string(differs) + ": " + hex_float(want) + "\n";
}

void run_float_parsing(const script_inputs& in, std::string& out) {
  for (const std::string& text : in.float_texts) {
    run_text_parser("__NCV_string_to_float", __NCV_string_to_float, strtof, text, out);
    run_text_parser("__NCV_string_to_double", __NCV_string_to_double, strtod, text, out);
    run_text_parser("__NCV_string_to_long_double", __NCV_string_to_long_double, strtold, text, out);
    // numtext.hpp's helpers: to nearest in every direction, no errno
    const char* end;
    double d = 0;
    float f = 0;
    errno = 0;
    int rc = __NCV_chars_to_d(text.data(), text.data() + text.size(), 3, &d, &end);
    note_parse(("__NCV_chars_to_d " + std::to_string(rc)).c_str(), text, d, errno, end, out);
    rc = __NCV_chars_to_f(text.data(), text.data() + text.size(), 3, &f, &end);
    note_parse(("__NCV_chars_to_f " + std::to_string(rc)).c_str(), text, f, errno, end, out);
  }
  for (size_t i = 0; i < in.digit_runs.size(); ++i) {
    const std::string& digits = in.digit_runs[i];
    const int count = int(digits.size()), exponent = in.run_exponents[i];
    char* end;
    errno = 0;
    float f = __NCV_str_to_f(digits.c_str(), count, exponent, &end);
    note_parse("__NCV_str_to_f", digits, f, errno, end, out);
    errno = 0;
    double d = __NCV_str_to_d(digits.c_str(), count, exponent, &end);
    note_parse("__NCV_str_to_d", digits, d, errno, end, out);
    errno = 0;
    long double ld = __NCV_str_to_ld(digits.c_str(), count, exponent, &end);
    note_parse("__NCV_str_to_ld", digits, ld, errno, end, out);
  }
}

// The lists: the float texts as one column separated by ';', read back and written
// again, in the thread's locale (whose decimal point the list looks up once per call)
// and rounding direction.
void run_lists(const script_inputs& in, std::string& out) {
  std::string column;
  for (const std::string& text : in.float_texts) column += text + ";";
  std::vector<double> values(in.float_texts.size() + 1);
  char* end;
  errno = 0;
  const size_t n = __NCV_strntod_list(column.data(), column.size(), ';', values.data(), values.size(), &end);
  out += "__NCV_strntod_list " + std::to_string(n) + " errno " + std::to_string(errno) + " end " +
         std::to_string(end - column.data()) + "\n";
  std::vector<char> buf(64 * values.size() + 1);
  size_t len = __NCV_double_list_to_string(buf.data(), buf.size(), 17, values.data(), n, ";");
  out += "__NCV_double_list_to_string " + std::string(buf.data(), len < buf.size() ? len : 0) + "\n";
  len = __NCV_double_list_to_string_s(buf.data(), buf.size(), values.data(), n, ";");
  out += "__NCV_double_list_to_string_s " + std::string(buf.data(), len < buf.size() ? len : 0) + "\n";
}

// One pass over every family. The dispatched integer names come first, so that a round
// that starts with the word at zero starts with dispatched calls in every thread.
std::string run_script(const name_table& names, const script_inputs& in) {
  std::string out;
  run_integers(names.i32, in, out);
  run_integers(names.u32, in, out);
  run_integers(names.i64, in, out);
  run_integers(names.u64, in, out);
  run_float_formatting(in, out);
  run_c99_snprintf(in, out);
  run_float_parsing(in, out);
  run_lists(in, out);
  out += "rounding direction " + std::to_string(fegetround()) + "\n";
  return out;
}

// The first line in which two transcripts differ, for the failure message.
std::string first_difference(const std::string& want, const std::string& got) {
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  size_t line_start = want.rfind('\n', at == 0 ? 0 : at - 1);
  line_start = line_start == std::string::npos ? 0 : line_start + 1;
  auto line_at = [&](const std::string& s) { return s.substr(line_start, s.find('\n', line_start) - line_start); };
  return "expected: " + line_at(want) + "\n     got: " + line_at(got);
}

class start_line {
 public:
  explicit start_line(unsigned parties) { pthread_barrier_init(&barrier_, nullptr, parties); }
  ~start_line() { pthread_barrier_destroy(&barrier_); }
  void wait() { pthread_barrier_wait(&barrier_); }

 private:
  pthread_barrier_t barrier_;
};

TEST(Concurrency, EveryFamilyFromSixteenThreadsMatchesItsSingleThreadedRun) {
  NUMTEXT_SEED_TRACE();
  compare_with_glibc = arithmetic_follows_environment();
  if (!compare_with_glibc) printf("the arithmetic ignores the rounding direction or x87 precision: no glibc comparisons\n");
  const name_table names = all_integer_names();
  std::vector<script_inputs> inputs;
  std::vector<locale_t> locales;
  std::vector<std::string> expected;
  for (int t = 0; t < thread_count; ++t) {
    inputs.push_back(draw_inputs(t));
    locales.push_back(newlocale(LC_ALL_MASK, locale_names[t % 2], locale_t(0)));
    ASSERT_NE(locales.back(), locale_t(0)) << locale_names[t % 2];
  }

  const int saved_direction = fegetround();
  const locale_t saved_locale = uselocale(locale_t(0));
  for (int t = 0; t < thread_count; ++t) {
    ASSERT_EQ(fesetround(directions[t % 4]), 0);
    uselocale(locales[t]);
    expected.push_back(run_script(names, inputs[t]));
    size_t bad = expected.back().find(differs);
    EXPECT_EQ(bad, std::string::npos) << "thread " << t << ", direction " << directions[t % 4] << ":\n"
                                      << expected.back().substr(expected.back().rfind('\n', bad - 2) + 1, 2000);
  }
  fesetround(saved_direction);
  uselocale(saved_locale);
  const uint64_t filled = __orvel_cpu_feature_indicator_x;
  ASSERT_NE(filled, 0u);

  // Before each round the word goes back to zero while every thread waits at the start
  // line; the barriers order that store before the threads' first loads.
  const uint64_t rounds = test::scaled(10);
  start_line start(thread_count + 1), finish(thread_count + 1);
  std::vector<std::string> failures(thread_count);  // each thread writes its own entry
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] {
      fesetround(directions[t % 4]);
      uselocale(locales[t]);
      for (uint64_t round = 0; round < rounds; ++round) {
        start.wait();
        std::string got = run_script(names, inputs[t]);
        if (got != expected[t] && failures[t].empty())
          failures[t] = "round " + std::to_string(round) + ": " + first_difference(expected[t], got);
        finish.wait();
      }
      uselocale(LC_GLOBAL_LOCALE);
    });
  for (uint64_t round = 0; round < rounds; ++round) {
    __orvel_cpu_feature_indicator_x = 0;
    start.wait();
    finish.wait();
    EXPECT_EQ(__orvel_cpu_feature_indicator_x, filled) << "round " << round;
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < thread_count; ++t)
    EXPECT_EQ(failures[t], "") << "thread " << t << " (direction " << directions[t % 4] << ", locale "
                               << locale_names[t % 2] << ")";
  for (locale_t l : locales) freelocale(l);
}

}  // namespace
