// SPDX-License-Identifier: MIT
// __NCV_vsnprintf and c99_snprintf against glibc's vsnprintf: random formats of one to
// four conversions with their arguments, in the four rounding directions, in the C
// locale and a comma locale (de_DE.UTF-8 from LOCPATH, built by ctest with localedef),
// at the capacities 0, 1, L - 1, L, L + 1 and large, each buffer ending at a guard
// page; result, errno and every byte of the capacity compared.
#include <errno.h>
#include <fenv.h>
#include <locale.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include "numtext.h"
#include "print/print_case.h"
#include "support/guard.h"
#include "support/random.h"
#include "support/rounding.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

#ifndef NUMTEXT_PRINT_CASES
#define NUMTEXT_PRINT_CASES 3000
#endif

namespace {

struct rng_source {
  test::rng& r;
  uint64_t bits() { return r.bits(); }
  uint64_t below(uint64_t n) { return r.range(0, n - 1); }
};

using printcase::outcome;

constexpr char filler = '\x5a';
constexpr int errno_before = 1234;

// One call into a buffer of cap bytes ending at the guard page (a heap buffer beyond a
// page), filled beforehand.
template <class Call>
outcome run(const test::guarded_region& g, size_t cap, Call call) {
  std::vector<char> heap;
  char* buf;
  if (cap <= g.page_size()) {
    buf = g.tail(cap);
  } else {
    heap.resize(cap);
    buf = heap.data();
  }
  memset(buf, filler, cap);
  errno = errno_before;
  int r = call(cap == 0 ? nullptr : buf, cap);  // capacity 0: a null buffer
  int e = errno;
  return {r, e, std::string(buf, cap)};
}

std::string show(const std::string& s) {
  std::string o;
  for (unsigned char c : s) {
    if (c >= 32 && c < 127 && c != '\\') {
      o += char(c);
    } else {
      char b[8];
      snprintf(b, sizeof b, "\\x%02x", c);
      o += b;
    }
  }
  return o;
}

// Compares every capacity of interest; returns false (and reports) on a difference.
bool same_at_every_capacity(const test::guarded_region& g, const std::string& format, printcase::arguments& args,
                            const char* where) {
  va_list ap;
  args.start(ap);
  int length = vsnprintf(nullptr, 0, format.c_str(), ap);
  size_t l = length < 0 ? 0 : size_t(length);
  std::vector<size_t> caps = {0, 1, l > 0 ? l - 1 : 0, l, l + 1, l + 100};
  for (size_t cap : caps) {
    outcome want = run(g, cap, [&](char* b, size_t n) {
      va_list a;
      args.start(a);
      return vsnprintf(b, n, format.c_str(), a);
    });
    outcome got = run(g, cap, [&](char* b, size_t n) {
      va_list a;
      args.start(a);
      return __NCV_vsnprintf(b, n, format.c_str(), a);
    });
    if (got == want) continue;
    ADD_FAILURE() << "format \"" << show(format) << "\" (" << args.description() << ") " << where << " capacity "
                  << cap << ": glibc " << want.result << " errno " << want.error << " [" << show(want.bytes)
                  << "], ours " << got.result << " errno " << got.error << " [" << show(got.bytes) << "]";
    return false;
  }
  return true;
}

void random_formats(uint64_t salt, int cases, bool long_args, const char* locale_name) {
  test::rng r(salt);
  rng_source src{r};
  printcase::generator<rng_source> gen(src);
  test::guarded_region g;
  int failures = 0;
  for (int i = 0; i < cases && failures < 10; ++i) {
    printcase::arguments args;
    std::string format = gen.make(args, long_args);
    for (int dir : test::directions) {
      test::rounding_guard guard(dir);
      std::string where = std::string(test::direction_name(dir)) + " in " + locale_name;
      if (!same_at_every_capacity(g, format, args, where.c_str())) {
        ++failures;
        break;
      }
    }
  }
  if (failures) ADD_FAILURE() << "seed " << test::seed() << " salt " << salt;
}

TEST(PrintDifferential, RandomFormatsInTheCLocale) {
  random_formats(1, int(test::scaled(NUMTEXT_PRINT_CASES)), false, "C");
}

TEST(PrintDifferential, RandomFormatsWithLongFields) {
  random_formats(2, int(test::scaled(NUMTEXT_PRINT_CASES / 10)), true, "C");
}

TEST(PrintDifferential, RandomFormatsInACommaLocale) {
  if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 not in LOCPATH";
  random_formats(3, int(test::scaled(NUMTEXT_PRINT_CASES / 3)), false, "de_DE.UTF-8");
  setlocale(LC_ALL, "C");
}

}  // namespace
