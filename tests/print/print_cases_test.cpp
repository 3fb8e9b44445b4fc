// SPDX-License-Identifier: MIT
// c99_snprintf and __NCV_vsnprintf on chosen calls, through the compiler's own
// variadic calls (arguments in registers and on the stack): bad input, the processor
// state a caller may leave behind, and the formats of the benchmark, each against
// glibc's snprintf with the same arguments at every capacity up to the text and beyond.
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <xmmintrin.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numtext.h"

// The calls hand glibc null strings and short buffers on purpose.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
#pragma GCC diagnostic ignored "-Wformat"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

namespace {

struct outcome {
  int result;
  int error;
  std::string bytes;
};

constexpr int errno_before = 4321;

// Every value, or under a scaled-down run (NUMTEXT_TEST_SCALE, the memcheck twin) every
// stride-th.
size_t stride() { return 4 / test::scaled(4); }

int through_va_list(char* buf, size_t cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = __NCV_vsnprintf(buf, cap, format, ap);
  va_end(ap);
  return r;
}

// glibc's and our call with the same arguments into guarded buffers of every capacity
// 0 (a null buffer) to 3, L / 2, L - 1 to L + 2 and a large one; c99_snprintf and __NCV_vsnprintf both.
template <class... A>
void same_as_glibc(const char* format, A... args) {
  static test::guarded_region g;
  errno = 0;
  int length = snprintf(nullptr, 0, format, args...);
  size_t top = length < 0 ? 2 : size_t(length) + 2;
  if (top > 998) top = 998;
  auto call = [&](size_t cap, int which) {
    char* buf = cap == 0 ? nullptr : g.tail(cap);
    if (buf) memset(buf, '\x5a', cap);
    errno = errno_before;
    int r = which == 0   ? snprintf(buf, cap, format, args...)
            : which == 1 ? c99_snprintf(buf, cap, format, args...)
                         : through_va_list(buf, cap, format, args...);
    return outcome{r, errno, std::string(buf ? buf : "", cap)};
  };
  size_t l = top - 2;
  for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), l / 2, l - 1, l, l + 1, l + 2, size_t(1000)}) {
    if (n > l + 2 && n != 1000) continue;
    outcome want = call(n, 0);
    for (int which = 1; which <= 2; ++which) {
      outcome got = call(n, which);
      EXPECT_EQ(got.result, want.result) << format << " capacity " << n << (which == 1 ? " c99" : " va_list");
      EXPECT_EQ(got.error, want.error) << format << " capacity " << n;
      EXPECT_EQ(got.bytes, want.bytes) << format << " capacity " << n;
    }
  }
}

TEST(PrintCases, NullBufferWithCapacityZeroGivesTheLength) {
  EXPECT_EQ(c99_snprintf(nullptr, 0, "%d|%s|%.3f", -12345, "abc", 2.5), 16);
  same_as_glibc("%d|%s|%.3f", -12345, "abc", 2.5);
}

TEST(PrintCases, BadFormats) {
  same_as_glibc("abc%");              // glibc: -1, EINVAL, "abc"
  same_as_glibc("%5", 1);             // ends inside a conversion
  same_as_glibc("%y|%d", 7);          // an unknown conversion prints as text
  same_as_glibc("%2147483648d|", 1);  // a width beyond INT_MAX: -1, EOVERFLOW
  same_as_glibc("%.2147483648d|", 1);
  same_as_glibc("%5%|%-5%|");
  same_as_glibc("[%00001d|%-0005d|%.0000003d]", 1, 2, 3);  // leading zeros are flags
}

// Many conversions in one format, more than any fixed array would hold: glibc's text.
TEST(PrintCases, ManyConversions) {
  std::string format;
  for (int i = 0; i < 40; ++i) format += "%%";
  format += "%d|%s";
  same_as_glibc(format.c_str(), 7, "x");
  same_as_glibc("%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9,
                10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34);
}

TEST(PrintCases, NullStringsAndPointers) {
  const char* none = nullptr;
  for (int p = -1; p <= 7; ++p) {
    same_as_glibc("[%.*s]", p, none);
    same_as_glibc("[%8.*s|%-8.*s]", p, none, p, none);
  }
  same_as_glibc("[%p|%10p|%-10p|%.3p|%010p|%+p]", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  void* p = reinterpret_cast<void*>(uintptr_t(0x1234abcd));
  same_as_glibc("[%p|%+p|% p|%#p|%08p|%.10p|%-12p|%20.12p]", p, p, p, p, p, p, p, p);
}

TEST(PrintCases, IntegersAtTheirEdges) {
  same_as_glibc("%d %i %u %o %x %X", INT_MIN, INT_MAX, UINT_MAX, UINT_MAX, UINT_MAX, 0xabcdefu);
  same_as_glibc("%lld %llu %llo %llx %#llX", LLONG_MIN, ULLONG_MAX, ULLONG_MAX, ULLONG_MAX, ULLONG_MAX);
  same_as_glibc("%hhd %hhu %hd %hu %hhx %ho", 0x1ff, 0x1ff, 0x18000, 0x18000, -1, -1);
  same_as_glibc("%jd %zd %td %zu %Ld %qu", INTMAX_MIN, ssize_t(-1), ptrdiff_t(-7), SIZE_MAX, LLONG_MIN, ULLONG_MAX);
  same_as_glibc("[%.0d|%.0x|%#.0o|%#o|%#x|%#.3o|%#5.0x|%+.0d|% .0i]", 0, 0u, 0u, 0u, 0u, 8u, 0u, 0, 0);
  same_as_glibc("[%+05d|% 05d|%-+5d|%05.3d|%#08x|%#-8o|%0*d|%-*d]", 5, -5, 5, -5, 255u, 8u, -6, 3, 4, 9);
}

TEST(PrintCases, WidthsAndPrecisionsFromArguments) {
  same_as_glibc("[%*d|%-*d|%*.*f|%.*e|%*s]", -6, 1, 6, 2, 10, -3, 2.5, -1, 1.0, 0, "ab");
  same_as_glibc("[%.*s|%.*s]", 2, "abcdef", 0, "xyz");
  same_as_glibc("[%*c|%-*c]", 3, 'a', -3, 'b');
}

// The register road of va_arg: more integers than general registers, more doubles than
// vector registers, long doubles on the stack, in one call.
TEST(PrintCases, ManyArgumentsOfEveryClass) {
  same_as_glibc("%d %f %d %f %d %Lf %d %f %d %f %s %f %f %Lg %f %f %f %p %f %lld %La %a", 1, 1.5, 2, 2.5, 3, 3.5L,
                4, 4.5, 5, 5.5, "six", 6.5, 7.5, 7.25L, 8.5, 9.5, 10.5, nullptr, 11.5, 12ll, 1.0L, 0.1);
}

TEST(PrintCases, FloatingConversions) {
  const double values[] = {0.0, -0.0, 0.5, -1.5, 2.5, 99.85, 999999.5, 1e-5, 1e300, DBL_MAX, DBL_TRUE_MIN, DBL_MIN,
                           HUGE_VAL, -HUGE_VAL, NAN, -NAN, 0.1, 123456789.125};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; i += stride()) {
    double v = values[i];
    for (int dir : test::directions) {
      test::rounding_guard guard(dir);
      same_as_glibc("[%f|%.0f|%#.0f|%e|%.0e|%#.0E|%g|%#g|%#.2g|%G|%a|%.0a|%.3A|%#a|%.20a|%012.3f|%-12.3e|%+g|% a]", v,
                    v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v);
      same_as_glibc("[%.17g|%.18g|%.19g|%.17e|%.18e|%.6f|%.7f|%.20f|%30.20e|%-30.25g|%030.19f]", v, v, v, v, v, v,
                    v, v, v, v, v);
    }
  }
}

TEST(PrintCases, LongDoubleConversions) {
  const long double values[] = {0.0L, -0.0L, 1.0L, -1.5L, 0.1L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN,
                                1.0L + 0x1p-63L, 0x1.fffffffffffffffep0L, -0x1.fffffffffffffffep0L, HUGE_VALL,
                                -HUGE_VALL, (long double)NAN, 1e4000L};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; i += stride()) {
    long double v = values[i];
    for (int dir : test::directions) {
      test::rounding_guard guard(dir);
      same_as_glibc("[%Lf|%Le|%Lg|%La|%.0La|%.3LA|%#La|%.20La|%020La|%-12.3Le|%+Lg|%12.4Lf|%#Lg|%qe|%llg]", v, v, v,
                    v, v, v, v, v, v, v, v, v, v, v, v);
    }
  }
  // x87 patterns that are no canonical value: printed by libc
  long double unnormal;
  uint64_t significand = 0x4000000000000000;
  uint16_t exponent = 0x3fff;
  memcpy(&unnormal, &significand, 8);
  memcpy(reinterpret_cast<char*>(&unnormal) + 8, &exponent, 2);
  same_as_glibc("[%La|%Lf|%Le]", unnormal, unnormal, unnormal);
}

// glibc's print rounds by the x87 control word; a program that sets it apart from
// MXCSR still gets glibc's text.
TEST(PrintCases, X87AndSseDirectionsSetApart) {
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  for (unsigned rc = 0; rc < 4; ++rc) {
    unsigned short apart = (unsigned short)((cw & ~0xc00) | rc << 10);
    __asm__ volatile("fldcw %0" : : "m"(apart));
    same_as_glibc("[%.2f|%.0a|%g|%.1e|%d]", 0.125, 1.5, 0.1234565, -2.25, 3);
    __asm__ volatile("fldcw %0" : : "m"(cw));
  }
  unsigned csr = _mm_getcsr();
  for (unsigned rc = 0; rc < 4; ++rc) {
    _mm_setcsr((csr & ~0x6000u) | rc << 13);
    same_as_glibc("[%.2f|%.0a|%g|%.1e|%d]", 0.125, 1.5, 0.1234565, -2.25, 3);
    _mm_setcsr(csr);
  }
}

// A caller's FTZ/DAZ and x87 precision field change nothing.
TEST(PrintCases, ProcessorStateLeftBehind) {
  unsigned csr = _mm_getcsr();
  _mm_setcsr(csr | 0x8040);  // FTZ and DAZ
  same_as_glibc("[%g|%e|%.3f|%a|%.17g]", DBL_TRUE_MIN, 4.9e-320, 1e-310, 2.2e-308, 1e-315);
  _mm_setcsr(csr);
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  unsigned short single = (unsigned short)(cw & ~0x300);  // 24-bit precision
  __asm__ volatile("fldcw %0" : : "m"(single));
  same_as_glibc("[%Lg|%La|%.25Le|%g]", 0.1L, 1.0L / 3, 2.0L / 3, 1.0 / 3);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}

TEST(PrintCases, BenchmarkFormats) {
  for (int dir : test::directions) {
    test::rounding_guard guard(dir);
    same_as_glibc("%d", -123456);
    same_as_glibc("%s=%d", "key", 42);
    same_as_glibc("%lld %llu", LLONG_MIN, ULLONG_MAX);
    same_as_glibc("%08x", 0xbeefu);
    same_as_glibc("%.3f", 3.14159);
    same_as_glibc("%.2f", 19.995);
    same_as_glibc("%g", 1e-5);
    same_as_glibc("%.17g", 0.1);
    same_as_glibc("%e", -1.5e300);
    same_as_glibc("%-10s|%5d|%10.4f|%#x", "name", -42, 3.14159, 255u);
    same_as_glibc("%s %5d %-8s %.6f %x\n", "GET", 200, "/index", 0.000123, 48879u);
    same_as_glibc("{\"id\":%d,\"price\":%.2f,\"name\":\"%s\"}", 7, 9.995, "widget");
    same_as_glibc("%Lg", 1.0L / 3);
  }
}

TEST(PrintCases, CharactersAndStrings) {
  same_as_glibc("[%c|%c|%5c|%-5c|%05c]", 0, 255, 'x', 'y', 'z');
  std::string big(5000, 'q');
  same_as_glibc("[%s|%.4000s|%5010s]", big.c_str(), big.c_str(), big.c_str());
  same_as_glibc("[%s|%-20s|%20.3s|%.0s|%05s]", "", "left", "truncated", "gone", "zero");
}

// The directives printed without the directive reader, and their near neighbours that
// must reach it: 64-bit lengths on bare integers, bare floating conversions, one- and
// two-digit precisions on them, at every capacity of interest in every direction.
TEST(PrintCases, LeanRoadsAndTheirNeighbours) {
  for (int dir : test::directions) {
    test::rounding_guard guard(dir);
    same_as_glibc("[%ld|%lu|%lx|%lX|%lo|%li|%zu|%zd|%jd|%ju|%td|%tx|%lld|%llu|%llx|%llo]", LONG_MIN, ULONG_MAX,
                  0xfedcba9876543210ul, 0xabcul, 01234567ul, -1l, SIZE_MAX, ssize_t(-2), INTMAX_MIN, UINTMAX_MAX,
                  ptrdiff_t(-3), ptrdiff_t(255), LLONG_MIN, ULLONG_MAX, 0x1234ull, 077ull);
    for (double v : {0.0, -0.0, 1.0, -2.5, 0.125, 1e-7, 123456.789, -9.995, 1e15, 1e17, 1e22, -DBL_MAX,
                     DBL_TRUE_MIN, HUGE_VAL, double(-NAN)}) {
      same_as_glibc("[%f|%e|%g|%a|%F|%E|%G|%A]", v, v, v, v, v, v, v, v);
      same_as_glibc("[%.0f|%.1f|%.2f|%.9f|%.0e|%.2e|%.17e|%.0g|%.1g|%.17g|%.3a|%.13A|%.99f|%.25e|%.19g]", v, v, v, v,
                    v, v, v, v, v, v, v, v, v, v, v);
      // three digits, a length, a flag or a width after the '.' or the '%': the reader's
      same_as_glibc("[%.100f|%.2lf|%lf|%lg|%.f|%.e|%+.2f|% f|%1.2f|%-.1e|%.2Lf|%llf]", v, v, v, v, v, v, v, v, v, v,
                    (long double)v, (long double)v);
    }
    same_as_glibc("[%.2d|%.5x|%.3s|%.0s|%.2c|%.1p|%ls]", 7, 255u, "abcdef", "gone", 'c', nullptr, nullptr);
  }
  // a lean conversion before a directive only libc prints: the native text so far is
  // printed again by libc
  same_as_glibc("%lld %.2f %s %m", 1ll, 2.5, "x");
  same_as_glibc("%lu|%.3e|%'d|%C", 5ul, 1.5, 1234567, 'w');
}

// Literal runs, strings and padding of every length from 0 to 40, each at every
// capacity around it: the pieces in which they are copied and filled stay inside
// the capacity (the buffer ends at a guard page) and write every byte.
TEST(PrintCases, RunsStringsAndPaddingOfEveryLength) {
  std::string text = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH";
  for (size_t n = 0; n <= 40; n += stride()) {
    std::string run = text.substr(0, n);
    std::string s = text.substr(n % 7, n);
    same_as_glibc((run + "%d" + run).c_str(), 12);
    same_as_glibc("%s|%s", s.c_str(), run.c_str());
    same_as_glibc("[%*d|%-*d|%0*x|%*s]", int(n), -5, int(n), 6, int(n), 0xabu, int(n), "s");
  }
}

// Formats and string arguments whose zero byte is the last readable byte before a
// guard page, with literal runs and strings of every length from 0 to 40 (before,
// between and after conversions; bare, padded and cut by a precision): the scans of a
// run and of a string, which test several bytes a step, read nothing after the zero byte.
TEST(PrintCases, LiteralRunsAndStringsEndingAtAGuardPage) {
  static test::guarded_region formats, strings;
  std::string text = "abcdefghijklmnopqrstuvwxyz0123456789 |,:{}\"";
  for (size_t n = 0; n <= 40; ++n) {
    std::string run = text.substr(0, n);
    for (const std::string& f : {run, "%d" + run, run + "%d", "%d%%" + run + "%s" + run}) {
      const char* format = formats.place_terminated(f);
      char want_buf[200], got_buf[200];
      int r = snprintf(want_buf, sizeof want_buf, format, int(n), "x");
      errno = errno_before;
      EXPECT_EQ(c99_snprintf(got_buf, sizeof got_buf, format, int(n), "x"), r) << f;
      EXPECT_EQ(errno, errno_before) << f;
      EXPECT_STREQ(got_buf, want_buf) << f;
    }
    const char* arg = strings.place_terminated(run);
    same_as_glibc("[%s|%-12s|%12s|%.20s|%-45.41s]", arg, arg, arg, arg, arg);
  }
}

}  // namespace

namespace {

// The lean field road ("%5d", "%08x", "%-10s", "%#x", "%10.4f") and its 32-bit hex
// digits, which come from one word: every nibble value in every place and every digit
// count, under every flag set and width around the eight digits of the word, at every
// capacity around the text.
TEST(PrintCases, FieldsWithFlagsAndWidths) {
  std::vector<unsigned> hex = {0u, 1u, 0xffffffffu, 0x80000000u, 0x7fffffffu};
  for (unsigned place = 0; place < 8; ++place)
    for (unsigned nibble = 1; nibble < 16; ++nibble) hex.push_back((nibble << (4 * place)) | (1u << (4 * place)) / 2);
  for (size_t i = 0; i < hex.size(); i += stride()) {
    unsigned v = hex[i];
    same_as_glibc("[%x|%X|%08x|%08X|%#x|%#X|%#010x|%-9x|%3x|%#-12X|%.3x|%012.5x|%-#05x|%00x]", v, v, v, v, v, v, v,
                  v, v, v, v, v, v, v);
  }
  const char* flag_sets[] = {"", "-", "0", "#", "-0", "0#", "-#", "+", " ", "+0", "- "};
  for (const char* flags : flag_sets) {
    for (int width = 0; width <= 20; width += int(stride())) {
      std::string w = width ? std::to_string(width) : "";
      std::string f = std::string("[%") + flags + w + "d|%" + flags + w + "u|%" + flags + w + "x|%" + flags + w +
                      "X|%" + flags + w + "o|%" + flags + w + "s|%" + flags + w + ".4f|%" + flags + w + ".2e|%" +
                      flags + w + "g|%" + flags + w + ".1s|%" + flags + w + ".0d|%" + flags + w + ".7x]";
      for (int dir : test::directions) {
        test::rounding_guard guard(dir);
        same_as_glibc(f.c_str(), -42, 4000000000u, 0xbeefu, 0xabcdef12u, 0777u, "word", -3.14159, 2.5e-7, 1e100,
                      "xyz", 0, 0u);
      }
      same_as_glibc(f.c_str(), INT_MIN, 0u, 0u, 9u, 0u, nullptr, 9.99995, -0.0, NAN, nullptr, 7, 0x12345678u);
    }
  }
  // a third digit, a length, a '*' or a '%' after the flags: the full reader's
  same_as_glibc("[%100d|%5.100x|%-5hd|%05lx|%*d|%-5%|%5c|%5p]", 1, 2u, short(-3), 4ul, 6, 7, 'c', &hex);
}

}  // namespace

namespace {

// One double through a one-field format at every capacity from 0 (a null buffer) to two
// past the text, and a large one, the buffer ending at a guard page: glibc's bytes,
// result and errno, for c99_snprintf and __NCV_vsnprintf.
void at_every_capacity(const std::string& format, double v) {
  static test::guarded_region g;
  const char* f = format.c_str();
  int length = snprintf(nullptr, 0, f, v);
  ASSERT_GE(length, 0) << format;
  auto call = [&](size_t cap, int which) {
    char* buf = cap == 0 ? nullptr : g.tail(cap);
    if (buf) memset(buf, '\x5a', cap);
    errno = errno_before;
    int r = which == 0   ? snprintf(buf, cap, f, v)
            : which == 1 ? c99_snprintf(buf, cap, f, v)
                         : through_va_list(buf, cap, f, v);
    return outcome{r, errno, std::string(buf ? buf : "", cap)};
  };
  for (size_t n = 0; n <= size_t(length) + 3; ++n) {
    size_t cap = n <= size_t(length) + 2 ? n : 1000;
    outcome want = call(cap, 0);
    for (int which = 1; which <= 2; ++which) {
      outcome got = call(cap, which);
      ASSERT_EQ(got.result, want.result) << format << " of " << v << " (" << std::hexfloat << v << std::defaultfloat
                                         << ") capacity " << cap << (which == 1 ? " c99" : " va_list");
      ASSERT_EQ(got.error, want.error) << format << " of " << v << " capacity " << cap;
      ASSERT_EQ(got.bytes, want.bytes) << format << " of " << std::hexfloat << v << " capacity " << cap;
    }
  }
}

// "%f" at every native precision, of values with every integer-part length up to the
// native limit, so on both sides of the 10^14 units of the last decimal where the
// digits' layout changes: digits throughout, the values just under a power of ten that
// the rounding may carry into a new digit (to 10^14 units among them), zero and the
// magnitudes that round to zero or to one unit of the last place. Each value in every
// direction plain, and under a flag set and a width around its text's length (one byte
// less, equal, one more) taken in turn from the value and the direction, now and then
// with text after the field, at every capacity.
TEST(PrintCases, FixedFieldsOfEveryLengthAtEveryCapacity) {
  const char* flag_sets[] = {"", "-", "+", " ", "0", "#", "+0", "-#", " 0", "-+#", "#0"};
  constexpr size_t flag_count = sizeof flag_sets / sizeof flag_sets[0];
  size_t index = 0;
  for (int p = 0; p <= 6; ++p) {
    double unit = pow(10.0, -p);
    std::vector<double> values = {0.0, 0.3 * unit, 0.5 * unit, 0.7 * unit, 1.5 * unit, 0.25, 0.5 + unit / 2};
    const char digits[] = "987654321098765432";
    for (int d = 1; d <= 18 - p; ++d) {
      values.push_back(strtod((std::string(digits, size_t(d)) + ".4321987").c_str(), nullptr));
      values.push_back(pow(10.0, d - 1));
      values.push_back(nextafter(pow(10.0, d) - unit / 2, 0.0));  // may carry into d + 1 digits
      values.push_back(pow(10.0, d) - unit / 2);
    }
    for (double magnitude : values) {
      for (double v : {magnitude, -magnitude}) {
        if (index++ % stride()) continue;
        for (int dir = 0; dir < 4; ++dir) {
          test::rounding_guard guard(test::directions[dir]);
          std::string plain = "%." + std::to_string(p) + "f";
          at_every_capacity(plain, v);
          size_t turn = index + size_t(dir);
          std::string flags = flag_sets[turn % flag_count];
          std::string unpadded = "%" + flags + "." + std::to_string(p) + "f";
          int width = snprintf(nullptr, 0, unpadded.c_str(), v) + int(turn / flag_count % 3) - 1;
          std::string field = "%" + flags + std::to_string(width) + "." + std::to_string(p) + "f";
          at_every_capacity(turn % 2 ? field : field + "|x", v);
        }
      }
    }
  }
  // the task's own forms
  for (int dir : test::directions) {
    test::rounding_guard guard(dir);
    for (double v : {3.14159, -2.5, 0.0005, 123456789012.9995, -99999999999.99951})
      for (const char* f : {"%10.4f", "%-12.3f", "%+.2f", "% 08.3f", "%#.0f", "%-#5.0f|"}) at_every_capacity(f, v);
  }
}

}  // namespace
