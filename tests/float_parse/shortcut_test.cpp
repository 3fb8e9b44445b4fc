// SPDX-License-Identifier: MIT
// The parsers' shortcuts beside the procedures they stand for, in all four rounding
// directions, with the floating-point flags:
// - the inline final rounding (its scaled road and the exponent-field road) against
//   the out-of-line routines on every exponent, also with subnormals flushed to zero;
// - the double scaling's single 64 x 64-bit product for significands below 2^32,
//   against the model of the four-part high word, on every table exponent;
// - the in-register x87 road of the long double scaling against decimal2ld (kept out of
//   line), on random digits and exponents and on every exponent near the ends of the
//   road's range;
// - the integer roads (v x 10^a below 2^63 with a small non-negative a) against the
//   exact model of the table scaling and final rounding, through the digit-run and
//   text parsers, on every small v, on v at the 2^63 limit and on rounding ties;
// - white space read without the locale where ISO C fixes the class: every byte before
//   a number, in each of a few locales that is installed, against the locale's table.
// The written argument for each road is beside its code (final_rounding.h,
// decimal_scaling.h, float_parse.cpp, decimal_text.h); this test checks its claims
// over samples of the domains, which are too large to enumerate.
#include <gtest/gtest.h>

#include <ctype.h>
#include <locale.h>
#include <xmmintrin.h>

#include <climits>
#include <optional>
#include <string>
#include <tuple>

#include "float_parse/decimal_scaling.h"
#include "float_parse/final_rounding.h"
#include "float_parse/fp_env.h"
#include "numtext.h"
#include "support/random.h"

#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

using model::direction;
using model::ld_bits;

constexpr int flags_watched = FE_INEXACT | FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO;

struct outcome {
  ld_bits bits;
  int flags;
  bool erange;
  bool operator==(const outcome&) const = default;
};

template <class F>
outcome observe(direction d, F f) {
  test::rounding mode(d);
  feclearexcept(FE_ALL_EXCEPT);
  test::mark_errno();
  long double v = f();
  int flags = fetestexcept(flags_watched);
  return {test::x87_bits(v), flags, test::erange_set()};
}

std::string describe(const outcome& o) {
  char b[96];
  snprintf(b, sizeof b, "%04x:%016llx flags %#x%s", o.bits.sign_exponent, (unsigned long long)o.bits.significand,
           o.flags, o.erange ? " ERANGE" : "");
  return b;
}

void x87_road_matches(int sign, uint64_t v, int e) {
  for (direction d : model::all_directions) {
    outcome road = observe(d, [&] { return ncv::decimal_to_x87(sign, v, e); });
    outcome full = observe(d, [&] { return decimal2ld(sign, v, e); });
    ASSERT_EQ(road, full) << "sign " << sign << " v " << v << " e " << e << " " << model::name(d) << ": "
                          << describe(road) << " against " << describe(full);
  }
}

TEST(X87Road, RandomDigitsAndExponents) {
  NUMTEXT_SEED_TRACE();
  test::rng r(91);
  for (uint64_t i = 0, n = test::scaled(100000 * NUMTEXT_SWEEP_SCALE); i < n; ++i) {
    uint64_t v = r.chance(50) ? r.bits_of_random_length() : r.digits_of_random_length();
    int e = int(r.range(0, uint64_t(ncv::long_double_table_max - ncv::long_double_table_min + 2))) +
            ncv::long_double_table_min - 1;
    ASSERT_NO_FATAL_FAILURE(x87_road_matches(int(r.range(0, 1)), v, e));
  }
}

// Near the ends of the table the road's bounds on E0 = k(e) + 1 - s are crossed for
// every normalising shift s: each e there with v of each bit length.
TEST(X87Road, EveryExponentNearTheEnds) {
  NUMTEXT_SEED_TRACE();
  test::rng r(92);
  auto sweep = [&](int from, int to) {
    for (int e = from; e <= to; ++e)
      for (int bits = 1; bits <= 64; ++bits)
        for (int k = 0; k < 2 * NUMTEXT_SWEEP_SCALE; ++k) {
          uint64_t v = bits == 1 ? 1 : (uint64_t(1) << (bits - 1)) | (r.bits() >> (65 - bits));
          if (k == 0) v = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
          ASSERT_NO_FATAL_FAILURE(x87_road_matches(int(r.range(0, 1)), v, e));
        }
  };
  sweep(ncv::long_double_table_min - 1, ncv::long_double_table_min + 40);
  sweep(ncv::long_double_table_max - 40, ncv::long_double_table_max + 1);
}

// ---- the inline final rounding

// MXCSR's flush-to-zero and denormals-are-zero bits for its lifetime.
class flushing {
 public:
  flushing() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }
  ~flushing() { _mm_setcsr(saved_); }
  flushing(const flushing&) = delete;
  flushing& operator=(const flushing&) = delete;

 private:
  unsigned saved_;
};

template <class T, class Routine>
void inline_rounding_matches(Routine routine) {
  NUMTEXT_SEED_TRACE();
  test::rng r(94);
  using U = typename T::U;
  for (int e = T::min_normal_e - 3; e <= T::max_e + 2; ++e)
    for (int k = 0; k < 12 * NUMTEXT_SWEEP_SCALE; ++k) {
      uint64_t s = r.bits() | uint64_t(1) << 63, l = r.bits();
      if (k % 4 == 1) s |= ~((uint64_t(1) << (63 - T::frac_bits)) - 1);  // carries out of the top
      if (k % 4 == 2) l = 0;
      if (k % 4 == 3) {
        // the smallest non-zero tails: the first to become subnormal when scaled too far
        s &= ~((uint64_t(1) << (63 - T::frac_bits)) - 1);
        if (sizeof(U) == 4)
          s |= 1;
        else
          l = r.range(1, 15) << 23;
      }
      int sign = int(r.range(0, 1));
      for (bool flush : {false, true})
        for (direction d : model::all_directions) {
          auto call = [&](auto f) {
            test::rounding mode(d);
            std::optional<flushing> ftz;
            if (flush) ftz.emplace();
            feclearexcept(FE_ALL_EXCEPT);
            test::mark_errno();
            U bits = __builtin_bit_cast(U, f());
            return std::make_tuple(bits, fetestexcept(flags_watched), test::erange_set());
          };
          auto fast = call([&] { return ncv::rounding::round_inline<T>(sign, e, s, l); });
          auto full = call([&] { return routine(sign, e, s, l); });
          ASSERT_EQ(fast, full) << "sign " << sign << " e " << e << " s " << s << " l " << l << " "
                                << model::name(d) << (flush ? " flushing" : "");
        }
    }
}

TEST(InlineRounding, Float) {
  inline_rounding_matches<ncv::rounding::float_format>(
      [](int sign, int e, uint64_t s, uint64_t) { return __NCV_round_and_signal_float(sign, e, s); });
}
TEST(InlineRounding, Double) {
  inline_rounding_matches<ncv::rounding::double_format>(
      [](int sign, int e, uint64_t s, uint64_t l) { return __NCV_round_and_signal_double(sign, e, s, l); });
}

// ---- the double scaling's single product

TEST(ShortSignificandProduct, EveryExponent) {
  NUMTEXT_SEED_TRACE();
  test::rng r(95);
  for (int a = ncv::double_table_min; a <= ncv::double_table_max; ++a)
    for (int k = 0; k < 150 * NUMTEXT_SWEEP_SCALE; ++k) {
      // below 2^32 (the single product) and just above (the four-part high word)
      uint64_t v = k % 2 ? r.range(uint64_t(1) << 32, 9999999999999999999ull) : r.range(1, ~uint32_t(0));
      if (k % 6 == 4) v = ~uint32_t(0) - r.range(0, 1000);
      if (k % 6 == 5) v = (uint64_t(1) << 32) + r.range(0, 1000);
      std::string digits = std::to_string(v);
      for (direction d : model::all_directions) {
        test::rounding mode(d);
        test::mark_errno();
        double got = __NCV_str_to_d(digits.data(), int(digits.size()), a, nullptr);
        bool erange = test::erange_set();
        auto want = model::digits_to_double(digits, a, d);
        ASSERT_EQ(__builtin_bit_cast(uint64_t, got), want.bits) << digits << "e" << a << " " << model::name(d);
        ASSERT_EQ(erange, want.erange) << digits << "e" << a << " " << model::name(d);
      }
    }
}

// ---- white space

// Every byte, alone and twice, before "5" and before "-5": white space exactly when the
// locale's table says so, whichever road the parser takes.
TEST(WhiteSpace, FollowsTheLocale) {
  const char* names[] = {"C", "C.UTF-8", "de_DE.UTF-8", "en_US.ISO-8859-1", "de_DE.ISO-8859-1"};
  const locale_t saved = uselocale(locale_t(0));
  int tried = 0;
  for (const char* name : names) {
    locale_t l = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (!l) continue;
    ++tried;
    uselocale(l);
    // what the shortcut relies on
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(isspace(c)) << name << " " << c;
    for (int c = '0'; c <= '9'; ++c) EXPECT_FALSE(isspace(c)) << name << " " << c;
    for (int b = 1; b < 256; ++b)
      for (const char* number : {"5", "-5"})
        for (int copies = 1; copies <= 2; ++copies) {
          std::string text = std::string(size_t(copies), char(b)) + number;
          if (!isspace(b)) continue;
          double want = number[0] == '-' ? -5.0 : 5.0;
          long want_end = long(text.size());
          char* end = nullptr;
          EXPECT_EQ(__NCV_string_to_double(text.c_str(), &end), want) << name << " byte " << b;
          EXPECT_EQ(end - text.c_str(), want_end) << name << " byte " << b;
          EXPECT_EQ(__NCV_string_to_float(text.c_str(), &end), float(want)) << name << " byte " << b;
          EXPECT_EQ(__NCV_string_to_long_double(text.c_str(), &end), (long double)want) << name << " byte " << b;
        }
    // a byte that is not white space stops the scan: no number
    for (int b = 1; b < 256; ++b) {
      if (isspace(b) || (b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.') continue;
      std::string text = std::string(1, char(b)) + "5";
      char* end = nullptr;
      double v = __NCV_string_to_double(text.c_str(), &end);
      bool word = tolower(b) == 'i' || tolower(b) == 'n';
      if (!word) {
        EXPECT_EQ(v, 0.0) << name << " byte " << b;
        EXPECT_EQ(end, text.c_str()) << name << " byte " << b;
      }
    }
    uselocale(saved);
    freelocale(l);
  }
  EXPECT_GE(tried, 1);
}

// ---- the integer roads, through the parsers, against the model

uint64_t bits_of(float v) { return __builtin_bit_cast(uint32_t, v); }
uint64_t bits_of(double v) { return __builtin_bit_cast(uint64_t, v); }
uint64_t bits_of(ld_bits v) { return v.significand ^ (uint64_t(v.sign_exponent) << 48); }
uint64_t bits_of(long double v) { return bits_of(test::x87_bits(v)); }
uint64_t model_bits(uint64_t b) { return b; }
uint64_t model_bits(ld_bits b) { return bits_of(b); }

struct float_parsers {
  static constexpr int max_a = 13;
  static constexpr uint64_t max_v = 999999999;
  static float run(const char* d, int n, int x) { return __NCV_str_to_f(d, n, x, nullptr); }
  static float text(const char* t) { return __NCV_string_to_float(t, nullptr); }
  static auto model_run(const std::string& d, int x, direction m) { return model::digits_to_float(d, x, m); }
  static auto model_text(const std::string& t, direction m) { return model::text_to_float(t, m); }
};
struct double_parsers {
  static constexpr int max_a = 13;
  static constexpr uint64_t max_v = 9999999999999999999ull;
  static double run(const char* d, int n, int x) { return __NCV_str_to_d(d, n, x, nullptr); }
  static double text(const char* t) { return __NCV_string_to_double(t, nullptr); }
  static auto model_run(const std::string& d, int x, direction m) { return model::digits_to_double(d, x, m); }
  static auto model_text(const std::string& t, direction m) { return model::text_to_double(t, m); }
};
struct long_double_parsers {
  static constexpr int max_a = 18;
  static constexpr uint64_t max_v = 9999999999999999999ull;
  static long double run(const char* d, int n, int x) { return __NCV_str_to_ld(d, n, x, nullptr); }
  static long double text(const char* t) { return __NCV_string_to_long_double(t, nullptr); }
  static auto model_run(const std::string& d, int x, direction m) { return model::digits_to_long_double(d, x, m); }
  static auto model_text(const std::string& t, direction m) { return model::text_to_long_double(t, m); }
};

// v x 10^a through the digit run and, negated, through the text; the inexact flag must
// be raised exactly when the result is not the integer itself.
template <class P>
void integer_matches(uint64_t v, int a) {
  std::string digits = std::to_string(v), text = "-" + digits + "e" + std::to_string(a);
  unsigned __int128 x = v;
  for (int i = 0; i < a; ++i) x *= 10;
  for (direction d : model::all_directions) {
    test::rounding mode(d);
    feclearexcept(FE_ALL_EXCEPT);
    auto r = P::run(digits.data(), int(digits.size()), a);
    bool inexact = fetestexcept(FE_INEXACT);
    auto want = P::model_run(digits, a, d);
    ASSERT_EQ(bits_of(r), model_bits(want.bits)) << digits << "e" << a << " " << model::name(d);
    if (x < (unsigned __int128)1 << 63) {
      bool exact = (long double)r == (long double)(uint64_t)x;
      ASSERT_EQ(inexact, !exact) << digits << "e" << a << " " << model::name(d);
    }
    auto t = P::text(text.c_str());
    auto want_text = P::model_text(text, d);
    ASSERT_EQ(bits_of(t), model_bits(want_text.bits)) << text << " " << model::name(d);
  }
}

template <class P>
void integer_road() {
  NUMTEXT_SEED_TRACE();
  test::rng r(93);
  for (int a = 0; a <= P::max_a + 1; ++a) {
    // every small v
    for (uint64_t v = 1; v <= 300; ++v) ASSERT_NO_FATAL_FAILURE(integer_matches<P>(v, a));
    // v at the limit 2^63 / 10^a, on both sides
    uint64_t p = 1;
    for (int i = 0; i < a; ++i) p *= 10;
    uint64_t limit = ((uint64_t(1) << 63) - 1) / p;
    for (uint64_t v = limit > 40 ? limit - 40 : 1; v <= limit + 40; ++v)
      if (v <= P::max_v) {
        ASSERT_NO_FATAL_FAILURE(integer_matches<P>(v, a));
      }
    // values of 24 to 63 bits whose bits below the format's precision are a tie, just
    // off a tie, or anything, and random values of every length
    for (int k = 0; k < 400 * NUMTEXT_SWEEP_SCALE; ++k) {
      uint64_t x = r.bits() >> r.range(1, 40);
      constexpr size_t size = sizeof(decltype(P::text("")));
      const int keep = size == 4 ? 24 : size == 8 ? 53 : 64;
      int length = 64 - __builtin_clzll(x | 1);
      if (length > keep) {
        int below = length - keep;
        uint64_t half = uint64_t(1) << (below - 1);
        x = (x & ~((half << 1) - 1)) | (k % 3 == 0 ? half : k % 3 == 1 ? half + 1 : (x & ((half << 1) - 1)));
      }
      uint64_t v = x / p;
      if (v == 0 || v > P::max_v) v = r.range(1, P::max_v < limit ? P::max_v : limit);
      ASSERT_NO_FATAL_FAILURE(integer_matches<P>(v, a));
      v = r.digits_of_random_length() % P::max_v + 1;
      ASSERT_NO_FATAL_FAILURE(integer_matches<P>(v, a));
    }
  }
}

TEST(IntegerRoad, Float) { integer_road<float_parsers>(); }
TEST(IntegerRoad, Double) { integer_road<double_parsers>(); }
TEST(IntegerRoad, LongDouble) { integer_road<long_double_parsers>(); }

}  // namespace
