// SPDX-License-Identifier: MIT
// Texts with more digits than an int can count (over 2^31): the digit and exponent
// counters must stay exact. The text is one block of '0' characters mapped again and
// again (copy on write where a digit or the exponent is written), ending right before
// a PROT_NONE page.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "float_parse/fp_env.h"
#include "numtext.h"

namespace {

class zeros_region {
 public:
  static constexpr size_t block = size_t(1) << 20;

  // n bytes of '0' (n a multiple of the block size), then an inaccessible page.
  explicit zeros_region(size_t n) : size_(n) {
    page_ = size_t(sysconf(_SC_PAGESIZE));
    int fd = memfd_create("zeros", 0);
    if (fd < 0 || ftruncate(fd, off_t(block)) != 0) abort();
    void* one = mmap(nullptr, block, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    memset(one, '0', block);
    munmap(one, block);
    void* base = mmap(nullptr, n + page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) abort();
    base_ = static_cast<char*>(base);
    for (size_t off = 0; off < n; off += block)
      if (mmap(base_ + off, block, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) abort();
    close(fd);
  }
  ~zeros_region() { munmap(base_, size_ + page_); }
  zeros_region(const zeros_region&) = delete;
  zeros_region& operator=(const zeros_region&) = delete;

  char* begin() const { return base_; }
  char* end() const { return base_ + size_; }

  // Writes s at p, remembering the old bytes for restore().
  void write(char* p, const std::string& s) {
    saved_.push_back({p, std::string(p, s.size())});
    memcpy(p, s.data(), s.size());
  }
  void restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) memcpy(it->first, it->second.data(), it->second.size());
    saved_.clear();
  }

 private:
  char* base_;
  size_t size_, page_;
  std::vector<std::pair<char*, std::string>> saved_;
};

constexpr size_t huge = (size_t(1) << 31) + 2 * zeros_region::block;  // more digits than INT_MAX

// '1', more than 2^31 zeros and "e-9999999", the terminator the last readable byte:
// the dropped digits raise the exponent beyond the int range, and no written exponent
// (seven digits at most) brings it back. The value, about 10^2137483650, overflows.
TEST(HugeText, DroppedDigitsBeyondIntRange) {
  zeros_region r(huge);
  const std::string tail = "e-9999999";
  r.write(r.begin(), "1");
  r.write(r.end() - tail.size() - 1, tail + '\0');
  char* end;
  test::mark_errno();
  EXPECT_EQ(__NCV_string_to_double(r.begin(), &end), HUGE_VAL);
  EXPECT_EQ(end, r.end() - 1);
  EXPECT_TRUE(test::erange_set());
  test::mark_errno();
  EXPECT_EQ(__NCV_string_to_float(r.begin(), &end), HUGE_VALF);
  EXPECT_EQ(end, r.end() - 1);
  EXPECT_TRUE(test::erange_set());
  test::mark_errno();
  EXPECT_EQ(__NCV_string_to_long_double(r.begin(), &end), HUGE_VALL);
  EXPECT_EQ(end, r.end() - 1);
  EXPECT_TRUE(test::erange_set());
}

// "0." and more than 2^31 zeros after the point, then "15e+9999999": the adjustment
// falls below the int range; the value, about 10^-2137483650, is zero with ERANGE.
TEST(HugeText, FractionDigitsBeyondIntRange) {
  zeros_region r(huge);
  const std::string tail = "15e+9999999";
  r.write(r.begin() + 1, ".");
  r.write(r.end() - tail.size() - 1, tail + '\0');
  char* end;
  test::mark_errno();
  EXPECT_EQ(__builtin_bit_cast(uint64_t, __NCV_string_to_double(r.begin(), &end)), 0u);
  EXPECT_EQ(end, r.end() - 1);
  EXPECT_TRUE(test::erange_set());
  test::mark_errno();
  EXPECT_EQ(__builtin_bit_cast(uint32_t, __NCV_string_to_float(r.begin(), &end)), 0u);
  EXPECT_TRUE(test::erange_set());
  test::mark_errno();
  EXPECT_EQ(__NCV_string_to_long_double(r.begin(), &end), 0.0L);
  EXPECT_EQ(end, r.end() - 1);
  EXPECT_TRUE(test::erange_set());
}

// A digit run of INT_MAX characters, the last readable one: D - 19 is counted exactly,
// and with the largest exponent the sum leaves the int range and is infinity.
TEST(HugeText, DigitRunOfIntMaxDigits) {
  zeros_region r(huge);
  char* digits = r.end() - INT_MAX;
  r.write(digits, "1");
  char* end;
  test::mark_errno();
  // 10^18 x 10^(INT_MAX - 19) x 10^(19 - INT_MAX) = 10^18
  EXPECT_EQ(__NCV_str_to_d(digits, INT_MAX, 19 - INT_MAX, &end), 1e18);
  EXPECT_EQ(end, r.end());
  EXPECT_EQ(__NCV_str_to_f(digits, INT_MAX, 9 - INT_MAX, &end), 1e8f);
  EXPECT_EQ(__NCV_str_to_ld(digits, INT_MAX, 19 - INT_MAX, &end), 1e18L);
  EXPECT_EQ(end, r.end());
  EXPECT_TRUE(test::errno_untouched());
  EXPECT_EQ(__NCV_str_to_d(digits, INT_MAX, INT_MAX, &end), HUGE_VAL);
  EXPECT_TRUE(test::erange_set());
}

}  // namespace
