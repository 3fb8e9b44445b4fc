// SPDX-License-Identifier: MIT
// The final rounding routines called directly: the range ends in all four directions
// (bit patterns, errno, and for long double the x87 overflow and underflow flags),
// and random scaled values against the exact model.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <climits>

#include "float_parse/decimal_scaling.h"
#include "float_parse/fp_env.h"
#include "float_parse/round_and_signal.h"
#include "support/random.h"

namespace {

using model::direction;
using model::ld_bits;

// The leading bit of a normalised 64-bit significand; every non-zero s handed to the rounding
// routines here has it set.
constexpr uint64_t top = uint64_t(1) << 63;
constexpr uint64_t ones = ~uint64_t(0);

// When erange is false the check is stricter than "not ERANGE": errno must still hold the mark set
// before the call.
template <class Bits>
struct expect {
  Bits bits;
  bool erange;
};

// Results in the order nearest, downward, upward, toward zero.
template <class Bits>
struct round_case {
  const char* what;
  // The value is s x 2^e, negated when sign is 1: s = 2^63 with e = 0 is 2^63, the float pattern
  // 0x5F000000. l holds the next 64 bits below s, so its top bit is worth half a unit of s; the
  // float routine does not take it.
  int sign, e;
  uint64_t s, l;
  // Indexed directly by a direction, so this order has to agree with the enumeration's values.
  expect<Bits> by_direction[4];
};

// For results that do not depend on the direction. Besides exact values these include the range
// ends of float and double, where infinity or zero comes back even in directions that would
// otherwise round the other way.
template <class Bits>
constexpr round_case<Bits> same(const char* what, int sign, int e, uint64_t s, uint64_t l, Bits bits, bool erange) {
  return {what, sign, e, s, l, {{bits, erange}, {bits, erange}, {bits, erange}, {bits, erange}}};
}

// A normal result keeps 24 bits of s, so half a unit is 2^39. At E=64 the limit is
// 0xFFFFFF8000000000: from there on the result is infinity with ERANGE in all directions, below it
// the largest finite value, even upward. At E=-213, s = 2^63 is 2^-150, half the smallest
// subnormal: it gives zero with ERANGE, and anything above gives 1 even downward. Other subnormal
// results, inexact ones included, leave errno alone.
const round_case<uint32_t> float_cases[] = {
    same<uint32_t>("E=64, half a unit above the largest", 0, 64, 0xFFFFFF8000000000, 0, 0x7F800000, true),
    same<uint32_t>("E=64, half a unit above, negative", 1, 64, 0xFFFFFF8000000000, 0, 0xFF800000, true),
    same<uint32_t>("E=64, just below half a unit above", 0, 64, 0xFFFFFF7FFFFFFFFF, 0, 0x7F7FFFFF, false),
    same<uint32_t>("E=64, just above the largest", 0, 64, 0xFFFFFF0000000001, 0, 0x7F7FFFFF, false),
    same<uint32_t>("E=64, exactly the largest", 0, 64, 0xFFFFFF0000000000, 0, 0x7F7FFFFF, false),
    same<uint32_t>("E=65", 0, 65, top, 0, 0x7F800000, true),
    same<uint32_t>("E=INT_MAX", 1, INT_MAX, top, 0, 0xFF800000, true),
    same<uint32_t>("E=-213, exactly half the smallest subnormal", 0, -213, top, 0, 0, true),
    same<uint32_t>("E=-213, just above half", 0, -213, top + 1, 0, 0x00000001, false),
    same<uint32_t>("E=-214", 1, -214, ones, 0, 0x80000000, true),
    same<uint32_t>("E=INT_MIN", 0, INT_MIN, top + 1, 0, 0, true),
    same<uint32_t>("E=-190 rounds to the smallest normal", 0, -190, 0xFFFFFF0000000000, 0, 0x00800000, false),
    {"E=-190, below half a unit under the smallest normal", 0, -190, 0xFFFFFEFFFFFFFFFF, 0,
     {{0x007FFFFF, false}, {0x007FFFFF, false}, {0x00800000, false}, {0x007FFFFF, false}}},
    same<uint32_t>("E=-189, the smallest normal", 0, -189, top, 0, 0x00800000, false),
    same<uint32_t>("E=-190, exact subnormal", 0, -190, top, 0, 0x00400000, false),
    {"E=-212, 1.5 units: tie to even", 0, -212, 0xC000000000000000, 0,
     {{2, false}, {1, false}, {2, false}, {1, false}}},
    {"E=-190, subnormal tie at k=41", 0, -190, 0x8000030000000000, 0,
     {{0x400002, false}, {0x400001, false}, {0x400002, false}, {0x400001, false}}},
    {"subnormal below half, positive", 0, -200, top + 1, 0,
     {{0x1000, false}, {0x1000, false}, {0x1001, false}, {0x1000, false}}},
    {"subnormal below half, negative", 1, -200, top + 1, 0,
     {{0x80001000, false}, {0x80001001, false}, {0x80001000, false}, {0x80001000, false}}},
    {"normal, exact tie", 0, 0, 0x8000008000000000, 0,
     {{0x5F000000, false}, {0x5F000000, false}, {0x5F000001, false}, {0x5F000000, false}}},
    {"normal, tie with a sticky bit from bits 0 to 22", 0, 0, 0x8000008000000001, 0,
     {{0x5F000001, false}, {0x5F000000, false}, {0x5F000001, false}, {0x5F000000, false}}},
    {"normal, below half, negative", 1, 0, top + 1, 0,
     {{0xDF000000, false}, {0xDF000001, false}, {0xDF000000, false}, {0xDF000000, false}}},
    {"normal, carry into the next binade", 0, 0, ones, 0,
     {{0x5F800000, false}, {0x5F7FFFFF, false}, {0x5F800000, false}, {0x5F7FFFFF, false}}},
    {"E=63, carry into the top binade", 0, 63, ones, 0,
     {{0x7F000000, false}, {0x7EFFFFFF, false}, {0x7F000000, false}, {0x7EFFFFFF, false}}},
};

// A normal result keeps 53 bits of s, so half a unit is 0x400 and l can decide a tie. Only bits 23
// and up of l count: 0x800000 lifts the tie above half, 0x7FFFFF leaves it a tie. The range ends
// and subnormal results are decided by s alone, so at E=-1100 s = 2^63 counts as exact although l
// is all ones. The one range error that depends on l is the carry at E=960.
const round_case<uint64_t> double_cases[] = {
    same<uint64_t>("E=960, half a unit above the largest", 0, 960, 0xFFFFFFFFFFFFFC00, 0, 0x7FF0000000000000, true),
    same<uint64_t>("E=960, below half a unit above (L not consulted)", 0, 960, 0xFFFFFFFFFFFFFBFF, ones,
                   0x7FEFFFFFFFFFFFFF, false),
    same<uint64_t>("E=961", 1, 961, top, 0, 0xFFF0000000000000, true),
    same<uint64_t>("E=-1138, exactly half the smallest subnormal", 0, -1138, top, ones, 0, true),
    same<uint64_t>("E=-1138, just above half", 0, -1138, top + 1, 0, 1, false),
    same<uint64_t>("E=-1139", 1, -1139, ones, ones, 0x8000000000000000, true),
    same<uint64_t>("E=-1086 rounds to the smallest normal", 0, -1086, 0xFFFFFFFFFFFFF800, 0, 0x0010000000000000,
                   false),
    {"E=-1086, below half a unit under the smallest normal", 0, -1086, 0xFFFFFFFFFFFFF7FF, 0,
     {{0x000FFFFFFFFFFFFF, false},
      {0x000FFFFFFFFFFFFF, false},
      {0x0010000000000000, false},
      {0x000FFFFFFFFFFFFF, false}}},
    same<uint64_t>("E=-1085, the smallest normal", 0, -1085, top, 0, 0x0010000000000000, false),
    {"E=-1137, 1.5 units: tie to even", 0, -1137, 0xC000000000000000, 0, {{2, false}, {1, false}, {2, false}, {1, false}}},
    {"subnormal below half, positive", 0, -1100, top + 1, 0,
     {{0x2000000000, false}, {0x2000000000, false}, {0x2000000001, false}, {0x2000000000, false}}},
    {"subnormal below half, negative", 1, -1100, top + 1, 0,
     {{0x8000002000000000, false}, {0x8000002000000001, false}, {0x8000002000000000, false},
      {0x8000002000000000, false}}},
    same<uint64_t>("exact subnormal: L not consulted", 0, -1100, top, ones, 0x2000000000, false),
    {"exact tie at 2^63, L = 0", 0, 0, 0x8000000000000400, 0,
     {{0x43E0000000000000, false}, {0x43E0000000000000, false}, {0x43E0000000000001, false},
      {0x43E0000000000000, false}}},
    {"tie and L = 0x800000: above half", 0, 0, 0x8000000000000400, 0x800000,
     {{0x43E0000000000001, false}, {0x43E0000000000000, false}, {0x43E0000000000001, false},
      {0x43E0000000000000, false}}},
    {"tie and L = 0x7FFFFF: bits 0 to 22 of L take no part", 0, 0, 0x8000000000000400, 0x7FFFFF,
     {{0x43E0000000000000, false}, {0x43E0000000000000, false}, {0x43E0000000000001, false},
      {0x43E0000000000000, false}}},
    {"E=960, rounds up to the largest", 0, 960, 0xFFFFFFFFFFFFF7FF, 0,
     {{0x7FEFFFFFFFFFFFFF, false}, {0x7FEFFFFFFFFFFFFE, false}, {0x7FEFFFFFFFFFFFFF, false},
      {0x7FEFFFFFFFFFFFFE, false}}},
    // S = the largest finite significand passes the boundary test; a tail from L
    // carries the upward sum to 2^64 and so to infinity, which is a range error.
    {"infinity from a carry at E=960 sets ERANGE", 0, 960, 0xFFFFFFFFFFFFF800, 0x800000,
     {{0x7FEFFFFFFFFFFFFF, false}, {0x7FEFFFFFFFFFFFFF, false}, {0x7FF0000000000000, true},
      {0x7FEFFFFFFFFFFFFF, false}}},
    {"infinity from a carry at E=960 sets ERANGE, negative", 1, 960, 0xFFFFFFFFFFFFF800, ones,
     {{0xFFEFFFFFFFFFFFFF, false}, {0xFFF0000000000000, true}, {0xFFEFFFFFFFFFFFFF, false},
      {0xFFEFFFFFFFFFFFFF, false}}},
    same<uint64_t>("E=960, largest significand, tail only below bit 23", 0, 960, 0xFFFFFFFFFFFFF800, 0x7FFFFF,
                   0x7FEFFFFFFFFFFFFF, false),
};

// Reads errno as the routine left it, so the caller must mark errno before the call and let
// nothing else touch it in between. The pattern is printed in hexadecimal since infinities and
// subnormals are easier to tell apart that way.
template <class Bits>
void expect_case(const round_case<Bits>& c, direction d, Bits got) {
  const expect<Bits>& want = c.by_direction[d];
  EXPECT_EQ(got, want.bits) << c.what << ", " << model::name(d) << std::hex << ", got 0x" << got;
  if (want.erange)
    EXPECT_TRUE(test::erange_set()) << c.what << ", " << model::name(d);
  else
    EXPECT_TRUE(test::errno_untouched()) << c.what << ", " << model::name(d);
}

TEST(RoundAndSignalFloat, RangeEndsInEveryDirection) {
  for (const auto& c : float_cases) {
    for (direction d : model::all_directions) {
      // Marked anew for each direction; otherwise an ERANGE left by one call would satisfy or
      // spoil the check of the next.
      test::mark_errno();
      float r;
      {
        // The inner braces end the mode's lifetime before the comparisons, so the checks and their
        // messages run outside it.
        test::rounding mode(d);
        r = __NCV_round_and_signal_float(c.sign, c.e, c.s);
      }
      expect_case(c, d, ncv::bit_cast<uint32_t>(r));
      bool erange;
      // The model is held to the same table, which gives the random comparison further down a
      // checked reference. It gets the direction as an argument, and it runs after expect_case has
      // read errno. Its own erange is not compared here.
      EXPECT_EQ(model::round_float(c.sign, c.e, c.s, d, &erange), c.by_direction[d].bits) << "model: " << c.what;
    }
  }
}

TEST(RoundAndSignalDouble, RangeEndsInEveryDirection) {
  for (const auto& c : double_cases) {
    for (direction d : model::all_directions) {
      test::mark_errno();
      double r;
      {
        test::rounding mode(d);
        // The low word goes in as well, unlike for float, because a double's rounding can hang on
        // it.
        r = __NCV_round_and_signal_double(c.sign, c.e, c.s, c.l);
      }
      expect_case(c, d, ncv::bit_cast<uint64_t>(r));
      bool erange;
      EXPECT_EQ(model::round_double(c.sign, c.e, c.s, c.l, d, &erange), c.by_direction[d].bits) << "model: " << c.what;
    }
  }
}

// Long double: the x87 flags instead of errno.
struct ld_expect {
  ld_bits bits;
  // The exact set expected of these two flags: 0 means that neither may be raised. Inexact is not
  // looked at.
  int flags;  // of FE_OVERFLOW | FE_UNDERFLOW
};
struct ld_case {
  const char* what;
  int sign, e;
  uint64_t s, l;
  ld_expect by_direction[4];
};

// The low 15 bits of sign_exponent are the biased exponent and bit 15 is the sign. The x87 format
// stores its leading significand bit, so infinity carries 2^63 as its significand and not 0.
constexpr ld_bits ld_max{0x7FFE, ones}, ld_inf{0x7FFF, top}, ld_zero{0, 0};
// Sets the sign bit and keeps the rest, so it also makes negative zero. The cast is needed because
// the operands of | are promoted to int, which the braces would refuse to narrow.
constexpr ld_bits neg(ld_bits b) { return {uint16_t(b.sign_exponent | 0x8000), b.significand}; }
constexpr ld_case ld_same(const char* what, int sign, int e, uint64_t s, uint64_t l, ld_bits b, int flags) {
  return {what, sign, e, s, l, {{b, flags}, {b, flags}, {b, flags}, {b, flags}}};
}
constexpr int OF = FE_OVERFLOW, UF = FE_UNDERFLOW;

// Unlike float and double, the range ends follow the direction: an overflow gives the largest
// value downward, and an underflow gives the smallest subnormal upward. The whole of l counts for
// normal results, with 2^63 as the tie. At E=-16500 a unit is 2^55, so s = 2^63 is 256 units and
// bit 54 is the tie, which any non-zero l lifts above half. If the bits dropped from s are all
// zero, l is ignored. Underflow is expected from E=-16509 down, even above half the smallest
// subnormal, but not for larger subnormals.
const ld_case long_double_cases[] = {
    {"E=16321 overflows", 0, 16321, top, 0, {{ld_inf, OF}, {ld_max, OF}, {ld_inf, OF}, {ld_max, OF}}},
    {"E=16321 overflows, negative", 1, 16321, top, 0,
     {{neg(ld_inf), OF}, {neg(ld_inf), OF}, {neg(ld_max), OF}, {neg(ld_max), OF}}},
    {"E=16320, half a unit above the largest", 0, 16320, ones, top,
     {{ld_inf, OF}, {ld_max, OF}, {ld_inf, OF}, {ld_max, OF}}},
    {"E=16320, three quarters of a unit above", 0, 16320, ones, 0xC000000000000000,
     {{ld_inf, OF}, {ld_max, OF}, {ld_inf, OF}, {ld_max, OF}}},
    // The upward sum carries to 2^64: infinity, reported by the overflow flag.
    {"E=16320, below half a unit above", 0, 16320, ones, 0x7FFFFFFFFFFFFFFF,
     {{ld_max, 0}, {ld_max, 0}, {ld_inf, OF}, {ld_max, 0}}},
    ld_same("E=16320, exactly the largest", 0, 16320, ones, 0, ld_max, 0),
    {"E=-16509, exactly 2^-16446", 0, -16509, top, 0, {{ld_zero, UF}, {ld_zero, UF}, {{0, 1}, UF}, {ld_zero, UF}}},
    {"E=-16509, exactly 2^-16446, negative", 1, -16509, top, 0,
     {{neg(ld_zero), UF}, {neg({0, 1}), UF}, {neg(ld_zero), UF}, {neg(ld_zero), UF}}},
    {"E=-16509, above half the smallest subnormal", 0, -16509, top + 1, ones,
     {{{0, 1}, UF}, {ld_zero, UF}, {{0, 1}, UF}, {ld_zero, UF}}},
    {"E=-16600", 0, -16600, ones, ones, {{ld_zero, UF}, {ld_zero, UF}, {{0, 1}, UF}, {ld_zero, UF}}},
    ld_same("E=-16446, all ones: the smallest normal for any L", 0, -16446, ones, 0, {1, top}, 0),
    ld_same("E=-16446, all ones, L all ones", 1, -16446, ones, ones, neg({1, top}), 0),
    {"normal, exact tie", 0, 0, top, top, {{{0x403E, top}, 0}, {{0x403E, top}, 0}, {{0x403E, top + 1}, 0}, {{0x403E, top}, 0}}},
    {"normal, above half", 0, 0, top, top + 1,
     {{{0x403E, top + 1}, 0}, {{0x403E, top}, 0}, {{0x403E, top + 1}, 0}, {{0x403E, top}, 0}}},
    {"subnormal, exact tie", 0, -16500, top | uint64_t(1) << 54, 0,
     {{{0, 256}, 0}, {{0, 256}, 0}, {{0, 257}, 0}, {{0, 256}, 0}}},
    {"subnormal, tie and L != 0: above half", 0, -16500, top | uint64_t(1) << 54, 1,
     {{{0, 257}, 0}, {{0, 256}, 0}, {{0, 257}, 0}, {{0, 256}, 0}}},
    {"subnormal, below half", 0, -16500, top + 1, 0, {{{0, 256}, 0}, {{0, 256}, 0}, {{0, 257}, 0}, {{0, 256}, 0}}},
    {"subnormal, below half, negative", 1, -16500, top + 1, 0,
     {{neg({0, 256}), 0}, {neg({0, 257}), 0}, {neg({0, 256}), 0}, {neg({0, 256}), 0}}},
    ld_same("subnormal, R = 0: exact whatever L", 0, -16500, top, 1, {0, 256}, 0),
};

ld_bits fields(long double v) { return test::x87_bits(v); }

TEST(RoundAndSignalLongDouble, RangeEndsInEveryDirection) {
  for (const auto& c : long_double_cases) {
    for (direction d : model::all_directions) {
      test::mark_errno();
      long double r;
      int flags;
      {
        test::rounding mode(d);
        // Cleared once the mode is set and read straight after the call, so the flags seen are
        // those of the routine and not of the test's own arithmetic.
        feclearexcept(FE_ALL_EXCEPT);
        r = __NCV_round_and_signal_long_double(c.sign, c.e, c.s, c.l);
        flags = fetestexcept(FE_OVERFLOW | FE_UNDERFLOW);
      }
      const ld_expect& want = c.by_direction[d];
      ld_bits got = fields(r);
      // The fields are compared as a whole and written out by hand, so a wrong leading bit or sign
      // of zero shows up too.
      EXPECT_TRUE(got == want.bits) << c.what << ", " << model::name(d) << std::hex << ", got 0x" << got.sign_exponent
                                    << " 0x" << got.significand;
      EXPECT_EQ(flags, want.flags) << c.what << ", " << model::name(d);
      // Holds for every case, overflow and underflow included: this routine reports through the
      // flags and leaves errno to its callers.
      EXPECT_TRUE(test::errno_untouched()) << c.what;
      // The model returns no flags, so those are checked against the table alone.
      EXPECT_TRUE(model::round_long_double(c.sign, c.e, c.s, c.l, d) == want.bits) << "model: " << c.what;
    }
  }
}

// With subnormals flushed to zero (MXCSR DAZ and FTZ), a subnormal result becomes zero
// and is reported, since the range test is made on the final product.
TEST(RoundAndSignal, FlushToZeroIsReportedAsUnderflow) {
  unsigned saved = _mm_getcsr();
  // 0x8000 is flush-to-zero and 0x40 is denormals-are-zero; the other control bits, rounding
  // included, stay as they were.
  _mm_setcsr(saved | 0x8040);
  test::mark_errno();
  // Without flushing this is the exact subnormal 0x2000000000 and errno stays untouched, as in the
  // double table.
  double d = __NCV_round_and_signal_double(0, -1100, top, 0);
  bool d_erange = test::erange_set();
  // Marked again, or the ERANGE of the double call would pass for one from the float call.
  test::mark_errno();
  // Exactly 2^-137, which is 0x1000 units of the smallest subnormal when nothing is flushed.
  float f = __NCV_round_and_signal_float(0, -200, top);
  bool f_erange = test::erange_set();
  // Restored before the checks, so that neither they nor later tests run with flushing on.
  _mm_setcsr(saved);
  // Compared as bits, which also rejects a negative zero.
  EXPECT_EQ(ncv::bit_cast<uint64_t>(d), 0u);
  EXPECT_TRUE(d_erange);
  EXPECT_EQ(ncv::bit_cast<uint32_t>(f), 0u);
  EXPECT_TRUE(f_erange);
}

// Exponents spread over every region and its edges, significands and low words with
// the patterns that decide rounding.
struct scaled {
  int sign, e;
  uint64_t s, l;
};

// The three exponents are those at which s = 2^63 lies in the top binade, is the smallest normal,
// and is half the smallest subnormal. For float they are 64, -189 and -213, the edges of the table
// above.
scaled random_scaled(test::rng& r, int max_e, int min_normal_e, int half_unit_e) {
  static const int offsets[] = {-2, -1, 0, 1, 2};
  int e;
  switch (r.range(0, 4)) {
    case 0: e = max_e + offsets[r.range(0, 4)]; break;
    case 1: e = min_normal_e + offsets[r.range(0, 4)]; break;
    case 2: e = half_unit_e + offsets[r.range(0, 4)]; break;
    // Covers the whole span with 10 to spare at each end: -223 to 74 for float.
    case 3: e = int(r.range(0, uint64_t(max_e - half_unit_e + 20))) + half_unit_e - 10; break;
    // The subnormal region. Both bounds are negative and wrap to large unsigned values in the same
    // order, and the conversion to int brings the drawn value back, so the bounds must have the
    // same sign.
    default: e = int(r.range(uint64_t(half_unit_e), uint64_t(min_normal_e))); break;
  }
  uint64_t s, l;
  switch (r.range(0, 3)) {
    // A block of ones followed by zeros, which lands on exact values and on carries, depending on
    // where the block ends.
    case 0: s = ones << r.range(0, 63); break;
    // Close to all ones, so rounding up tends to carry into the next binade.
    case 1: s = ones - r.range(0, 3000); break;
    case 2: s = top | r.bits_of_random_length(); break;
    default: s = top | r.bits(); break;
  }
  switch (r.range(0, 3)) {
    case 0: l = 0; break;
    // One bit set: bit 63 is a tie for long double, and bits 22 and 23 lie on either side of the
    // double routine's cut.
    case 1: l = uint64_t(1) << r.range(0, 63); break;
    case 2: l = r.bits_of_random_length(); break;
    default: l = r.bits(); break;
  }
  // The complement is taken first, so the mask keeps the top 1 to 63 bits and clears the rest. The
  // shift stays below 64, where it would be undefined.
  if (r.chance(10)) s &= ~(ones >> (1 + r.range(0, 62))) | top;  // long runs of zeros
  // The routines expect a normalised s, so the leading bit is guaranteed here whatever the
  // patterns above gave.
  return {int(r.range(0, 1)), e, s | top, l};
}

TEST(RoundAndSignal, RandomValuesMatchTheModel) {
  NUMTEXT_SEED_TRACE();
  test::rng r(61);
  for (int i = 0; i < 30000; ++i) {
    // One value per format, each drawn around the edges of its own format and then tried in all
    // four directions.
    scaled f = random_scaled(r, 64, -189, -213), d = random_scaled(r, 960, -1085, -1138),
           x = random_scaled(r, 16320, -16445, -16509);
    for (direction dir : model::all_directions) {
      test::rounding mode(dir);
      bool want_erange;
      test::mark_errno();
      uint32_t fb = ncv::bit_cast<uint32_t>(__NCV_round_and_signal_float(f.sign, f.e, f.s));
      // Saved before the model runs, so that errno reflects the routine alone.
      bool got_erange = test::erange_set();
      ASSERT_EQ(fb, model::round_float(f.sign, f.e, f.s, dir, &want_erange))
          << std::hex << "float " << f.sign << " " << std::dec << f.e << " 0x" << std::hex << f.s << " " << model::name(dir);
      ASSERT_EQ(got_erange, want_erange);
      // The float call may have set ERANGE, which would otherwise be credited to the double call.
      test::mark_errno();
      uint64_t db = ncv::bit_cast<uint64_t>(__NCV_round_and_signal_double(d.sign, d.e, d.s, d.l));
      got_erange = test::erange_set();
      ASSERT_EQ(db, model::round_double(d.sign, d.e, d.s, d.l, dir, &want_erange))
          << "double " << d.sign << " " << d.e << std::hex << " 0x" << d.s << " 0x" << d.l << " " << model::name(dir);
      ASSERT_EQ(got_erange, want_erange);
      // Compared by bits alone; the flags are covered by the table test.
      ld_bits xb = fields(__NCV_round_and_signal_long_double(x.sign, x.e, x.s, x.l));
      ASSERT_TRUE(xb == model::round_long_double(x.sign, x.e, x.s, x.l, dir))
          << "long double " << x.sign << " " << x.e << std::hex << " 0x" << x.s << " 0x" << x.l << " "
          << model::name(dir);
    }
  }
}

// decimal2ld: the table range, signed zeros, and random significands and exponents
// against the model's own powers of ten and rounding.
TEST(Decimal2ld, RangeAndZero) {
  // A zero significand gives a signed zero without a range error, however large the exponent. A
  // non-zero one at -4971 or below 4934's overflow end reports ERANGE. No mode is set, so 0.1 is
  // rounded to nearest and ends in CD.
  struct {
    int sign;
    uint64_t v;
    int e;
    ld_bits want;
    bool erange;
  } cases[] = {
      {0, 0, 99999, {0, 0}, false},
      {1, 0, -99999, {0x8000, 0}, false},
      {0, 1, -4971, {0, 0}, true},
      {1, 1, -4971, {0x8000, 0}, true},
      {0, 1, 4934, ld_inf, true},
      {1, 7, INT_MAX, neg(ld_inf), true},
      {0, 1, 0, {0x3FFF, top}, false},
      {1, 5, -1, {0xBFFE, top}, false},
      {0, 1, -1, {0x3FFB, 0xCCCCCCCCCCCCCCCD}, false},
      {0, 1, 100, {0x414B, 0x924D692CA61BE758}, false},
      {0, 1, 4932, {0x7FFE, 0xD72CB2A95C7EF6CD}, false},
  };
  for (const auto& c : cases) {
    test::mark_errno();
    ld_bits got = fields(decimal2ld(c.sign, c.v, c.e));
    EXPECT_TRUE(got == c.want) << c.v << "e" << c.e << std::hex << " got 0x" << got.sign_exponent << " 0x"
                               << got.significand;
    EXPECT_EQ(test::erange_set(), c.erange) << c.v << "e" << c.e;
  }
}

TEST(Decimal2ld, RandomMatchesTheModel) {
  NUMTEXT_SEED_TRACE();
  test::rng r(62);
  for (int i = 0; i < 20000; ++i) {
    // Values of 20 digits are cut to at most 19, keeping v below 10^19.
    uint64_t v = r.digits_of_random_length();
    while (v >= 10000000000000000000ull) v /= 10;
    // Uniform from -4970 to 4933, both ends included, just inside the exponents -4971 and 4934
    // tried above.
    int e = int(r.range(0, 4970 + 4933)) - 4970;
    // Uniform draws seldom land near the ends, so some are moved to -4970 to -4910 or 4903 to
    // 4933, where results are subnormal, vanish or overflow.
    if (r.chance(30)) e = r.chance(50) ? -4970 + int(r.range(0, 60)) : 4933 - int(r.range(0, 30));
    int sign = int(r.range(0, 1));
    for (direction dir : model::all_directions) {
      test::rounding mode(dir);
      ld_bits got = fields(decimal2ld(sign, v, e));
      bool erange = false;
      // The routine takes its direction from the mode in force, the model from dir, so a routine
      // that ignored the mode would fail here.
      ASSERT_TRUE(got == model::decimal_to_long_double(sign, v, e, dir, &erange))
          << sign << " " << v << "e" << e << " " << model::name(dir);
    }
  }
}

}  // namespace
