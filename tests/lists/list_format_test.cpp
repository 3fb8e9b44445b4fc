// SPDX-License-Identifier: MIT
// The list formatters against a loop over their single-value names (list_model.h):
// random values of every kind joined by every kind of separator, every capacity from 0
// to past the length, the buffer ending at a guard page and filled beforehand, so that
// the bytes written, the zero byte, the bytes left alone after it and the returned
// length are all checked; "%.*g" at every kind of precision in the four rounding
// directions.
#include <errno.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "lists/list_model.h"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

namespace {

using test::lists::joined;
using test::lists::model_join;

// Runs list(buf, cap) at every capacity around the model's text and checks the
// terminated discipline over the whole text.
template <class List>
void check_every_capacity(const joined& want, List list, size_t stride = 7) {
  ASSERT_TRUE(want.ok);
  static test::guarded_region region;
  const size_t L = want.text.size();
  std::vector<size_t> caps;
  for (size_t c = 0; c <= L + 2; ++c)
    if (c < 48 || c + 48 > L || c % stride == 0) caps.push_back(c);
  // room to spare: nothing written after the zero byte
  caps.push_back(L + 9);
  caps.push_back(L + 64);
  for (size_t cap : caps) {
    if (cap > region.page_size()) continue;
    char* buf = region.tail(cap);
    memset(buf, 'X', cap);
    const size_t got = list(cap == 0 ? nullptr : buf, cap);
    ASSERT_EQ(got, L) << "cap " << cap;
    if (cap == 0) continue;
    const size_t text = cap - 1 < L ? cap - 1 : L;
    ASSERT_EQ(std::string(buf, text), want.text.substr(0, text)) << "cap " << cap;
    ASSERT_EQ(buf[text], '\0') << "cap " << cap;
    for (size_t i = text + 1; i < cap; ++i) ASSERT_EQ(buf[i], 'X') << "cap " << cap << ": byte " << i << " written";
  }
}

const char* const separators[] = {"", ",", ", ", "\n", " | ", "\t", "-", "0", ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;"};

double random_double(test::rng& r) {
  switch (r.range(0, 7)) {
    case 0: return double(r.bits() >> 11) * 0x1p-53;
    case 1: return double(int64_t(r.range(0, 9999999)) - 5000000) / 100;
    case 2: return double(r.range(0, 1000));
    case 3: {
      const double specials[] = {0.0, -0.0, __builtin_inf(), -__builtin_inf(), __builtin_nan(""),
                                 -__builtin_nan(""), 5e-324, 1.7976931348623157e308, 1e22, 1e21, 123456789012345683968.0};
      return specials[r.range(0, sizeof specials / sizeof *specials - 1)];
    }
    default: return __builtin_bit_cast(double, r.bits());
  }
}

TEST(ListFormat, ShortestDoublesAndFloats) {
  NUMTEXT_SEED_TRACE();
  test::rng r(11);
  for (uint64_t k = 0; k < test::scaled(40); ++k) {
    for (const char* sep : separators) {
      const size_t count = r.range(0, 6);
      std::vector<double> d(count);
      std::vector<float> f(count);
      for (size_t i = 0; i < count; ++i) {
        d[i] = random_double(r);
        f[i] = r.chance(50) ? float(d[i]) : __builtin_bit_cast(float, uint32_t(r.bits()));
      }
      SCOPED_TRACE(testing::Message() << "separator \"" << sep << "\" count " << count);
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_double_to_string_s(b, c, d[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_double_list_to_string_s(b, c, d.data(), count, sep); });
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_float_to_string_s(b, c, f[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_float_list_to_string_s(b, c, f.data(), count, sep); });
    }
  }
}

TEST(ListFormat, GeneralStyleInEveryDirection) {
  NUMTEXT_SEED_TRACE();
  test::rng r(12);
  const int32_t precisions[] = {-1, 0, 1, 2, 6, 15, 17, 18, 19, 25, 60};
  for (int mode : test::directions) {
    SCOPED_TRACE(test::direction_name(mode));
    for (uint64_t k = 0; k < test::scaled(6); ++k) {
      for (int32_t p : precisions) {
        const char* sep = separators[r.range(0, sizeof separators / sizeof *separators - 1)];
        const size_t count = r.range(0, 5);
        std::vector<double> d(count);
        for (double& x : d) x = random_double(r);
        SCOPED_TRACE(testing::Message() << "precision " << p << " separator \"" << sep << "\" count " << count);
        test::rounding_guard g(mode);
        check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                               return __NCV_double_to_string(b, c, p, d[i]);
                             }),
                             [&](char* b, size_t c) { return __NCV_double_list_to_string(b, c, p, d.data(), count, sep); });
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(ListFormat, Integers) {
  NUMTEXT_SEED_TRACE();
  test::rng r(13);
  for (uint64_t k = 0; k < test::scaled(60); ++k) {
    for (const char* sep : separators) {
      const size_t count = r.range(0, 6);
      std::vector<int64_t> s(count);
      std::vector<uint64_t> u(count);
      for (size_t i = 0; i < count; ++i) {
        u[i] = r.chance(50) ? r.digits_of_random_length() : r.range(0, 9999);
        s[i] = r.chance(10) ? INT64_MIN : r.chance(50) ? -int64_t(u[i] >> 1) : int64_t(u[i] >> 1);
      }
      SCOPED_TRACE(testing::Message() << "separator \"" << sep << "\" count " << count);
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_int64_to_string(b, c, s[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_int64_list_to_string(b, c, s.data(), count, sep); });
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_uint64_to_string(b, c, u[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_uint64_list_to_string(b, c, u.data(), count, sep); });
    }
  }
}

// Columns long enough for the integer lists' wide road (it writes whole words while
// more than 32 values follow): runs of short and long numbers, separators that fit
// its separator word (0 to 8 bytes) and longer ones, at every capacity from 0 to past
// the length, so that the road hands over to the exact roads at every offset of a
// value's text and of a separator.
TEST(ListFormat, IntegerColumnsAtEveryCapacity) {
  NUMTEXT_SEED_TRACE();
  test::rng r(14);
  const char* const column_separators[] = {"", ",", ", ", "\n", ";;;;;;;;", "<=======>", "0"};
  for (uint64_t k = 0; k < test::scaled(4); ++k) {
    for (const char* sep : column_separators) {
      const size_t count = r.range(33, 90);
      std::vector<int64_t> s(count);
      std::vector<uint64_t> u(count);
      for (size_t i = 0; i < count;) {
        // a run of one kind: 1-4 digits, 5-8, 9-16 or 17-20, or the extremes
        const uint64_t kind = r.range(0, 4);
        for (size_t n = r.range(1, 12); n != 0 && i < count; --n, ++i) {
          uint64_t v;
          switch (kind) {
            case 0: v = r.range(0, 9999); break;
            case 1: v = r.range(10000, 99999999); break;
            case 2: v = r.range(100000000, 9999999999999999); break;
            case 3: v = r.range(10000000000000000, UINT64_MAX); break;
            default: v = r.chance(50) ? UINT64_MAX : uint64_t(INT64_MIN); break;
          }
          u[i] = v;
          s[i] = r.chance(50) ? int64_t(v) : int64_t(v >> 1) * (r.chance(50) ? -1 : 1);
        }
      }
      SCOPED_TRACE(testing::Message() << "separator \"" << sep << "\" count " << count);
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_int64_to_string(b, c, s[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_int64_list_to_string(b, c, s.data(), count, sep); },
                           1);
      check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                             return __NCV_uint64_to_string(b, c, u[i]);
                           }),
                           [&](char* b, size_t c) { return __NCV_uint64_list_to_string(b, c, u.data(), count, sep); },
                           1);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Every value of 0 to 9999 (the wide road's four-digit words) and every power of ten
// and its neighbours in one column each, against the single-value names.
TEST(ListFormat, IntegerColumnsOfEveryShortValue) {
  std::vector<int64_t> s;
  for (int64_t v = 0; v < 10000; ++v) s.insert(s.end(), {v, -v});
  for (uint64_t p = 1; p <= UINT64_MAX / 10; p *= 10)
    for (uint64_t v : {p - 1, p, p + 1}) s.insert(s.end(), {int64_t(v), -int64_t(v)});
  std::vector<uint64_t> u(s.begin(), s.end());
  for (const char* sep : {"", "\n", ", "}) {
    const joined ws = model_join(s.size(), sep, [&](char* b, size_t c, size_t i) { return __NCV_int64_to_string(b, c, s[i]); });
    const joined wu = model_join(u.size(), sep, [&](char* b, size_t c, size_t i) { return __NCV_uint64_to_string(b, c, u[i]); });
    for (size_t extra : {size_t(1), size_t(40)}) {
      std::vector<char> b(ws.text.size() + extra, 'X');
      ASSERT_EQ(__NCV_int64_list_to_string(b.data(), b.size(), s.data(), s.size(), sep), ws.text.size());
      ASSERT_EQ(std::string(b.data()), ws.text);
      std::vector<char> c(wu.text.size() + extra, 'X');
      ASSERT_EQ(__NCV_uint64_list_to_string(c.data(), c.size(), u.data(), u.size(), sep), wu.text.size());
      ASSERT_EQ(std::string(c.data()), wu.text);
      for (size_t i = wu.text.size() + 1; i < c.size(); ++i) ASSERT_EQ(c[i], 'X');
    }
  }
}

// A double of every layout of "%.17g": exponential below 10^-4 and from 10^17, fixed
// with 1 to 17 integer digits, "0." and 0 to 3 zeros; values whose 17 digits carry
// into an 18th in some direction (just below a power of ten), short texts (few
// significant digits), zero, infinities and NaNs, either sign.
double general17_value(test::rng& r) {
  const double sign = r.chance(40) ? -1.0 : 1.0;
  const int e = int(r.range(0, 26)) - 7;  // 10^-7 to 10^19
  const double scale = pow(10.0, e);
  switch (r.range(0, 7)) {
    case 0: return sign * scale * (1 + double(r.bits() >> 11) * 0x1p-53 * 9);
    case 1: return sign * nextafter(scale, 0.0);  // 9.99...e(e-1): carries
    case 2: {
      // a power of ten anywhere in the range, or a neighbour: some (1e-305, 1e-243)
      // carry into an 18th digit at 17 under round-to-nearest, more when directed
      const double p = strtod(("1e" + std::to_string(int(r.range(0, 631)) - 323)).c_str(), nullptr);
      return sign * (r.chance(50) ? p : nextafter(p, r.chance(50) ? 0.0 : __builtin_inf()));
    }
    case 3: return sign * scale * double(r.range(1, 999)) / 8;  // few significant digits
    case 4: return sign * double(r.bits() >> 11) * 0x1p-53;
    case 5: {
      const double specials[] = {0.0, __builtin_inf(), __builtin_nan(""), 5e-324, 1.7976931348623157e308,
                                 2.2250738585072014e-308, 1e-5, 9.9999999999999995e-5, 1e-4, 1e17, 99999999999999999.0};
      return sign * specials[r.range(0, sizeof specials / sizeof *specials - 1)];
    }
    default: return __builtin_bit_cast(double, r.bits());
  }
}

// Columns long enough for the "%.17g" list's wide road (it writes while more than 40
// values follow), in the four rounding directions, at every capacity from 0 to past the
// length, so that the road hands over to the careful roads at every offset of a value's
// text and of a separator.
TEST(ListFormat, GeneralColumnsAtEveryCapacity) {
  NUMTEXT_SEED_TRACE();
  test::rng r(15);
  const char* const column_separators[] = {"", "\n", ", ", ";;;;;;;;", "<=======>"};
  for (int mode : test::directions) {
    SCOPED_TRACE(test::direction_name(mode));
    for (uint64_t k = 0; k < test::scaled(2); ++k) {
      for (const char* sep : column_separators) {
        const size_t count = r.range(41, 70);
        std::vector<double> d(count);
        for (double& x : d) x = general17_value(r);
        SCOPED_TRACE(testing::Message() << "separator \"" << sep << "\" count " << count);
        test::rounding_guard g(mode);
        check_every_capacity(model_join(count, sep, [&](char* b, size_t c, size_t i) {
                               return __NCV_double_to_string(b, c, 17, d[i]);
                             }),
                             [&](char* b, size_t c) { return __NCV_double_list_to_string(b, c, 17, d.data(), count, sep); },
                             1);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

// Long "%.17g" columns at full capacity, in the four directions: most values through
// the wide road, each against __NCV_double_to_string.
TEST(ListFormat, GeneralColumnsAgainstSingleValues) {
  NUMTEXT_SEED_TRACE();
  test::rng r(16);
  std::vector<double> d(test::scaled(20000));
  for (double& x : d) x = general17_value(r);
  // every power of ten and its neighbours, either sign
  for (int e = -323; e <= 308; ++e) {
    const double p = strtod(("1e" + std::to_string(e)).c_str(), nullptr);
    for (double v : {nextafter(nextafter(p, 0.0), 0.0), nextafter(p, 0.0), p, nextafter(p, __builtin_inf())})
      d.insert(d.end(), {v, -v});
  }
  for (int mode : test::directions) {
    SCOPED_TRACE(test::direction_name(mode));
    test::rounding_guard g(mode);
    for (const char* sep : {"\n", ""}) {
      const size_t count = d.size();
      const joined want = model_join(count, sep, [&](char* b, size_t c, size_t i) {
        return __NCV_double_to_string(b, c, 17, d[i]);
      });
      std::vector<char> b(want.text.size() + 1, 'X');
      ASSERT_EQ(__NCV_double_list_to_string(b.data(), b.size(), 17, d.data(), count, sep), want.text.size());
      ASSERT_EQ(std::string(b.data(), want.text.size()), want.text);
      ASSERT_EQ(b.back(), '\0');
    }
  }
}

// count 0 with NULL arrays and a NULL separator; capacities 0 and 1.
TEST(ListFormat, EmptyListsAndTinyCapacities) {
  char b[4] = {'X', 'X', 'X', 'X'};
  EXPECT_EQ(__NCV_double_list_to_string_s(nullptr, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(__NCV_int64_list_to_string(b, 4, nullptr, 0, ","), 0u);
  EXPECT_EQ(b[0], '\0');
  EXPECT_EQ(b[1], 'X');
  const double v[] = {1.5, -2};
  EXPECT_EQ(__NCV_double_list_to_string(nullptr, 0, 6, v, 2, ", "), 7u);
  b[0] = 'X';
  EXPECT_EQ(__NCV_double_list_to_string_s(b, 1, v, 2, ", "), 7u);
  EXPECT_EQ(b[0], '\0');
  EXPECT_EQ(b[1], 'X');
  // a NULL separator joins the texts directly
  char c[16];
  EXPECT_EQ(__NCV_double_list_to_string_s(c, sizeof c, v, 2, nullptr), 5u);
  EXPECT_STREQ(c, "1.5-2");
}

// A million values into one buffer, and its length from a call with capacity 0.
TEST(ListFormat, MegabyteTexts) {
  const size_t n = test::scaled(1 << 20);
  std::vector<uint64_t> u(n);
  for (size_t i = 0; i < n; ++i) u[i] = i * 2654435761u;
  const size_t L = __NCV_uint64_list_to_string(nullptr, 0, u.data(), n, "\n");
  std::vector<char> b(L + 1);
  ASSERT_EQ(__NCV_uint64_list_to_string(b.data(), b.size(), u.data(), n, "\n"), L);
  std::vector<uint64_t> back(n);
  char* end;
  ASSERT_EQ(__NCV_strn_to_ull_list(b.data(), L, 0, back.data(), n, &end), n);
  EXPECT_EQ(back, u);
  EXPECT_EQ(end, b.data() + L);
}

}  // namespace
