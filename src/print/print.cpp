// SPDX-License-Identifier: MIT
// c99_snprintf and __NCV_vsnprintf: glibc's vsnprintf, its text, result and errno, for
// every buffer, capacity, format and argument list, printed natively where the format
// allows.
//
// One pass over the format prints it: each literal run and conversion is written
// straight into the caller's buffer as the pass meets it (print/conversions.h), and no
// directive is kept. What the pass meets that the native road does not print sends the
// call to libc's vsnprintf with the arguments as the caller passed them (c99_snprintf
// starts its list again, __NCV_vsnprintf keeps a copy taken before the pass), which
// prints the whole text again from its first byte:
//   - a directive outside the native grammar (print/format_scan.h);
//   - at the first floating conversion, a decimal point other than "." or x87 and SSE
//     rounding directions that differ (glibc's print rounds by the x87 control word,
//     the native double roads by MXCSR, and only where they agree are the two texts
//     the same); both are read once per call, and only by a call that has such a
//     conversion;
//   - a text longer than INT_MAX (glibc's -1 and EOVERFLOW, with what glibc writes
//     before it stops), a '#' flag or a precision of 2^30 or more on a conversion only
//     the wide, exact and long double formatters print, a non-canonical long double,
//     a failure of such a print.
// What the pass wrote before it stopped is a prefix of glibc's text: glibc prints a
// format from left to right into the buffer (its positional road, too, goes on after
// the conversions already printed), so every byte of it is written again, and the
// byte that a field's layout may store after its text lies at or before the place of
// glibc's zero byte.
#include <langinfo.h>
#include <limits.h>
#include <stdarg.h>

#include "common/rounding_direction.h"
#include "numtext.h"
#include "print/conversions.h"
#include "print/print_tables.h"

extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

namespace ncv::print {
namespace {

// The decimal point of the calling thread's locale is exactly ".".
NCV_ALWAYS_INLINE bool point_is_dot() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix[0] == '.' && radix[1] == '\0';
}

__attribute__((noinline, cold)) int handed_over(char* buf, size_t cap, const char* format, va_list args) {
  return __vsnprintf_chk(buf, cap, fortify_flag, no_object_size, format, args);
}

// A width from the arguments: negative means '-' and its magnitude. INT_MIN, whose
// magnitude is no int, is left to libc (false).
NCV_ALWAYS_INLINE bool resolve_width(int32_t w, field* f) {
  if (w < 0) {
    if (w == INT_MIN) return false;
    f->flags |= left;
    w = -w;
  }
  f->width = w;
  return true;
}

// A double's conversion with flags, a width or a "*": one copy of the code out of the
// loop. The bare ones and "%.2f" inline their own copy, whose field the compiler knows
// (%g 1.15x, %e 1.16x in instructions); two inlined copies in the loop took clang's
// instrumented builds (the fuzz targets) minutes to compile.
__attribute__((noinline)) field_end framed_double(char* buf, size_t limit, uint64_t pos, field f, char c,
                                                 double value, direction dir) {
  sink out = sink::resume(buf, limit, pos);
  bool ok = double_conversion(out, f, c, value, dir);
  return {out.length(), ok};
}

// The text of one conversion; false: the call goes to libc.
NCV_ALWAYS_INLINE bool convert(sink& out, const directive& s, va_list args, direction dir) {
  field f{s.flags, s.width, s.precision};
  if (__builtin_expect(s.width == from_argument, 0)) {
    f.width = 0;
    if (!resolve_width(va_arg(args, int), &f)) return false;
  }
  if (__builtin_expect(s.precision == from_argument, 0)) {
    int p = va_arg(args, int);
    f.precision = p < 0 ? absent : p;
  }
  switch (s.what) {
    case kind::signed_integer:
      switch (s.len) {
        case length::bare_wide: plain_signed<uint64_t>(out, uint64_t(va_arg(args, long long))); return true;
        case length::none: signed_conversion<uint32_t>(out, f, uint32_t(va_arg(args, int))); return true;
        case length::hh: signed_conversion<uint32_t>(out, f, uint32_t(int(static_cast<signed char>(va_arg(args, int))))); return true;
        case length::h: signed_conversion<uint32_t>(out, f, uint32_t(int(static_cast<short>(va_arg(args, int))))); return true;
        default: signed_conversion<uint64_t>(out, f, uint64_t(va_arg(args, long long))); return true;
      }
    case kind::unsigned_integer:
      switch (s.len) {
        case length::bare_wide: plain_unsigned<uint64_t>(out, va_arg(args, unsigned long long), s.conversion); return true;
        case length::none: unsigned_conversion<uint32_t>(out, f, va_arg(args, unsigned), s.conversion); return true;
        case length::hh: unsigned_conversion<uint32_t>(out, f, static_cast<unsigned char>(va_arg(args, unsigned)), s.conversion); return true;
        case length::h: unsigned_conversion<uint32_t>(out, f, static_cast<unsigned short>(va_arg(args, unsigned)), s.conversion); return true;
        default: unsigned_conversion<uint64_t>(out, f, va_arg(args, unsigned long long), s.conversion); return true;
      }
    case kind::string: string_conversion(out, f, va_arg(args, const char*)); return true;
    case kind::character: char_conversion(out, f, va_arg(args, int)); return true;
    case kind::pointer: pointer_conversion(out, f, va_arg(args, const void*)); return true;
    case kind::binary64:
      return out.take(
          framed_double(out.buffer(), out.limit(), out.length(), f, s.conversion, va_arg(args, double), dir));
    default:
      return out.take(long_double_conversion(out.buffer(), out.limit(), out.length(), f, s.conversion,
                                             va_arg(args, long double), dir));
  }
}

// The floating conversions' surroundings, read at the first one a call meets.
struct environment {
  bool read = false;
  bool native = false;  // the point is "." and the two rounding directions agree
  direction dir = to_nearest;
};

NCV_ALWAYS_INLINE bool native_floats(environment& env) {
  if (!env.read) {
    env.read = true;
    env.dir = x87_direction();
    env.native = env.dir == sse_direction() && point_is_dot();
  }
  return env.native;
}

NCV_ALWAYS_INLINE bool is_double_conversion(char c) { return lead(print_byte_class[uint8_t(c)]) == lead::binary64; }

// A double's conversion at p without flags, width or length.
NCV_ALWAYS_INLINE const char* plain_double(sink& out, const char* p, int32_t precision, va_list args,
                                           environment& env) {
  if (!native_floats(env)) return nullptr;
  if (!double_conversion(out, field{0, 0, precision}, *p, va_arg(args, double), env.dir)) return nullptr;
  return p + 1;
}

// A 64-bit integer's conversion character at p after its length, printed; nullptr (and
// nothing read) for any other byte.
NCV_ALWAYS_INLINE const char* plain_wide(sink& out, const char* p, va_list args) {
  switch (*p) {
    case 'd': case 'i': plain_signed<uint64_t>(out, uint64_t(va_arg(args, long long))); return p + 1;
    case 'u': case 'x': case 'X': case 'o':
      plain_unsigned<uint64_t>(out, va_arg(args, unsigned long long), *p);
      return p + 1;
    default: return nullptr;
  }
}

// Up to two digits at p into *value; false for a third.
NCV_ALWAYS_INLINE bool short_number(const char*& p, int32_t* value) {
  int32_t v = 0;
  if (is_digit(*p)) {
    v = *p++ - '0';
    if (is_digit(*p)) v = v * 10 + (*p++ - '0');
    if (is_digit(*p)) return false;
  }
  *value = v;
  return true;
}

// A directive at p (after its '%') of flags, a width and a precision of at most two
// digits each and a conversion d i u o x X s e E f F g G a A without a length, read
// into *s; returns the byte after the conversion, or nullptr for every other directive
// (which the full reader then reads from p).
NCV_ALWAYS_INLINE const char* lean_field(const char* p, directive* s) {
  uint8_t flags = 0;
  for (uint8_t bit; (bit = print_flag_bit[uint8_t(*p)]) != 0; ++p) flags |= bit;
  s->flags = flags;
  s->precision = absent;
  if (!short_number(p, &s->width)) return nullptr;
  if (*p == '.') {
    ++p;
    if (!short_number(p, &s->precision)) return nullptr;
  }
  s->len = length::none;
  s->conversion = *p;
  uint8_t c = print_byte_class[uint8_t(*p)];
  if (!((lean_classes >> c) & 1)) return nullptr;
  s->what = kind(c);
  return p + 1;
}

// The directive after the '%' at p[-1], printed; returns the byte after it, or nullptr
// when the call goes to libc. The common directives, a bare conversion ("%d", "%s",
// "%lld", "%f") or a double's with a short precision ("%.2f"), are printed without the
// directive reader.
NCV_ALWAYS_INLINE const char* conversion(sink& out, const char* p, va_list args, environment& env) {
  directive s;
  const char* next;
  switch (lead(print_byte_class[uint8_t(*p)])) {
    case lead::signed_integer: plain_signed<uint32_t>(out, uint32_t(va_arg(args, int))); return p + 1;
    case lead::unsigned_integer: plain_unsigned<uint32_t>(out, va_arg(args, unsigned), *p); return p + 1;
    case lead::string: plain_string(out, va_arg(args, const char*)); return p + 1;
    case lead::percent: out.put('%'); return p + 1;
    case lead::wide_length: {
      // "%ld", "%llu", "%zx": 64 bits, no flags, width or precision
      const char* q = plain_wide(out, p + 1 + (p[0] == 'l' && p[1] == 'l'), args);
      if (q != nullptr) return q;
      break;
    }
    case lead::binary64: return plain_double(out, p, absent, args, env);
    case lead::precision: {
      // "%.2f", "%.17g": a precision of one or two digits, no flags, width or length
      const char* q = p + 1;
      if (!is_digit(*q)) break;
      int32_t precision = *q++ - '0';
      if (is_digit(*q)) precision = precision * 10 + (*q++ - '0');
      if (!is_double_conversion(*q)) break;
      return plain_double(out, q, precision, args, env);
    }
    case lead::directive:
      // "%5d", "%08x", "%-10s", "%#x", "%10.4f": flags, a width and a precision of at
      // most two digits each, no length; read here, printed by the reader's conversions
      if (const char* q = lean_field(p, &s)) {
        next = q;
        goto print_it;
      }
      break;
    case lead::character: case lead::pointer: case lead::short_length: case lead::long_double_length:
      break;
  }
  next = parse_directive(p, &s);
  if (next == nullptr) return nullptr;
print_it:
  if (s.what >= kind::binary64 && !native_floats(env)) return nullptr;
  if (!convert(out, s, args, env.dir) || out.failed()) return nullptr;
  return next;
}

// Whether the byte c ends a literal run: '%' or the zero byte.
NCV_ALWAYS_INLINE bool stops(char c) { return print_literal_stop[uint8_t(c)] != 0; }

// The byte at or after p that ends its literal run. Four bytes a step, each one test
// against the table; a byte is read only after the one before it was found to be no
// zero byte, so nothing after the format's end is read (the json row's runs of 2 to 9
// bytes: 891 -> 829 instructions a call against a loop of two compares a byte).
NCV_ALWAYS_INLINE const char* run_end(const char* p) {
  for (;; p += 4) {
    if (stops(p[0])) return p;
    if (stops(p[1])) return p + 1;
    if (stops(p[2])) return p + 2;
    if (stops(p[3])) return p + 3;
  }
}

// The literal run from p to the next '%' or the format's end.
NCV_ALWAYS_INLINE const char* literal_run(sink& out, const char* p) {
  const char* run = p;
  if (*p == '%' || *p == '\0') return p;  // a directive or the end right after one
  p = run_end(p + 1);
  size_t n = size_t(p - run);
  if (n != 0) {
    if (n == 1)
      out.put(*run);  // a separator between two conversions: "|", " ", ","
    else
      out.run(run, n);
  }
  return p;
}

// What print() returns when the call is libc's: the caller then hands the format to
// handed_over() with an untouched list of the arguments. Every native result is >= 0.
inline constexpr int libc_prints = -1;

// The pass over the format with the list args; libc_prints when the call goes to libc,
// which then writes every byte of its text again (see the top of this file).
int print(char* buf, size_t cap, const char* format, va_list args) {
  sink out(buf, cap);
  environment env;
  const char* p = literal_run(out, format);
  while (*p != '\0') {
    p = conversion(out, p + 1, args, env);
    if (__builtin_expect(p == nullptr, 0)) break;
    p = literal_run(out, p);
  }
  if (__builtin_expect(p == nullptr || out.failed(), 0)) return libc_prints;
  out.finish(cap);
  return int(out.length());
}

// A copy of the list field by field, each load as wide as the store that wrote it: a
// load wider than the caller's stores (va_copy's 16-byte one) cannot take its bytes
// from them and waits (va_copy there made c99_snprintf "%d" 1.07x, "%08x" 1.05x
// slower, perf stat over the bench's arguments).
NCV_ALWAYS_INLINE void copy_list(va_list to, va_list from) {
  // the x86-64 psABI's va_list: gp_offset and fp_offset (4 bytes each), then the
  // overflow area and the register save area (8 bytes each)
  char* t = reinterpret_cast<char*>(to);
  const char* f = reinterpret_cast<const char*>(from);
  uint32_t gp, fp;
  uint64_t overflow, save;
  __builtin_memcpy(&gp, f, 4);
  __builtin_memcpy(&fp, f + 4, 4);
  __builtin_memcpy(&overflow, f + 8, 8);
  __builtin_memcpy(&save, f + 16, 8);
  // kept apart: merged into one wide load, they would wait again
  __asm__("" : "+r"(gp), "+r"(fp));
  __builtin_memcpy(t, &gp, 4);
  __builtin_memcpy(t + 4, &fp, 4);
  __builtin_memcpy(t + 8, &overflow, 8);
  __builtin_memcpy(t + 16, &save, 8);
}

}  // namespace
}  // namespace ncv::print

// The list for libc is started again, from the arguments as the caller passed them,
// only when the call goes to libc: the native calls start one list, not two, and
// copy none.
NCV_EXPORT int32_t c99_snprintf(char* buf, size_t cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = ncv::print::print(buf, cap, format, ap);
  va_end(ap);
  if (__builtin_expect(r == ncv::print::libc_prints, 0)) {
    va_list start;
    va_start(start, format);
    r = ncv::print::handed_over(buf, cap, format, start);
    va_end(start);
  }
  return r;
}

// The caller's list is read in place, as vsnprintf reads it (after the call its state
// is the caller's to discard).
NCV_EXPORT int __NCV_vsnprintf(char* buf, size_t cap, const char* format, va_list args) {
  va_list start;
  ncv::print::copy_list(start, args);
  int r = ncv::print::print(buf, cap, format, args);
  if (__builtin_expect(r == ncv::print::libc_prints, 0)) r = ncv::print::handed_over(buf, cap, format, start);
  return r;
}
