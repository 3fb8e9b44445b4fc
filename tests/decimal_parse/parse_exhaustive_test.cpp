// SPDX-License-Identifier: MIT
// Exhaustive sweeps (label long): every text of up to seven bytes over an alphabet that
// holds every class of byte the parsers tell apart, through every parser against the
// model; and the text of every 32-bit value through the 32-bit decimal parsers.
#include <gtest/gtest.h>
#include <errno.h>
#include <stdio.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "parse_model.h"
#include "parser_list.h"

namespace {

// Runs work(0) .. work(jobs - 1) on six threads, the share of this machine a test takes.
template <class Work>
void on_six_threads(unsigned jobs, Work work) {
  std::atomic<unsigned> next{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      for (unsigned j; (j = next++) < jobs;) work(j);
    });
  for (std::thread& th : threads) th.join();
}

std::vector<test::parser> all_parsers() {
  std::vector<test::parser> out = test::decimal_parsers();
  for (const test::parser& p : test::radix_parsers()) out.push_back(p);
  return out;
}

// Zero, low and high digits of each radix, a hexadecimal letter in both cases, both
// signs, a blank, a byte that is no digit of any radix, and the zero byte.
constexpr char alphabet[] = {'0', '1', '7', '8', '9', 'f', 'F', '+', '-', ' ', 'x', '\0'};
constexpr size_t letters = sizeof alphabet;

TEST(IntegerParseExhaustive, EveryTextOfUpToSevenBytesOverTheAlphabet) {
  const std::vector<test::parser> parsers = all_parsers();
  std::atomic<int> failures{0};
  on_six_threads(letters, [&](size_t first) {
      for (size_t n = 1; n <= 7; ++n) {
        size_t count = 1;
        for (size_t i = 1; i < n; ++i) count *= letters;
        std::string t(n, '\0');
        for (size_t code = 0; code < count && failures < 20; ++code) {
          t[0] = alphabet[first];
          for (size_t i = 1, c = code; i < n; ++i, c /= letters) t[i] = alphabet[c % letters];
          for (const test::parser& p : parsers)
            for (size_t len : {n, size_t(0) + SIZE_MAX}) {
              std::string f = test::compare_with_model(p, t.c_str(), len, n);
              if (!f.empty() && failures++ < 20) ADD_FAILURE() << f;
              if (!p.kind.counted) break;
            }
        }
      }
  });
  EXPECT_EQ(failures.load(), 0);
}

// Every 32-bit value's text, unsigned and signed, through the counted (exact length and
// SIZE_MAX) and zero-terminated 32-bit decimal parsers: value, end pointer, errno.
template <class T>
void every_value(const std::vector<test::parser>& parsers) {
  constexpr unsigned slices = 64;
  std::atomic<int> failures{0};
  on_six_threads(slices, [&](unsigned slice) {
      const uint64_t from = (uint64_t(1) << 32) / slices * slice, to = from + (uint64_t(1) << 32) / slices;
      for (uint64_t bits = from; bits < to && failures < 20; ++bits) {
        char t[16];
        int n = std::is_signed_v<T> ? snprintf(t, sizeof t, "%d", int32_t(uint32_t(bits)))
                                    : snprintf(t, sizeof t, "%u", uint32_t(bits));
        const uint64_t want = test::widen(T(uint32_t(bits)));
        for (const test::parser& p : parsers) {
          for (size_t len : {size_t(n), SIZE_MAX}) {
            char* end = nullptr;
            errno = 0;
            uint64_t got = p.call(t, len, &end);
            if ((got != want || end != t + n || errno != 0) && failures++ < 20)
              ADD_FAILURE() << p.name << " on " << t << " len " << len << ": " << got;
            if (!p.kind.counted) break;
          }
        }
      }
  });
  EXPECT_EQ(failures.load(), 0);
}

std::vector<test::parser> decimal_32(bool is_signed) {
  std::vector<test::parser> out;
  for (const test::parser& p : test::decimal_parsers())
    if (p.kind.width == 32 && p.kind.is_signed == is_signed) out.push_back(p);
  return out;
}

TEST(IntegerParseExhaustive, EveryUnsigned32BitText) { every_value<uint32_t>(decimal_32(false)); }
TEST(IntegerParseExhaustive, EverySigned32BitText) { every_value<int32_t>(decimal_32(true)); }

}  // namespace
