// SPDX-License-Identifier: MIT
// Capacities 0, 1, L, L + 1, SIZE_MAX and a large one under both disciplines, on native
// and delegated paths, with buffers that end right at a PROT_NONE page: a write past
// the capacity (or past L + 1 with SIZE_MAX) faults. The bytes after the written run
// of a large buffer must keep their contents.
#include <gtest/gtest.h>
#include <stdint.h>

#include "printf_oracle.h"
#include "support/guard.h"

namespace {

constexpr char filler = 0x5a;

class DoubleFormatCapacity : public ::testing::Test {
 protected:
  // Calls f with capacity cap on a buffer of `room` bytes that ends at the guard page
  // (cap 0: a null buffer) and checks the result and every byte of the buffer.
  void check(const oracle::style& s, bool copy, int32_t precision, double v, const std::string& t, size_t cap,
             size_t room, const oracle::direction& d) {
    char* buf = room ? guard_.tail(room) : nullptr;
    if (room) memset(buf, filler, room);
    int32_t r = (copy ? s.copy : s.terminated)(buf, cap, precision, v);
    std::string want = oracle::expected_bytes(t, cap, copy);
    std::string got = room ? std::string(buf, room) : std::string();
    std::string whole = want + std::string(room - want.size(), filler);
    if (r != int32_t(t.size()) || got != whole) {
      ADD_FAILURE() << oracle::describe(s, d, precision, v) << (copy ? ", copy" : ", terminated") << ", capacity "
                    << cap << ": result " << r << " (want " << t.size() << "), bytes differ";
      ++failures_;
    }
  }

  void check_value(double v) {
    for (const auto& d : oracle::directions) {
      oracle::rounding mode(d.mode);
      for (const auto& s : oracle::styles)
        for (int32_t p = -1; p <= s.max_precision; ++p) {
          std::string t = oracle::reference(s, p, v);
          size_t l = t.size();
          for (bool copy : {false, true}) {
            check(s, copy, p, v, t, 0, 0, d);
            check(s, copy, p, v, t, 1, 1, d);
            check(s, copy, p, v, t, l, l, d);
            check(s, copy, p, v, t, l + 1, l + 1, d);
            check(s, copy, p, v, t, SIZE_MAX, l + 1, d);  // must stop after the zero byte
            check(s, copy, p, v, t, guard_.page_size(), guard_.page_size(), d);
            if (failures_ > 20) return;
          }
        }
    }
  }

  test::guarded_region guard_;
  int failures_ = 0;
};

TEST_F(DoubleFormatCapacity, EveryCapacityClassUnderBothDisciplines) {
  NUMTEXT_SEED_TRACE();
  test::rng rng(62);
  std::vector<double> values = oracle::sample_values(rng, 1);
  // every 12th value of the oracle's sample, and all of its fixed set at the front
  for (size_t i = 0; i < values.size() && failures_ <= 20; ++i)
    if (i < 10 || i % 12 == 0) check_value(values[i]);
}

// The cases of the stated capacity sequences, byte for byte.
TEST_F(DoubleFormatCapacity, ShortBuffersOfMinusOneAndAHalf) {
  const auto& general = oracle::styles[0];
  const auto& exponential = oracle::styles[1];
  const auto& fixed = oracle::styles[2];
  const oracle::direction& nearest = oracle::directions[0];
  for (size_t cap = 0; cap <= 6; ++cap)
    for (bool copy : {false, true}) {
      check(general, copy, 6, -1.5, "-1.5", cap, cap, nearest);
      check(fixed, copy, 1, -1.5, "-1.5", cap, cap, nearest);
    }
  for (size_t cap = 0; cap <= 9; ++cap)
    for (bool copy : {false, true}) check(exponential, copy, 1, -1.5, "-1.5e+00", cap, cap, nearest);
  // infinity with capacity 3: "in" and the zero byte, or "inf" unterminated
  for (bool copy : {false, true}) check(general, copy, 6, INFINITY, "inf", 3, 3, nearest);
  EXPECT_EQ(oracle::expected_bytes("inf", 3, false), std::string("in\0", 3));
  EXPECT_EQ(oracle::expected_bytes("inf", 3, true), "inf");
  EXPECT_EQ(oracle::expected_bytes("-1.5", 1, false), std::string(1, '\0'));
  EXPECT_EQ(oracle::expected_bytes("-1.5", 4, true), "-1.5");
  EXPECT_EQ(oracle::expected_bytes("-1.5", 5, true), std::string("-1.5\0", 5));
}

}  // namespace
