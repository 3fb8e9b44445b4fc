// SPDX-License-Identifier: MIT
// The peer vectors of parse-number-fxx-test-data: every text gives its double and its
// float bit for bit, read to its end, in both forms; and glibc's answer in every
// direction (every row under the long label, a sample of them by default).
#include <gtest/gtest.h>

#include <fstream>

#include "exact_parse/oracle.h"

#ifndef NUMTEXT_TESTDATA_DIR
#define NUMTEXT_TESTDATA_DIR "/work/shared/testdata"
#endif
#ifndef NUMTEXT_SWEEP_SCALE
#define NUMTEXT_SWEEP_SCALE 1
#endif

namespace {

struct row {
  std::string text;
  uint32_t f32;
  bool has_f32;  // "-" where the source gives no float
  uint64_t f64;
};

const std::vector<row>& rows() {
  static const std::vector<row> all = [] {
    std::vector<row> v;
    std::ifstream in(std::string(NUMTEXT_TESTDATA_DIR) + "/parse-number-sample.tsv");
    std::string line;
    std::getline(in, line);  // source line f16bits f32bits f64bits text
    while (std::getline(in, line)) {
      std::vector<std::string> cols;
      size_t at = 0;
      for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) cols.push_back(line.substr(at, tab - at));
      cols.push_back(line.substr(at));
      if (cols.size() < 6) continue;
      v.push_back({cols[5], uint32_t(strtoul(cols[3].c_str(), nullptr, 16)), cols[3] != "-",
                   strtoull(cols[4].c_str(), nullptr, 16)});
    }
    return v;
  }();
  return all;
}

TEST(PeerVectors, ValuesToNearest) {
  if (rows().empty()) GTEST_SKIP() << "no parse-number sample under " NUMTEXT_TESTDATA_DIR;
  int failures = 0;
  for (const row& r : rows()) {
    char* end;
    double d = __NCV_strtod(r.text.c_str(), &end);
    bool ok = __builtin_bit_cast(uint64_t, d) == r.f64 && end == r.text.c_str() + r.text.size();
    double dn = __NCV_strntod(r.text.data(), r.text.size(), &end);
    ok = ok && __builtin_bit_cast(uint64_t, dn) == r.f64 && end == r.text.c_str() + r.text.size();
    float f = __NCV_strtof(r.text.c_str(), &end);
    ok = ok && (!r.has_f32 || __builtin_bit_cast(uint32_t, f) == r.f32) && end == r.text.c_str() + r.text.size();
    float fn = __NCV_strntof(r.text.data(), r.text.size(), &end);
    ok = ok && (!r.has_f32 || __builtin_bit_cast(uint32_t, fn) == r.f32);
    if (!ok && ++failures <= 10)
      ADD_FAILURE() << r.text << ": double " << std::hex << __builtin_bit_cast(uint64_t, d) << " / "
                    << __builtin_bit_cast(uint64_t, dn) << " want " << r.f64 << ", float "
                    << __builtin_bit_cast(uint32_t, f) << " / " << __builtin_bit_cast(uint32_t, fn) << " want "
                    << r.f32;
  }
  EXPECT_EQ(failures, 0);
}

template <class T>
void rows_against_glibc() {
  if (rows().empty()) GTEST_SKIP() << "no parse-number sample under " NUMTEXT_TESTDATA_DIR;
  const size_t step = NUMTEXT_SWEEP_SCALE > 1 ? 1 : 16, n = test::value_bytes<T>;
  int failures = 0;
  for (size_t i = 0; i < rows().size() && failures < 10; i += step) {
    const std::string& text = rows()[i].text;
    for (int dir : test::directions) {
      test::rounding_guard d(dir);
      test::outcome want = test::glibc<T>(text.c_str()), got = test::drop_in<T>(text.c_str());
      test::outcome counted = test::drop_in_counted<T>(text.data(), text.size());
      if (got == want && counted == want) continue;
      ++failures;
      ADD_FAILURE() << text << " " << test::direction_name(dir) << ": glibc " << test::describe(want, n)
                    << ", zero-terminated " << test::describe(got, n) << ", counted " << test::describe(counted, n);
    }
  }
}

TEST(PeerVectors, FloatInEveryDirection) { rows_against_glibc<float>(); }
TEST(PeerVectors, DoubleInEveryDirection) { rows_against_glibc<double>(); }
TEST(PeerVectors, LongDoubleInEveryDirection) { rows_against_glibc<long double>(); }

}  // namespace
