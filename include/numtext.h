/*
 * numtext.h - exact, fast number <-> text conversions.
 *
 * Every function is a plain, stateless call that may be used from any number of
 * threads. Names follow one grammar:
 *
 *   formatters  __NCV_<type>_to_[oct_|hex_]<str|string>[_e|_f]
 *   parsers     __NCV_[oct_|hex_]<str|string>_to_<type>
 *
 * Short type codes (i, u, ll, ull, f, d, ld) go with "str", long type words (int, uint,
 * int64, uint64, float, double, long_double) with "string".
 *
 * Output disciplines. A formatter writes its text T (length L) into buf, which holds
 * cap bytes, and always returns L, whatever cap is; a caller learns the size it needs
 * (L + 1) from any call, also one with cap 0 and a null buf.
 *   - copy discipline (the "_str" formatters): the first min(cap, L + 1) bytes of T
 *     followed by its zero byte. With cap <= L the buffer holds no terminator.
 *   - terminated discipline (the "_string" formatters): snprintf's rule. With cap >= 1
 *     the first min(cap - 1, L) bytes of T and a zero byte.
 * In both, the buffer holds the complete terminated text exactly when the result is
 * less than cap. Nothing at or beyond cap is read or written, and bytes after the
 * written run keep their contents (the one exception is documented below).
 *
 * Input forms. The "_str" parsers read a counted text (pointer and length; the text
 * need not be terminated and no byte at or beyond text + len is read), the "_string"
 * parsers a zero-terminated text. Every parser takes an optional end pointer (may be
 * NULL) that receives the first byte not consumed.
 */
#ifndef NUMTEXT_H
#define NUMTEXT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Decimal integer formatting.
 *
 * T is "-" for a negative value, then the decimal digits of the magnitude without
 * leading zeros ("0" for zero); no "+", padding or grouping. Returns L (at most 11
 * for 32-bit and 20 for 64-bit values). No errno, no failure.
 *
 * Each conversion is dispatched at every call by the processor feature word of
 * liborvlc.so.5: the SSE4.2 procedure when the processor has CMOV, MMX, SSE to
 * SSE4.2 and POPCNT, else the portable one. Both are also callable directly: the
 * "_generic" names run anywhere; calling a "_sse4" name on a processor without those
 * features is undefined. Both give the same result and the same bytes up to the
 * terminator; the one difference: __NCV_ll_to_str_sse4 and __NCV_ull_to_str_sse4 (and
 * the dispatched names on such processors) may write "0" filler and zero bytes after
 * the terminator, within the first 16 bytes after the sign and within cap.
 */
int32_t __NCV_i_to_str(char *buf, size_t cap, int32_t value);
int32_t __NCV_u_to_str(char *buf, size_t cap, uint32_t value);
int32_t __NCV_ll_to_str(char *buf, size_t cap, int64_t value);
int32_t __NCV_ull_to_str(char *buf, size_t cap, uint64_t value);
int32_t __NCV_int_to_string(char *buf, size_t cap, int32_t value);
int32_t __NCV_uint_to_string(char *buf, size_t cap, uint32_t value);
int32_t __NCV_int64_to_string(char *buf, size_t cap, int64_t value);
int32_t __NCV_uint64_to_string(char *buf, size_t cap, uint64_t value);

int32_t __NCV_i_to_str_generic(char *buf, size_t cap, int32_t value);
int32_t __NCV_u_to_str_generic(char *buf, size_t cap, uint32_t value);
int32_t __NCV_ll_to_str_generic(char *buf, size_t cap, int64_t value);
int32_t __NCV_ull_to_str_generic(char *buf, size_t cap, uint64_t value);
int32_t __NCV_int_to_string_generic(char *buf, size_t cap, int32_t value);
int32_t __NCV_uint_to_string_generic(char *buf, size_t cap, uint32_t value);
int32_t __NCV_int64_to_string_generic(char *buf, size_t cap, int64_t value);
int32_t __NCV_uint64_to_string_generic(char *buf, size_t cap, uint64_t value);

int32_t __NCV_i_to_str_sse4(char *buf, size_t cap, int32_t value);
int32_t __NCV_u_to_str_sse4(char *buf, size_t cap, uint32_t value);
int32_t __NCV_ll_to_str_sse4(char *buf, size_t cap, int64_t value);
int32_t __NCV_ull_to_str_sse4(char *buf, size_t cap, uint64_t value);
int32_t __NCV_int_to_string_sse4(char *buf, size_t cap, int32_t value);
int32_t __NCV_uint_to_string_sse4(char *buf, size_t cap, uint32_t value);
int32_t __NCV_int64_to_string_sse4(char *buf, size_t cap, int64_t value);
int32_t __NCV_uint64_to_string_sse4(char *buf, size_t cap, uint64_t value);

/* (octal and hexadecimal integer formatting: declarations go here) */

/*
 * Floating-point formatting.
 *
 * T is the text of printf's "%.*g" (no suffix), "%.*e" ("_e") or "%.*f" ("_f") for
 * the same precision and value, byte for byte, as glibc prints it: "nan", "-nan",
 * "inf", "-inf" for the special values, "-" kept for negative zero. A negative
 * precision acts as 6; in the general style 0 acts as 1. The value is rounded in the
 * calling thread's current rounding direction (to nearest with ties to even, toward
 * zero, upward, downward), exactly as printf rounds it there. Returns L; the library
 * sets no errno.
 *
 * Small precisions are converted natively (double: up to 18 for "%g", 17 for "%e",
 * and 6 for "%f" with |value| < 10^(18 - precision)); the rest is printed by libc's
 * snprintf. On that path a "_str" function prints through a staging buffer from
 * malloc and returns 0, writing nothing, if that allocation fails, and any function
 * returns libc's negative result if libc fails. Only the bytes of the discipline are
 * written, on every path.
 */
int32_t __NCV_d_to_str(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_d_to_str_e(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_d_to_str_f(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string_e(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string_f(char *buf, size_t cap, int32_t precision, double value);

/*
 * float: the text of the double functions above for the value widened to double, on
 * every path and under every rounding direction and capacity. Converted natively up
 * to precision 9 for "%g", 8 for "%e", and as for double for "%f"; the rest goes to
 * libc's snprintf as above.
 */
int32_t __NCV_f_to_str(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_f_to_str_e(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_f_to_str_f(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string_e(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string_f(char *buf, size_t cap, int32_t precision, float value);

/*
 * long double (x87 80-bit extended): always printed by libc's snprintf with "%.*Lg",
 * "%.*Le" or "%.*Lf" and the precision passed unchanged; the result is libc's. The
 * "_str" names stage the text as above and return 0, writing nothing, when the staging
 * buffer cannot be allocated.
 */
int32_t __NCV_ld_to_str(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_ld_to_str_e(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_ld_to_str_f(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string_e(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string_f(char *buf, size_t cap, int32_t precision, long double value);

/* (decimal integer parsing: declarations go here) */

/* (octal and hexadecimal integer parsing: declarations go here) */

/* (floating-point parsing: declarations go here) */

/* (formatted printing, c99_snprintf: declaration goes here) */

/*
 * Formatted printing.
 *
 * c99_snprintf is vsnprintf: the same text, result and rule for cap (the terminated
 * discipline). It runs through libc's fortified entry, so a "%n" in a format held in
 * writable memory and inconsistent "%N$" operands make libc abort the process.
 */
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
int32_t c99_snprintf(char *buf, size_t cap, const char *format, ...);

#ifdef __cplusplus
}
#endif

#endif /* NUMTEXT_H */
