/* SPDX-License-Identifier: MIT */
// Random print calls for the differential test and the fuzz target: a format of literal
// runs and one to four conversions (random flags, widths, precisions, "*" arguments,
// lengths; now and then something only libc prints), its arguments, and a va_list that
// holds them, so that glibc's vsnprintf and __NCV_vsnprintf read the same list.
//
// The va_list is built by hand as the x86-64 System V ABI lays it out: with the
// register save area used up (gp_offset 48, fp_offset 176), va_arg reads every argument
// from the overflow area in order, 8 bytes an integer, pointer or double, 16 bytes
// aligned to 16 a long double. The register road of va_arg is the compiler's own and
// is taken by the tests that call c99_snprintf directly.
#ifndef NUMTEXT_TESTS_PRINT_PRINT_CASE_H
#define NUMTEXT_TESTS_PRINT_PRINT_CASE_H

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace printcase {

struct va_layout {
  unsigned gp_offset;
  unsigned fp_offset;
  void* overflow_arg_area;
  void* reg_save_area;
};
static_assert(sizeof(va_layout) == sizeof(va_list));

class arguments {
 public:
  void integer(long long v) { put(&v, 8, 8); describe("%lld", v); }
  void pointer(const void* v) { put(&v, 8, 8); describe("ptr %p", v); }
  void real(double v) {
    put(&v, 8, 8);
    describe("%a", v);
  }
  void extended(long double v) {
    put(&v, 10, 16);
    describe("%La", v);
  }
  // A va_list over the arguments, read from the start; valid while *this lives.
  void start(va_list ap) {
    va_layout l{48, 176, area_.data(), nullptr};
    memcpy(ap, &l, sizeof l);
  }
  const std::string& description() const { return text_; }

 private:
  void put(const void* v, size_t n, size_t align) {
    size_t at = (size_ + align - 1) / align * align;
    size_ = at + (align == 16 ? 16 : 8);
    if (area_.size() * 16 < size_) area_.resize(area_.size() * 2 + 4);
    memcpy(reinterpret_cast<char*>(area_.data()) + at, v, n);
  }
  template <class T>
  void describe(const char* f, T v) {
    char b[64];
    snprintf(b, sizeof b, f, v);
    text_ += text_.empty() ? "" : ", ";
    text_ += b;
  }
  struct alignas(16) slot {
    char bytes[16];
  };
  std::vector<slot> area_ = std::vector<slot>(64);
  size_t size_ = 0;
  std::string text_;
};

// The strings a "%s" may print; null among them.
inline const char* const strings[] = {nullptr, "", "a", "hello", "with space", "\xe9\xff bytes",
                                      "a rather longer string of forty-one bytes", "12345"};

// Doubles worth printing: specials, extremes, subnormals, ties and near-ties.
inline double special_double(uint64_t i) {
  static const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 0.125, -0.125, 2.5, 1.5, 9.5, 0.05, 1e-5, 1e-4,
                                  123456.0, 1234567.0, 9.9999996, 1e23, 1e100, 1e300, 1.5e300, DBL_MAX,
                                  -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 4.9e-322, 0.1, 999999999999.9999, 1e12,
                                  1e17, 0.004, 0.005, 9.96, 0.96, HUGE_VAL, -HUGE_VAL, NAN, -NAN,
                                  1.03125, 1.96875, 0x1.fffffffffffffp0, 0x1.08p0, 3.0, 100.0, 1e-10};
  return values[i % (sizeof values / sizeof values[0])];
}

// Draws from the source: Source has uint64_t bits() and uint64_t below(n) (< n).
template <class Source>
class generator {
 public:
  explicit generator(Source& s) : s_(s) {}

  // The format and its arguments; long_args: the "*" values and precisions may be
  // large (thousands of bytes a field).
  std::string make(arguments& args, bool long_args = false) {
    long_ = long_args;
    std::string f;
    int conversions = 1 + int(s_.below(4));
    for (int i = 0; i < conversions; ++i) {
      literal(f);
      conversion(f, args);
    }
    literal(f);
    if (s_.below(60) == 0) f += "%";  // a format ending in '%'
    return f;
  }

 private:
  void literal(std::string& f) {
    static const char chars[] = "ab =|{}\":,.\n\t-0x9\xe9%";
    size_t n = s_.below(4) == 0 ? 0 : s_.below(12);
    for (size_t i = 0; i < n; ++i) {
      char c = chars[s_.below(sizeof chars - 1)];
      if (c == '%')
        f += "%%";
      else
        f += c;
    }
  }

  void flags(std::string& f) {
    static const char chars[] = "-+ #0";
    size_t n = s_.below(3) == 0 ? s_.below(4) : 0;
    for (size_t i = 0; i < n; ++i) f += chars[s_.below(5)];
    if (s_.below(200) == 0) f += s_.below(2) ? "'" : "I";  // libc's flags
  }

  int star_value() {
    switch (s_.below(10)) {
      case 0: return -int(s_.below(30));
      case 1: return long_ ? int(s_.below(5000)) : int(s_.below(300));
      case 2: return -1;
      default: return int(s_.below(25));
    }
  }

  void width(std::string& f, arguments& args) {
    switch (s_.below(5)) {
      case 0: f += std::to_string(1 + s_.below(30)); break;
      case 1:
        f += '*';
        args.integer(star_value());
        break;
      default: break;
    }
  }

  void precision(std::string& f, arguments& args) {
    switch (s_.below(6)) {
      case 0: f += '.'; break;
      case 1: f += "." + std::to_string(s_.below(long_ ? 600 : 25)); break;
      case 2: f += "." + std::to_string(s_.below(8)); break;
      case 3:
        f += ".*";
        args.integer(star_value());
        break;
      default: break;
    }
  }

  long long integer_value() {
    switch (s_.below(6)) {
      case 0: return (long long)(s_.below(3)) - 1;
      case 1: {
        static const long long v[] = {LLONG_MIN, LLONG_MAX, INT_MIN, INT_MAX, UINT_MAX, 255, 256, 65535, 65536,
                                      -129, 0x8000, 1000000000, 99999999};
        return v[s_.below(sizeof v / sizeof v[0])];
      }
      case 2: return (long long)(s_.bits() >> s_.below(64));
      default: return (long long)s_.bits();
    }
  }

  double double_value() {
    switch (s_.below(5)) {
      case 0: return special_double(s_.below(1000));
      case 1: {  // a decimal with few digits, scaled
        double v = double(s_.below(100000)) / double(1 + s_.below(1000));
        return s_.below(2) ? -v : v;
      }
      case 2: {  // a subnormal or tiny
        uint64_t b = s_.bits() >> (12 + s_.below(40));
        return bit_cast_double(b | (s_.below(2) ? 0x8000000000000000ull : 0));
      }
      default: return bit_cast_double(s_.bits());
    }
  }

  long double long_double_value() {
    switch (s_.below(4)) {
      case 0: return (long double)double_value();
      case 1: {  // any pattern, canonical or not
        uint64_t sig = s_.bits();
        uint16_t se = uint16_t(s_.bits());
        return make_ld(se, sig);
      }
      default: {  // canonical, with the integer bit as the exponent field wants
        uint64_t sig = s_.bits() >> s_.below(8);
        uint16_t se = uint16_t(s_.below(4) ? 0x3f00 + s_.below(0x200) : s_.bits());
        if ((se & 0x7fff) == 0)
          sig &= ~(1ull << 63);
        else
          sig |= 1ull << 63;
        return make_ld(se, sig);
      }
    }
  }

  void conversion(std::string& f, arguments& args) {
    f += '%';
    if (s_.below(150) == 0) {  // %m, an unknown conversion, wide characters: libc's
      static const char* const others[] = {"m", "y", "C", "lc"};
      const char* o = others[s_.below(4)];
      f += o;
      if (o[0] == 'C' || o[0] == 'l') args.integer('w');
      return;
    }
    flags(f);
    width(f, args);
    precision(f, args);
    static const char convs[] = "diouxXcspeEfFgGaA";
    char c = convs[s_.below(sizeof convs - 1)];
    switch (c) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': {
        static const char* const lens[] = {"", "", "", "hh", "h", "l", "ll", "q", "j", "z", "t", "L"};
        f += lens[s_.below(12)];
        f += c;
        args.integer(integer_value());
        return;
      }
      case 'c':
        f += c;
        args.integer((long long)s_.below(256));
        return;
      case 's':
        f += c;
        args.pointer(strings[s_.below(sizeof strings / sizeof strings[0])]);
        return;
      case 'p':
        f += c;
        args.pointer(s_.below(3) == 0 ? nullptr : reinterpret_cast<const void*>(uintptr_t(s_.bits() >> s_.below(64))));
        return;
      default:
        switch (s_.below(6)) {
          case 0:
            f += "L";
            f += c;
            args.extended(long_double_value());
            return;
          case 1:
            f += s_.below(2) ? "q" : "ll";
            f += c;
            args.extended(long_double_value());
            return;
          case 2: f += "l"; [[fallthrough]];
          default:
            f += c;
            args.real(double_value());
            return;
        }
    }
  }

  static double bit_cast_double(uint64_t b) {
    double d;
    memcpy(&d, &b, 8);
    return d;
  }
  static long double make_ld(uint16_t se, uint64_t sig) {
    long double v = 0;
    memcpy(&v, &sig, 8);
    memcpy(reinterpret_cast<char*>(&v) + 8, &se, 2);
    return v;
  }

  Source& s_;
  bool long_ = false;
};

// What a call gives: its result, errno, and the buffer's bytes.
struct outcome {
  int result;
  int error;
  std::string bytes;
  bool operator==(const outcome& o) const { return result == o.result && error == o.error && bytes == o.bytes; }
};

}  // namespace printcase

#endif
