// SPDX-License-Identifier: MIT
// The counted forms against guard pages: a text cut at every length and ending right
// before a protected page reads as glibc reads the cut text with a zero byte after it,
// and no byte at or beyond the length is touched; with a zero byte before the length,
// nothing after it that could fault. The zero-terminated forms read nothing after the
// zero byte.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "exact_parse/oracle.h"
#include "support/guard.h"

namespace {

template <class T>
int cut_everywhere(const test::guarded_region& g, const std::string& text) {
  int failures = 0;
  const size_t n = test::value_bytes<T>;
  for (size_t length = 0; length <= text.size(); ++length) {
    std::string cut = text.substr(0, length);
    const char* placed = g.place(text.data(), length);
    test::outcome want = test::glibc<T>(cut.c_str());  // stops at a zero byte inside, too
    test::outcome got = test::drop_in_counted<T>(placed, length);
    if (!(got == want)) {
      ++failures;
      ADD_FAILURE() << "\"" << test::printable(text) << "\" cut to " << length << ": glibc "
                    << test::describe(want, n) << ", counted " << test::describe(got, n);
    }
  }
  const char* terminated = g.place_terminated(text);
  test::outcome want = test::glibc<T>(text.c_str()), got = test::drop_in<T>(terminated);
  if (!(got == want)) {
    ++failures;
    ADD_FAILURE() << "\"" << test::printable(text) << "\" before the guard: glibc " << test::describe(want, n)
                  << ", zero-terminated " << test::describe(got, n);
  }
  return failures;
}

const char* const texts[] = {
    "  -1.2345678901234567e-300x", "0x1.fffffffffffffp1023", "0x.8p-3", "-0X1P+2", "infinity", "-INFINITYx",
    "nan(0x1234)", "nan(12", "1e+99999", "123456789012345678901234567890.5e-10", ".5e", "00000.00000e-5",
    "0x0000.0000p0", "\xa0 7",
    "4.9406564584124654e-324", "2.4703282292062328e-324", "1.17549435e-38", "0x1p-1075",
    "9007199254740992.50000000000000000001",
};

template <class T>
void fixed_texts() {
  test::guarded_region g;
  for (const char* t : texts) cut_everywhere<T>(g, t);
  cut_everywhere<T>(g, std::string("1.5\00099", 6));  // a zero byte inside the length ends the text
}

template <class T>
void random_texts(uint64_t salt) {
  NUMTEXT_SEED_TRACE();
  test::guarded_region g;
  test::rng r(salt);
  int failures = 0;
  for (uint64_t i = 0; i < test::scaled(3000) && failures < 10; ++i) {
    std::string text = test::any_text(r, test::format_of<T>());
    if (text.size() > 200) text.resize(200);
    failures += cut_everywhere<T>(g, text);
  }
}

TEST(DropInGuard, FixedTextsFloat) { fixed_texts<float>(); }
TEST(DropInGuard, FixedTextsDouble) { fixed_texts<double>(); }
TEST(DropInGuard, FixedTextsLongDouble) { fixed_texts<long double>(); }
TEST(DropInGuard, RandomTextsFloat) { random_texts<float>(1); }
TEST(DropInGuard, RandomTextsDouble) { random_texts<double>(2); }
TEST(DropInGuard, RandomTextsLongDouble) { random_texts<long double>(3); }

// A length beyond the text's zero byte, as a caller passes who knows only an upper
// bound of the text (its buffer's end, or SIZE_MAX): the text ends at the zero byte, and
// nothing after it is read that could fault. The zero byte lies 0 to 24 bytes before
// the guard page, the bytes between are digits (which a reader that ran past the zero
// byte would take), and the length runs from the text's own up to SIZE_MAX.
template <class T>
void zero_byte_before_the_length() {
  test::guarded_region g;
  const char* const short_texts[] = {"", "1", "12", "1234567", "12345678", "123456789", "1234567890123456",
                               "12345678901234567890123", "-1", " 7", "1.5", "0.00000000000000012345678", ".5",
                               "1e5", "1e+", "0x1p3", "0x1.8", "-0X123456789ABCDEF", "inf", "infinity", "nan",
                               "nan(123)", "nan(", "0", "00000000000", "1234567.1234567e-1234567"};
  const size_t n = test::value_bytes<T>;
  int failures = 0;
  for (const char* text : short_texts) {
    const size_t size = strlen(text);
    for (size_t after = 0; after <= 24; ++after) {
      std::string bytes = std::string(text, size + 1) + std::string(after, '9');
      const char* placed = g.place(bytes.data(), bytes.size());
      const uintptr_t room = ~uintptr_t(placed);
      const size_t lengths[] = {size, size + 1, size + 1 + after, size + 2, 9, 16, 4096, size_t(1) << 40,
                                size_t(room), size_t(room) + 1, size_t(room) + 9, SIZE_MAX - 7, SIZE_MAX};
      for (int dir : test::directions) {
        test::rounding_guard d(dir);
        const test::outcome want = test::glibc<T>(text);
        for (size_t length : lengths) {
          if (length < size) continue;  // a cut text: the tests above
          const test::outcome got = test::drop_in_counted<T>(placed, length);
          if (got == want || failures >= 10) continue;
          ++failures;
          ADD_FAILURE() << "\"" << test::printable(text) << "\" with its zero byte " << after
                        << " bytes before the guard, length " << length << " " << test::direction_name(dir)
                        << ": glibc " << test::describe(want, n) << ", counted " << test::describe(got, n);
        }
      }
    }
  }
}

TEST(DropInGuard, ZeroByteBeforeTheLengthFloat) { zero_byte_before_the_length<float>(); }
TEST(DropInGuard, ZeroByteBeforeTheLengthDouble) { zero_byte_before_the_length<double>(); }
TEST(DropInGuard, ZeroByteBeforeTheLengthLongDouble) { zero_byte_before_the_length<long double>(); }

// A digit run that crosses from one readable page into the next, its zero byte at the
// end of the second, a protected page after it: with a length beyond the zero byte the
// word reads stop at the end of the text's first page and the bytes after it are read
// one at a time, up to the zero byte. Every start in the first page's last 40 bytes.
template <class T>
void digits_across_a_page() {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  char* base = static_cast<char*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(base, MAP_FAILED);
  ASSERT_EQ(mprotect(base + 2 * page, page, PROT_NONE), 0);
  test::rng r(7);
  const size_t n = test::value_bytes<T>;
  int failures = 0;
  for (size_t before = 1; before <= 40 && failures < 10; ++before) {
    char* text = base + page - before;
    const size_t size = before + page - 1;  // the zero byte is the second page's last
    for (size_t i = 0; i < size; ++i) text[i] = char('0' + r.range(0, 9));
    if (before % 3 == 0) text[before + 2] = '.';
    if (before % 5 == 0) memcpy(text + size - 4, "e-99", 4);
    text[size] = '\0';
    for (int dir : test::directions) {
      test::rounding_guard d(dir);
      const test::outcome want = test::glibc<T>(text);
      for (size_t length : {size + 1, size_t(1) << 40, SIZE_MAX}) {
        const test::outcome got = test::drop_in_counted<T>(text, length);
        if (got == want) continue;
        ++failures;
        ADD_FAILURE() << before << " bytes in the first page, length " << length << " " << test::direction_name(dir)
                      << ": glibc " << test::describe(want, n) << ", counted " << test::describe(got, n);
      }
    }
  }
  munmap(base, 3 * page);
}

TEST(DropInGuard, DigitsAcrossAPageFloat) { digits_across_a_page<float>(); }
TEST(DropInGuard, DigitsAcrossAPageDouble) { digits_across_a_page<double>(); }
TEST(DropInGuard, DigitsAcrossAPageLongDouble) { digits_across_a_page<long double>(); }

// The reproducer: "1" and its zero byte as the last two readable bytes.
TEST(DropInGuard, OneAndZeroByteAtThePageEnd) {
  test::guarded_region g;
  const char* t = g.place("1", 2);
  for (size_t length : {size_t(9), size_t(1) << 40, SIZE_MAX}) {
    char* end = nullptr;
    EXPECT_EQ(__NCV_strntod(t, length, &end), 1.0) << length;
    EXPECT_EQ(end, t + 1) << length;
  }
}

// A zero length reads nothing: the text may be a pointer to the guard page itself.
TEST(DropInGuard, ZeroLengthReadsNothing) {
  test::guarded_region g;
  const char* at_guard = g.tail(0);
  char* end = nullptr;
  errno = test::errno_marker;
  EXPECT_EQ(__NCV_strntod(at_guard, 0, &end), 0.0);
  EXPECT_EQ(end, at_guard);
  EXPECT_EQ(__NCV_strntof(at_guard, 0, &end), 0.0f);
  EXPECT_EQ(__NCV_strntold(at_guard, 0, &end), 0.0L);
  EXPECT_EQ(errno, test::errno_marker);
}

}  // namespace
