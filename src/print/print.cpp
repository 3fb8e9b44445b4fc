// SPDX-License-Identifier: MIT
// c99_snprintf and __NCV_vsnprintf: glibc's vsnprintf, its text, result and errno, for
// every buffer, capacity, format and argument list, printed natively where the format
// allows.
//
// The roads, in the order they are decided:
//   1. The format is scanned before any argument is read (print/format_scan.h). A
//      format outside the native grammar goes whole to libc's vsnprintf.
//   2. A format with a floating conversion goes to libc as well when the calling
//      thread's decimal point is not "." or when the x87 and SSE rounding directions
//      differ: glibc's print rounds by the x87 control word, the native double
//      roads by MXCSR, and only where they agree are the two texts the same.
//   3. The native road prints each literal run and conversion straight into the
//      caller's buffer (print/conversions.h). Three things it can only meet on the way
//      send the call to libc from a copy of the arguments taken before the first was
//      read: a text longer than INT_MAX (glibc's -1 and EOVERFLOW, with what glibc
//      writes before it stops), a '#' flag or a precision of 2^30 or more on a
//      conversion only the wide, exact and long double formatters print, a
//      non-canonical long double, a failure of such a print. libc then prints
//      the whole text again from its first byte: whatever the native road wrote is a
//      prefix of the same text, so nothing of it remains that libc would not write.
#include <langinfo.h>
#include <limits.h>
#include <stdarg.h>

#include "common/rounding_direction.h"
#include "numtext.h"
#include "print/conversions.h"

extern "C" int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap);

namespace ncv::print {
namespace {

// The decimal point of the calling thread's locale is exactly ".".
NCV_ALWAYS_INLINE bool point_is_dot() {
  const char* radix = nl_langinfo(RADIXCHAR);
  return radix[0] == '.' && radix[1] == '\0';
}

int handed_over(char* buf, size_t cap, const char* format, va_list args) {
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

// The text of one conversion; false: the call goes to libc.
NCV_ALWAYS_INLINE bool convert(sink& out, const directive& s, va_list& args, direction dir) {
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
        case length::bare: plain_signed<uint32_t>(out, uint32_t(va_arg(args, int))); return true;
        case length::bare_wide: plain_signed<uint64_t>(out, uint64_t(va_arg(args, long long))); return true;
        case length::none: signed_conversion<uint32_t>(out, f, uint32_t(va_arg(args, int))); return true;
        case length::hh: signed_conversion<uint32_t>(out, f, uint32_t(int(static_cast<signed char>(va_arg(args, int))))); return true;
        case length::h: signed_conversion<uint32_t>(out, f, uint32_t(int(static_cast<short>(va_arg(args, int))))); return true;
        default: signed_conversion<uint64_t>(out, f, uint64_t(va_arg(args, long long))); return true;
      }
    case kind::unsigned_integer:
      switch (s.len) {
        case length::bare: plain_unsigned<uint32_t>(out, va_arg(args, unsigned), s.conversion); return true;
        case length::bare_wide: plain_unsigned<uint64_t>(out, va_arg(args, unsigned long long), s.conversion); return true;
        case length::none: unsigned_conversion<uint32_t>(out, f, va_arg(args, unsigned), s.conversion); return true;
        case length::hh: unsigned_conversion<uint32_t>(out, f, static_cast<unsigned char>(va_arg(args, unsigned)), s.conversion); return true;
        case length::h: unsigned_conversion<uint32_t>(out, f, static_cast<unsigned short>(va_arg(args, unsigned)), s.conversion); return true;
        default: unsigned_conversion<uint64_t>(out, f, va_arg(args, unsigned long long), s.conversion); return true;
      }
    case kind::string: string_conversion(out, f, va_arg(args, const char*)); return true;
    case kind::character: char_conversion(out, f, va_arg(args, int)); return true;
    case kind::pointer: pointer_conversion(out, f, va_arg(args, const void*)); return true;
    case kind::percent: out.put('%'); return true;
    case kind::binary64: return double_conversion(out, f, s.conversion, va_arg(args, double), dir);
    default: return long_double_conversion(out, f, s.conversion, va_arg(args, long double), dir);
  }
}

int print(char* buf, size_t cap, const char* format, va_list& args) {
  directive directives[max_directives];
  scanned scan = scan_format(format, directives);
  if (__builtin_expect(scan.count < 0, 0)) return handed_over(buf, cap, format, args);
  direction dir = to_nearest;
  if (scan.has_float) {
    dir = x87_direction();
    if (dir != sse_direction() || !point_is_dot()) return handed_over(buf, cap, format, args);
  }
  va_list start;
  va_copy(start, args);
  sink out(buf, cap);
  bool ok = true;
  for (int i = 0; i < scan.count; ++i) {
    const directive& s = directives[i];
    if (s.literal_len) out.run(s.literal, s.literal_len);
    if (!convert(out, s, args, dir) || out.failed()) {
      ok = false;
      break;
    }
  }
  if (ok && scan.tail_len) out.run(scan.tail, scan.tail_len);
  if (__builtin_expect(!ok || out.length() > uint64_t(INT_MAX), 0)) {
    int r = handed_over(buf, cap, format, start);
    va_end(start);
    return r;
  }
  va_end(start);
  out.finish(cap);
  return int(out.length());
}

}  // namespace
}  // namespace ncv::print

NCV_EXPORT int32_t c99_snprintf(char* buf, size_t cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = ncv::print::print(buf, cap, format, ap);
  va_end(ap);
  return r;
}

NCV_EXPORT int __NCV_vsnprintf(char* buf, size_t cap, const char* format, va_list args) {
  va_list ap;  // a va_list parameter is a pointer: the copy is the list itself
  va_copy(ap, args);
  int r = ncv::print::print(buf, cap, format, ap);
  va_end(ap);
  return r;
}
