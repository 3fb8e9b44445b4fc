// SPDX-License-Identifier: MIT
// Float, double and long double parsers, text and digit-run forms, under the rounding
// direction the input picks:
// - bits, end pointer and errno against the exact model of the parsing rules (powers
//   of ten from big integers, integer rounding in each direction), with an end
//   argument and without; the text or the digit run sits at the end of an allocation
//   of its exact size, so ASan sees a read past the zero byte or the count;
// - the value within one unit in the last place of glibc's strtof/strtod/strtold in
//   the same direction, and the same end pointer, wherever the grammars agree (glibc
//   also reads hexadecimal forms, and stops before an exponent letter without digits);
//   the parsers keep a bounded number of digits and round a scaled value, so they are
//   not correctly rounded in every case, by design;
// - in round-to-nearest, a finite result printed with "%.9g" (float) or "%.17g"
//   (double) reads back as the same bits.
//
// Input: control (1 byte: rounding direction in bits 0-1, type in bits 2-3 (3: all),
// bit 4 the digit-run form), exponent for the digit-run form (2 bytes, signed), then
// the text or the digits.
#include <math.h>

#include "float_parse/fp_env.h"
#include "fuzz_support.h"
#include "numtext.h"

namespace {

using model::direction;
using model::ld_bits;

constexpr direction model_directions[4] = {model::nearest, model::downward, model::upward, model::toward_zero};
constexpr int errno_marker = 12345;

struct float_type {
  using value = float;
  using bits_type = uint32_t;
  static constexpr const char* name = "float";
  static constexpr const char* round_trip = "%.9g";
  static bits_type bits(float v) { return __builtin_bit_cast(uint32_t, v); }
  static float text(const char* t, char** e) { return __NCV_string_to_float(t, e); }
  static float run(const char* d, int n, int x, char** e) { return __NCV_str_to_f(d, n, x, e); }
  static model::result32 model_text(const std::string& t, direction d) { return model::text_to_float(t, d); }
  static model::result32 model_run(const std::string& s, int x, direction d) { return model::digits_to_float(s, x, d); }
  static float libc(const char* t, char** e) { return strtof(t, e); }
  static uint64_t ulps(bits_type a, bits_type b) { return model::ulps32(a, b); }
  static std::string hex(bits_type b) { return std::to_string(b); }
};

struct double_type {
  using value = double;
  using bits_type = uint64_t;
  static constexpr const char* name = "double";
  static constexpr const char* round_trip = "%.17g";
  static bits_type bits(double v) { return __builtin_bit_cast(uint64_t, v); }
  static double text(const char* t, char** e) { return __NCV_string_to_double(t, e); }
  static double run(const char* d, int n, int x, char** e) { return __NCV_str_to_d(d, n, x, e); }
  static model::result64 model_text(const std::string& t, direction d) { return model::text_to_double(t, d); }
  static model::result64 model_run(const std::string& s, int x, direction d) {
    return model::digits_to_double(s, x, d);
  }
  static double libc(const char* t, char** e) { return strtod(t, e); }
  static uint64_t ulps(bits_type a, bits_type b) { return model::ulps64(a, b); }
  static std::string hex(bits_type b) { return std::to_string(b); }
};

struct long_double_type {
  using value = long double;
  using bits_type = ld_bits;
  static constexpr const char* name = "long double";
  // The head and tail of a long text are rounded apart and then added, so even 21
  // digits do not always read back as the value they were printed from.
  static constexpr const char* round_trip = nullptr;
  static bits_type bits(long double v) { return test::x87_bits(v); }
  static long double text(const char* t, char** e) { return __NCV_string_to_long_double(t, e); }
  static long double run(const char* d, int n, int x, char** e) { return __NCV_str_to_ld(d, n, x, e); }
  static model::result80 model_text(const std::string& t, direction d) { return model::text_to_long_double(t, d); }
  static model::result80 model_run(const std::string& s, int x, direction d) {
    return model::digits_to_long_double(s, x, d);
  }
  static long double libc(const char* t, char** e) { return strtold(t, e); }
  static uint64_t ulps(bits_type a, bits_type b) {
    model::u128 u = model::ulps80(a, b);
    return u > 1000 ? 1000 : uint64_t(u);
  }
  static std::string hex(bits_type b) {
    char s[40];
    snprintf(s, sizeof s, "%04x:%016llx", b.sign_exponent, (unsigned long long)b.significand);
    return s;
  }
};

template <class F>
struct outcome {
  typename F::value value;
  long end;
  bool erange;
};

// One call with an end argument and one without, in the rounding direction mode; both
// must agree with each other, errno must be ERANGE or untouched, and the rounding
// direction and the x87 control word as they were.
template <class F, class Call>
outcome<F> call_both(const char* what, const std::string& shown_input, int mode, const char* start, Call call) {
  fuzz::rounding r(mode);
  uint16_t x87_before, x87_after;
  __asm__ volatile("fnstcw %0" : "=m"(x87_before));
  char* end = nullptr;
  errno = errno_marker;
  typename F::value v = call(&end);
  const int e1 = errno;
  errno = errno_marker;
  typename F::value w = call(nullptr);
  const int e2 = errno;
  __asm__ volatile("fnstcw %0" : "=m"(x87_after));
  if (fegetround() != mode || x87_after != x87_before)
    fuzz::fail("%s %s on \"%s\" changed the rounding direction or the x87 control word", F::name, what,
               shown_input.c_str());
  if ((e1 != ERANGE && e1 != errno_marker) || e1 != e2 || !(F::bits(v) == F::bits(w)))
    fuzz::fail("%s %s on \"%s\": errno %d / %d, or a different value without an end argument", F::name, what,
               shown_input.c_str(), e1, e2);
  return {v, end - start, e1 == ERANGE};
}

template <class F, class Model>
void expect_model(const char* what, const std::string& shown_input, int mode, const outcome<F>& got, const Model& m) {
  if (!(F::bits(got.value) == m.bits) || got.end != m.end || got.erange != m.erange)
    fuzz::fail("%s %s on \"%s\", rounding %s: bits %s end %ld erange %d; the model: bits %s end %ld erange %d", F::name,
               what, shown_input.c_str(), fuzz::direction_name(mode), F::hex(F::bits(got.value)).c_str(), got.end,
               got.erange, F::hex(m.bits).c_str(), m.end, m.erange);
}

// Where glibc reads the same characters, its value lies within one unit in the last
// place (or both are NaN). Where it reads others, the difference must be one of the
// two known ones: a hexadecimal form, or an exponent letter and sign without digits.
template <class F>
void expect_near_libc(const char* what, const std::string& input, const char* text, int mode,
                      const outcome<F>& got, bool long_exponent) {
  char* end = nullptr;
  typename F::value g;
  {
    fuzz::rounding r(mode);
    g = F::libc(text, &end);
  }
  const long libc_end = end - text;
  if (libc_end != got.end) {
    const bool hex = libc_end > got.end && got.end >= 1 && text[got.end - 1] == '0' &&
                     (text[got.end] == 'x' || text[got.end] == 'X');
    bool bare_exponent = got.end > libc_end && (text[libc_end] == 'e' || text[libc_end] == 'E');
    for (long i = libc_end + 1; bare_exponent && i < got.end; ++i)
      bare_exponent = i == libc_end + 1 && (text[i] == '+' || text[i] == '-');
    if (!hex && !bare_exponent)
      fuzz::fail("%s %s on \"%s\": end %ld, glibc's %ld", F::name, what, fuzz::shown(input).c_str(), got.end,
                 libc_end);
    return;
  }
  if (isnan(g) || isnan(got.value)) {
    if (isnan(g) != isnan(got.value))
      fuzz::fail("%s %s on \"%s\": NaN from one side only", F::name, what, fuzz::shown(input).c_str());
    return;
  }
  if (long_exponent) return;  // more than seven exponent digits count as out of range
  const uint64_t d = F::ulps(F::bits(got.value), F::bits(g));
  if (d > 1)
    fuzz::fail("%s %s on \"%s\", rounding %s: bits %s, glibc's %s (%llu ulps apart)", F::name, what,
               fuzz::shown(input).c_str(), fuzz::direction_name(mode), F::hex(F::bits(got.value)).c_str(),
               F::hex(F::bits(g)).c_str(), (unsigned long long)d);
}

// An exponent with more than seven digits after the end of the significand.
bool long_exponent(const char* text, long end) {
  long digits = 0;
  for (long i = end - 1; i >= 0 && text[i] >= '0' && text[i] <= '9'; --i) ++digits;
  if (digits <= 7) return false;
  for (long i = end - digits - 1; i >= 0; --i) {
    if (text[i] == 'e' || text[i] == 'E') return true;
    if (text[i] != '+' && text[i] != '-') return false;
  }
  return false;
}

template <class F>
void check_round_trip(typename F::value v) {
  if constexpr (F::round_trip != nullptr) {
    if (!isfinite(v)) return;
    char b[64];
    int n = snprintf(b, sizeof b, F::round_trip, double(v));
    fuzz::exact_copy c(b, size_t(n) + 1);
    char* end = nullptr;
    typename F::value w = F::text(c.data(), &end);
    if (!(F::bits(w) == F::bits(v)) || end != c.data() + n)
      fuzz::fail("%s: \"%s\" reads back as %s, not %s", F::name, b, F::hex(F::bits(w)).c_str(),
                 F::hex(F::bits(v)).c_str());
  }
}

template <class F>
void check_text(const std::string& input, int k) {
  const int mode = fuzz::directions[k];
  const std::string text = input.c_str();  // up to the first zero byte
  fuzz::exact_copy c(text.c_str(), text.size() + 1);
  const std::string shown_input = fuzz::shown(text);
  const outcome<F> got =
      call_both<F>("text", shown_input, mode, c.data(), [&](char** e) { return F::text(c.data(), e); });
  expect_model("text", shown_input, mode, got, F::model_text(text, model_directions[k]));
  expect_near_libc<F>("text", text, c.data(), mode, got, long_exponent(c.data(), got.end));
  if (mode == FE_TONEAREST) check_round_trip<F>(got.value);
}

template <class F>
void check_run(const std::string& digits, int exponent, int k) {
  const int mode = fuzz::directions[k];
  const std::string shown_input = fuzz::shown(digits) + "\" exponent \"" + std::to_string(exponent);
  for (size_t count : {digits.size(), digits.size() / 2}) {
    fuzz::exact_copy c(digits.data(), count);
    const outcome<F> got = call_both<F>("digit run", shown_input, mode, c.data(),
                                        [&](char** e) { return F::run(c.data(), int(count), exponent, e); });
    expect_model("digit run", shown_input, mode, got, F::model_run(digits.substr(0, count), exponent,
                                                                     model_directions[k]));
    // The same digits as a text with the exponent, for glibc.
    const std::string run = digits.substr(0, size_t(got.end));
    if (!run.empty() && run.find_first_not_of('0') != std::string::npos) {
      const std::string text = run + "e" + std::to_string(exponent);
      outcome<F> as_text = got;
      as_text.end = long(text.size());
      expect_near_libc<F>("digit run", shown_input, text.c_str(), mode, as_text, false);
    }
  }
  // A count of zero or below reads nothing.
  char* end = nullptr;
  errno = errno_marker;
  typename F::value z = F::run(nullptr, -int(digits.size() % 3), exponent, &end);
  if (!(F::bits(z) == F::bits(typename F::value(0))) || end != nullptr || errno != errno_marker)
    fuzz::fail("%s digit run with a count of 0 or below did not give +0 at the start", F::name);
}

template <class F>
void check_type(bool run_form, const std::string& rest, int exponent, int k) {
  if (run_form) check_run<F>(rest, exponent, k);
  else check_text<F>(rest, k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::reader in(data, size);
  const uint8_t control = in.byte();
  const int k = control & 3;
  const int type = (control >> 2) & 3;
  const bool run_form = (control >> 4) & 1;
  const int exponent = run_form ? int(int16_t(uint16_t(in.bytes(2)))) : 0;
  const std::string rest = in.rest();
  if (type == 0 || type == 3) check_type<float_type>(run_form, rest, exponent, k);
  if (type == 1 || type == 3) check_type<double_type>(run_form, rest, exponent, k);
  if (type == 2 || type == 3) check_type<long_double_type>(run_form, rest, exponent, k);
  return 0;
}
