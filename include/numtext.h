/* SPDX-License-Identifier: MIT */
/*
 * numtext.h - fast number <-> text conversions.
 *
 * Formatting gives printf's bytes: every formatter writes exactly the text glibc's
 * printf writes for the same value, precision and rounding direction. For parsing,
 * the drop-in parsers (__NCV_strtod, __NCV_strntod and kin, at the end) give strtod's
 * exact results. The first version's parsers give this library's documented results
 * (the algorithm is stated with them below): in round-to-nearest within one unit in
 * the last place of strtod's correctly rounded value, and equal to it on most texts.
 *
 * The rounding direction: fesetround sets it in both the SSE unit (MXCSR) and the x87
 * unit (its control word). The native float and double formatters follow MXCSR (their
 * one rounding step is an SSE addition), those that print through libc's snprintf
 * follow the x87 control word, as glibc's printf does; the drop-in parsers read the x87
 * control word, as glibc's strtod does, but their float and double road for exact
 * operands (a significand and a power of ten that the type holds exactly) is one SSE
 * operation and follows MXCSR, as does their overflow (see the drop-in parsers below);
 * the first version's float and double parsers follow
 * MXCSR, its long double parsers the x87 unit. The two differ only for a program that
 * sets them apart.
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
 *
 * Lists (version node NUMTEXT_1.2). Beside the single-value names stand list names
 * that convert a whole column in one call, each value exactly as the single-value name
 * it names converts it. A list formatter writes the texts of count values joined by a
 * separator string (zero-terminated; "" or NULL for none) under the terminated
 * discipline over the whole text, and returns its full length L as size_t (which
 * may exceed INT_MAX: the texts' lengths add up without a limit of their own): with
 * cap >= 1 the first min(cap - 1, L) bytes and a zero byte, nothing when cap is 0,
 * nothing at or beyond cap. Bytes after the zero byte keep their contents. count 0
 * gives the empty text (L = 0) and values may then be NULL.
 * A list parser reads up to count values from a counted text of length bytes into
 * values and returns the count stored. Before the first value it skips white space
 * (isspace of the locale); between two values it takes white space, at most one
 * separator byte, white space. separator is a byte value (converted to unsigned char;
 * 0: white space alone separates, and a white-space separator is white space too). The
 * reading stops after count values, at length, or where no number starts (a zero byte
 * always stops it); a separator byte that could start a number (a digit, a sign, the
 * point) is taken as the separator wherever it stands between two values, so such a
 * byte never starts the value after it. *end (unless NULL) receives the first byte
 * after the last value read, or text when none was; errno becomes ERANGE when the
 * single-value name sets it for any value stored and is left alone otherwise. No byte
 * at or beyond text + length is read; a zero byte within length ends the text, and
 * nothing after it is read that could fault, so a length of SIZE_MAX reads a
 * zero-terminated text: bytes after the zero byte may be read only within the memory
 * page of a byte before them (as __NCV_strntod reads), and never change the result; a
 * checker of allocations byte by byte may report these reads when length runs past the
 * allocation. With count 0 nothing is read and text and values may be NULL.
 */
#ifndef NUMTEXT_H
#define NUMTEXT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

/* The library's version: major * 10000 + minor * 100 + patch, and as text. */
#define NUMTEXT_VERSION_MAJOR 1
#define NUMTEXT_VERSION_MINOR 2
#define NUMTEXT_VERSION_PATCH 0
#define NUMTEXT_VERSION 10200
#define NUMTEXT_VERSION_STRING "1.2.0"

/*
 * Buffer sizes: the bytes a buffer needs for the longest text of a family and its
 * zero byte, in either discipline (L + 1 for the largest L the family returns), as
 * constant expressions an array can be sized with:
 *
 *   char buf[NUMTEXT_INT64_STRING_SIZE];              any int64_t in decimal
 *   char out[NUMTEXT_DOUBLE_E_STRING_SIZE(6)];        any double as "%.6e"
 *
 * The floating-point sizes take the precision, which they evaluate more than once; a
 * negative precision counts as 6, as in the formatters, and 0 as 1 in the general
 * style. The precision must be small enough for the size to fit in an int.
 */
#define NUMTEXT_INT_STRING_SIZE 12        /* -2147483648 */
#define NUMTEXT_UINT_STRING_SIZE 11       /* 4294967295 */
#define NUMTEXT_INT64_STRING_SIZE 21      /* -9223372036854775808 */
#define NUMTEXT_UINT64_STRING_SIZE 21     /* 18446744073709551615 */
#define NUMTEXT_INT_OCT_STRING_SIZE 13    /* -20000000000 */
#define NUMTEXT_UINT_OCT_STRING_SIZE 12   /* 37777777777 */
#define NUMTEXT_INT64_OCT_STRING_SIZE 24  /* -1000000000000000000000 */
#define NUMTEXT_UINT64_OCT_STRING_SIZE 23 /* 1777777777777777777777 */
#define NUMTEXT_INT_HEX_STRING_SIZE 10    /* -80000000 */
#define NUMTEXT_UINT_HEX_STRING_SIZE 9    /* ffffffff */
#define NUMTEXT_INT64_HEX_STRING_SIZE 18  /* -8000000000000000 */
#define NUMTEXT_UINT64_HEX_STRING_SIZE 17 /* ffffffffffffffff */

/* the precision as the formatters use it: style e and f, style g */
#define NUMTEXT_PREC_(p) ((p) < 0 ? 6 : (p))
#define NUMTEXT_GPREC_(p) ((p) < 0 ? 6 : (p) == 0 ? 1 : (p))
/* a point and p digits after it, when p > 0 */
#define NUMTEXT_FRACTION_(p) (NUMTEXT_PREC_(p) > 0 ? NUMTEXT_PREC_(p) + 1 : 0)

/* "-d.<p digits>e-ddd" (double), "e-dd" (float), "e-dddd" (long double) */
#define NUMTEXT_DOUBLE_E_STRING_SIZE(p) (8 + NUMTEXT_FRACTION_(p))
#define NUMTEXT_FLOAT_E_STRING_SIZE(p) (7 + NUMTEXT_FRACTION_(p))
#define NUMTEXT_LONG_DOUBLE_E_STRING_SIZE(p) (9 + NUMTEXT_FRACTION_(p))
/* the longer of the exponential form with p - 1 digits after the point and the fixed
   form "-0.000" followed by p digits */
#define NUMTEXT_DOUBLE_STRING_SIZE(p) (7 + NUMTEXT_GPREC_(p) + (NUMTEXT_GPREC_(p) > 1))
#define NUMTEXT_FLOAT_STRING_SIZE(p) (7 + NUMTEXT_GPREC_(p))
#define NUMTEXT_LONG_DOUBLE_STRING_SIZE(p) (8 + NUMTEXT_GPREC_(p) + (NUMTEXT_GPREC_(p) > 1))
/* "-" and the 309 (float: 39, long double: 4933) integer digits of the largest value */
#define NUMTEXT_DOUBLE_F_STRING_SIZE(p) (311 + NUMTEXT_FRACTION_(p))
#define NUMTEXT_FLOAT_F_STRING_SIZE(p) (41 + NUMTEXT_FRACTION_(p))
#define NUMTEXT_LONG_DOUBLE_F_STRING_SIZE(p) (4935 + NUMTEXT_FRACTION_(p))
/* the shortest round-trip texts (_s names): 17 digits and a three-digit exponent for a
   double ("-2.2250738585072014e-308"), 9 digits and a two-digit exponent for a float
   ("-1.00000075e-36"); the fixed layout is chosen only where it is not longer */
#define NUMTEXT_DOUBLE_S_STRING_SIZE 25
#define NUMTEXT_FLOAT_S_STRING_SIZE 16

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

/* Lists: the texts of __NCV_int64_to_string / __NCV_uint64_to_string joined by
 * separator (see "Lists" at the top). Never fails; at most 20 bytes a value. */
size_t __NCV_int64_list_to_string(char *buf, size_t cap, const int64_t *values, size_t count,
                                  const char *separator);
size_t __NCV_uint64_list_to_string(char *buf, size_t cap, const uint64_t *values, size_t count,
                                   const char *separator);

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

/*
 * Octal and hexadecimal integer formatting.
 *
 * T is "-" for a negative value, then the octal or hexadecimal digits of the
 * magnitude without leading zeros ("0" for zero); hexadecimal digits above 9 are
 * "a" to "f". A negative value is written as its magnitude, never as its bit pattern
 * (-1 gives "-1"), and there is no radix prefix ("0", "0x"), padding or "+". Returns
 * L (at most 12 / 9 for 32-bit and 23 / 17 for 64-bit values). No errno, no failure.
 */
int32_t __NCV_i_to_oct_str(char *buf, size_t cap, int32_t value);
int32_t __NCV_u_to_oct_str(char *buf, size_t cap, uint32_t value);
int32_t __NCV_ll_to_oct_str(char *buf, size_t cap, int64_t value);
int32_t __NCV_ull_to_oct_str(char *buf, size_t cap, uint64_t value);
int32_t __NCV_i_to_hex_str(char *buf, size_t cap, int32_t value);
int32_t __NCV_u_to_hex_str(char *buf, size_t cap, uint32_t value);
int32_t __NCV_ll_to_hex_str(char *buf, size_t cap, int64_t value);
int32_t __NCV_ull_to_hex_str(char *buf, size_t cap, uint64_t value);
int32_t __NCV_int_to_oct_string(char *buf, size_t cap, int32_t value);
int32_t __NCV_uint_to_oct_string(char *buf, size_t cap, uint32_t value);
int32_t __NCV_int64_to_oct_string(char *buf, size_t cap, int64_t value);
int32_t __NCV_uint64_to_oct_string(char *buf, size_t cap, uint64_t value);
int32_t __NCV_int_to_hex_string(char *buf, size_t cap, int32_t value);
int32_t __NCV_uint_to_hex_string(char *buf, size_t cap, uint32_t value);
int32_t __NCV_int64_to_hex_string(char *buf, size_t cap, int64_t value);
int32_t __NCV_uint64_to_hex_string(char *buf, size_t cap, uint64_t value);

/*
 * Floating-point formatting.
 *
 * T is the text of printf's "%.*g" (no suffix), "%.*e" ("_e") or "%.*f" ("_f") for
 * the same precision and value, byte for byte, as glibc prints it: "nan", "-nan",
 * "inf", "-inf" for the special values, "-" kept for negative zero. A negative
 * precision acts as 6; in the general style 0 acts as 1. The value is rounded in the
 * calling thread's current rounding direction (to nearest with ties to even, toward
 * zero, upward, downward), exactly as printf rounds it there. The decimal point is
 * "." in every locale. Returns L; errno is set only as below.
 *
 * Small precisions are converted by a short road (double: up to 18 for "%g", 17 for
 * "%e", and 6 for "%f" with |value| < 10^(18 - precision)); up to 34 significant
 * digits ("%g" up to 34, "%e" up to 33, "%f" up to 64 decimals when the text has at
 * most 34 digits) by a wide road of fixed-width arithmetic with a proven error bound;
 * every other precision and magnitude, and the rare value whose rounding the wide
 * road cannot settle, by the exact road: the value's exact decimal expansion, rounded
 * once at the last digit kept. None allocates, calls libc or depends on the locale;
 * the exact road uses at most 19 KiB of stack. All follow the rounding direction that
 * fesetround sets; a program that sets the SSE and x87 directions apart gets the
 * texts printf gives it: the short roads follow MXCSR, the wide and exact roads the
 * x87 control word, which glibc's printf reads. The x87 precision field has no
 * effect. A "%e" or "%f" text longer than INT_MAX bytes is not written: the result is
 * -1 with errno EOVERFLOW, and a "_string" function writes its zero byte alone. Only
 * the bytes of the discipline are written, on every road.
 */
int32_t __NCV_d_to_str(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_d_to_str_e(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_d_to_str_f(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string_e(char *buf, size_t cap, int32_t precision, double value);
int32_t __NCV_double_to_string_f(char *buf, size_t cap, int32_t precision, double value);

/* List: the texts of __NCV_double_to_string at one precision joined by separator (see
 * "Lists" at the top). Every value's text can be made: a "%.*g" text of a double is
 * never longer than INT_MAX (at most 767 significant digits), needs no memory and no
 * locale. Should __NCV_double_to_string ever return a negative number, the list stops
 * there and returns SIZE_MAX with errno as that call left it, and with cap >= 1 buf[0]
 * is a zero byte (the buffer holds the empty text). */
size_t __NCV_double_list_to_string(char *buf, size_t cap, int32_t precision, const double *values,
                                   size_t count, const char *separator);

/*
 * float: the text of the double functions above for the value widened to double, on
 * every road and under every rounding direction and capacity. The short road covers
 * precisions up to 9 for "%g", 8 for "%e", and "%f" as for double; the rest takes the
 * exact road as above. The short roads read a subnormal value from its bits, so MXCSR's
 * denormals-are-zero bit does not make it print as zero.
 */
int32_t __NCV_f_to_str(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_f_to_str_e(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_f_to_str_f(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string_e(char *buf, size_t cap, int32_t precision, float value);
int32_t __NCV_float_to_string_f(char *buf, size_t cap, int32_t precision, float value);

/*
 * long double (x87 80-bit extended): the text of "%.*Lg", "%.*Le" or "%.*Lf" as glibc
 * prints it, by the wide and exact roads above for every precision (the x87 control word's
 * rounding direction, the EOVERFLOW rule and "." in every locale). The patterns the
 * processor never makes (pseudo-denormals, unnormals, pseudo-infinities and
 * pseudo-NaNs) are printed by libc's snprintf, under the C locale when the caller's
 * decimal point is another; for those alone a "_str" function stages a text of 256
 * bytes or more that its capacity cuts in a buffer from malloc, and returns 0, writing
 * nothing, when that fails; a "_string" function returns -1 and a "_str" function 0
 * when the C locale cannot be had, and libc's negative result is passed on.
 */
int32_t __NCV_ld_to_str(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_ld_to_str_e(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_ld_to_str_f(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string_e(char *buf, size_t cap, int32_t precision, long double value);
int32_t __NCV_long_double_to_string_f(char *buf, size_t cap, int32_t precision, long double value);

/*
 * Shortest round-trip formatting (version node NUMTEXT_1.1).
 *
 * T is the text that C++'s std::to_chars(first, last, value) writes without format or
 * precision: the fewest significant digits that read back (rounded to nearest) as the
 * same value, of those the digits closest to the value (a tie to the even digit
 * string), laid out fixed ("123.45", "0.001", "1e-05" is shorter than "0.00001") or
 * exponential ("1e+22", "1.5e-07", at least two exponent digits), whichever is shorter,
 * fixed on a tie. An integral value in the fixed layout is written with all the digits
 * of its exact integer: the double nearest 1.2345678901234568e20 gives
 * "123456789012345683968". Special values: "inf", "-inf", "nan", "-nan" (the NaN's sign bit), "0"
 * and "-0". The text never depends on the rounding direction or the locale, the
 * functions never call libc and never fail. At most 24 bytes for a double, 15 for a
 * float, without the zero byte. Returns L; errno is never set.
 */
int32_t __NCV_d_to_str_s(char *buf, size_t cap, double value);
int32_t __NCV_f_to_str_s(char *buf, size_t cap, float value);
int32_t __NCV_double_to_string_s(char *buf, size_t cap, double value);
int32_t __NCV_float_to_string_s(char *buf, size_t cap, float value);

/* Lists: the texts of __NCV_double_to_string_s / __NCV_float_to_string_s joined by
 * separator (see "Lists" at the top). Never fail, never set errno. */
size_t __NCV_double_list_to_string_s(char *buf, size_t cap, const double *values, size_t count,
                                     const char *separator);
size_t __NCV_float_list_to_string_s(char *buf, size_t cap, const float *values, size_t count,
                                    const char *separator);

/*
 * Decimal integer parsing.
 *
 * Grammar: the "_string" parsers first skip white space (isspace of the calling
 * thread's locale; the "_str" parsers skip none), then take one optional "+" or "-"
 * and a run of decimal digits. The number ends at the first byte that is not a digit
 * or, for "_str", at len bytes; len may be anything up to SIZE_MAX, and the text
 * must be readable up to len bytes or up to the first non-digit after the digits,
 * whichever comes first. No prefix is recognised; leading zeros are ordinary digits.
 *
 * Returns the value; after "-" an unsigned result is negated modulo 2^N ("-1" gives
 * the largest value). A magnitude beyond the type's range (for the signed types
 * 2^31 - 1 or 2^63 - 1 after "+" or no sign, 2^31 or 2^63 after "-") returns the
 * nearest extreme value (an unsigned type: its largest value, whatever the sign) and
 * sets errno to ERANGE; errno is never set otherwise and never cleared. A text
 * without a number returns 0. If end is not NULL, *end receives the first byte after
 * the whole digit run (also after a range error), or text itself when there is no
 * number.
 *
 * Dispatched like the decimal formatters: the "_generic" and "_sse4" names are the
 * portable and SSE4.2 procedures; all give the same result, errno and *end.
 */
int32_t __NCV_str_to_i(const char *text, size_t len, char **end);
uint32_t __NCV_str_to_u(const char *text, size_t len, char **end);
int64_t __NCV_str_to_ll(const char *text, size_t len, char **end);
uint64_t __NCV_str_to_ull(const char *text, size_t len, char **end);
int32_t __NCV_string_to_int(const char *text, char **end);
uint32_t __NCV_string_to_uint(const char *text, char **end);
int64_t __NCV_string_to_int64(const char *text, char **end);
uint64_t __NCV_string_to_uint64(const char *text, char **end);

/* Lists: up to count values from a counted text, each as __NCV_str_to_ll /
 * __NCV_str_to_ull reads the text at its start (its ERANGE and saturated value
 * included); white space before and between the values and the separator as in "Lists"
 * at the top. */
size_t __NCV_strn_to_ll_list(const char *text, size_t length, int separator, int64_t *values, size_t count,
                             char **end);
size_t __NCV_strn_to_ull_list(const char *text, size_t length, int separator, uint64_t *values,
                              size_t count, char **end);

int32_t __NCV_str_to_i_generic(const char *text, size_t len, char **end);
uint32_t __NCV_str_to_u_generic(const char *text, size_t len, char **end);
int64_t __NCV_str_to_ll_generic(const char *text, size_t len, char **end);
uint64_t __NCV_str_to_ull_generic(const char *text, size_t len, char **end);
int32_t __NCV_string_to_int_generic(const char *text, char **end);
uint32_t __NCV_string_to_uint_generic(const char *text, char **end);
int64_t __NCV_string_to_int64_generic(const char *text, char **end);
uint64_t __NCV_string_to_uint64_generic(const char *text, char **end);

int32_t __NCV_str_to_i_sse4(const char *text, size_t len, char **end);
uint32_t __NCV_str_to_u_sse4(const char *text, size_t len, char **end);
int64_t __NCV_str_to_ll_sse4(const char *text, size_t len, char **end);
uint64_t __NCV_str_to_ull_sse4(const char *text, size_t len, char **end);
int32_t __NCV_string_to_int_sse4(const char *text, char **end);
uint32_t __NCV_string_to_uint_sse4(const char *text, char **end);
int64_t __NCV_string_to_int64_sse4(const char *text, char **end);
uint64_t __NCV_string_to_uint64_sse4(const char *text, char **end);

/*
 * Octal and hexadecimal integer parsing.
 *
 * As decimal integer parsing, with octal digits "0" to "7" or hexadecimal digits
 * "0" to "9", "a" to "f" and "A" to "F". No prefix is recognised: "0x1f" reads as 0
 * with *end after the "0". The largest magnitude is the same after either sign, so
 * for the signed types "-" followed by 2^31 (2^63) is a range error too: the result
 * is the most negative value and errno is ERANGE. Not dispatched.
 */
int32_t __NCV_oct_str_to_i(const char *text, size_t len, char **end);
uint32_t __NCV_oct_str_to_u(const char *text, size_t len, char **end);
int64_t __NCV_oct_str_to_ll(const char *text, size_t len, char **end);
uint64_t __NCV_oct_str_to_ull(const char *text, size_t len, char **end);
int32_t __NCV_hex_str_to_i(const char *text, size_t len, char **end);
uint32_t __NCV_hex_str_to_u(const char *text, size_t len, char **end);
int64_t __NCV_hex_str_to_ll(const char *text, size_t len, char **end);
uint64_t __NCV_hex_str_to_ull(const char *text, size_t len, char **end);
int32_t __NCV_oct_string_to_int(const char *text, char **end);
uint32_t __NCV_oct_string_to_uint(const char *text, char **end);
int64_t __NCV_oct_string_to_int64(const char *text, char **end);
uint64_t __NCV_oct_string_to_uint64(const char *text, char **end);
int32_t __NCV_hex_string_to_int(const char *text, char **end);
uint32_t __NCV_hex_string_to_uint(const char *text, char **end);
int64_t __NCV_hex_string_to_int64(const char *text, char **end);
uint64_t __NCV_hex_string_to_uint64(const char *text, char **end);

/*
 * Floating-point parsing.
 *
 * __NCV_str_to_f, __NCV_str_to_d, __NCV_str_to_ld read a bare run of decimal digits:
 * the value is the digits, read as an integer, times 10^exponent. Only the first count
 * characters may be examined (none when count <= 0; nothing at or beyond
 * digits + count is read). Leading '0's are skipped, then digits are read up to the
 * first non-digit or the count. No sign, point or exponent letter is recognised; the
 * result is never negative, and +0.0 when no non-zero digit is read.
 *
 * __NCV_string_to_float, __NCV_string_to_double, __NCV_string_to_long_double read a
 * zero-terminated text, like strtod but with this grammar:
 *   white space (isspace of the current locale), at most one '+' or '-', then either
 *   - digits with at most one '.' and at least one digit (a leading '.' needs a digit
 *     right after it), optionally followed by 'e' or 'E', an optional sign and digits.
 *     The 'e' and its sign are consumed even when no digit follows ("1e+" is 1, read
 *     up to its end). An exponent with more than seven digits counts as 2147483647
 *     with its sign, whatever its digits ("1e00000001" overflows);
 *   - or "inf" or "infinity" in any case: infinity with the sign;
 *   - or "nan" in any case, optionally followed by '(', digits, letters or '_', and
 *     ')': the quiet NaN, positive whatever the sign. When strtoull in base 0 reads
 *     the whole parenthesised run, its low 22 (float), 51 (double) or 64 (long double,
 *     whose top two significand bits stay set) bits are ORed into the NaN.
 *   There are no hexadecimal forms: "0x1p3" reads as 0, up to the 'x'.
 *
 * end, when not NULL, receives the first character not consumed. When a text holds no
 * number the result is +0.0 and *end is text itself, before any white space and sign.
 *
 * The first 9 (float), 19 (double) or 38 (long double) significant digits take part;
 * later ones are dropped, not rounded. The digits are scaled by a normalised power of
 * ten from a table and rounded once in the calling thread's rounding direction (SSE
 * for float and double; the x87 unit at its default 64-bit precision for long
 * double, whose first 19 and next 19 digits are converted apart and then added). The
 * result is therefore not always the correctly rounded one: in round-to-nearest it
 * may be one unit in the last place away from it.
 *
 * errno is set to ERANGE when non-zero digits give an infinity or a zero: by overflow,
 * by underflow, or when the decimal exponent of the digits kept lies outside
 * -64..38 (float), -343..309 (double) or -4970..4933 (long double; also when only the
 * digits after the 19th fall below that range). errno is never cleared, and not set
 * for subnormal results, zero digits, words or NaN payloads (strtoull may set it for
 * a payload beyond 64 bits). At the ends of the float and double range some results
 * are those of round-to-nearest in every direction: a value less than half a unit
 * above the largest finite value gives that value, and a value below the smallest
 * subnormal gives the nearer of zero and that subnormal (a tie gives zero).
 */
float __NCV_str_to_f(const char *digits, int32_t count, int32_t exponent, char **end);
double __NCV_str_to_d(const char *digits, int32_t count, int32_t exponent, char **end);
long double __NCV_str_to_ld(const char *digits, int32_t count, int32_t exponent, char **end);
float __NCV_string_to_float(const char *text, char **end);
double __NCV_string_to_double(const char *text, char **end);
long double __NCV_string_to_long_double(const char *text, char **end);

/*
 * Formatted printing.
 *
 * c99_snprintf is vsnprintf: for every buffer, capacity, format and argument list the
 * same text, result, rule for cap (the terminated discipline) and errno as glibc's
 * vsnprintf, in every rounding direction and locale; __NCV_vsnprintf (version node
 * NUMTEXT_1.2) is the same with a va_list, which it consumes as vsnprintf does.
 *
 * Most formats are printed natively, straight into buf: literal text, "%%", the
 * conversions d i u o x X c s p e E f F g G a A with every flag (- + space # 0), widths
 * and precisions in the format (up to seven digits) or from "*" arguments, and the
 * lengths hh h l ll q j z t L (c, s and p without a length; the floating conversions
 * with none, l, or L, q, ll for long double, as glibc reads them), any number of them
 * in one format. A format with anything else is handed whole to libc's vsnprintf,
 * with the argument list as it was at the call: positional arguments ("%1$d"), %n, %m,
 * wide characters and strings (%lc %ls %C %S), the ' and I flags, other lengths and
 * conversions, a format ending inside a conversion. So is a format with a floating
 * conversion when the calling thread's decimal point is not "." or when its x87 and
 * SSE rounding directions differ (glibc's print follows the x87 control word; set
 * apart by fldcw or _MM_SET_ROUNDING_MODE, c99_snprintf still prints glibc's text).
 * A text that would be longer than INT_MAX is left to libc too: -1 and EOVERFLOW.
 * Whatever the native road wrote before it met such a thing, libc writes again.
 *
 * Conversions a program registers with register_printf_specifier (or
 * register_printf_function) are not seen by the native road: a registered letter
 * among those above prints with its standard meaning, and only the letters the native
 * road hands over reach libc's print and the registered handler.
 *
 * On the handed-over road the call runs through libc's fortified entry, so a "%n" in a
 * format held in writable memory and inconsistent "%N$" operands make libc abort the
 * process.
 */
#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
int32_t c99_snprintf(char *buf, size_t cap, const char *format, ...);
#if defined(__GNUC__)
__attribute__((format(printf, 3, 0)))
#endif
int __NCV_vsnprintf(char *buf, size_t cap, const char *format, va_list args);

/*
 * Drop-in strtod, strtof and strtold (version node NUMTEXT_1.1).
 *
 * __NCV_strtod, __NCV_strtof and __NCV_strtold give, for every text and in each of the
 * four rounding directions, exactly what glibc's strtod, strtof and strtold give: the
 * same value bit for bit (the correctly rounded one, NaN payloads included), the same
 * end pointer and the same errno. The grammar is glibc's whole grammar: white space
 * (isspace of the current locale), at most one '+' or '-', then
 *   - decimal digits with at most one decimal point (the current locale's) and at least
 *     one digit, optionally followed by 'e' or 'E', an optional sign and digits;
 *   - or "0x" or "0X", hexadecimal digits with at most one point and at least one
 *     digit, optionally followed by 'p' or 'P', an optional sign and decimal digits (a
 *     power of two);
 *   - or "inf" or "infinity" in any case: infinity with the sign;
 *   - or "nan" in any case, optionally followed by '(', ASCII digits, letters or '_',
 *     and ')': the quiet NaN with the sign; when strtoull in base 0 reads the whole
 *     parenthesised run, its low 22 (float), 51 (double) or 62 (long double) bits are
 *     the payload.
 * The words' letters match in either ASCII case whatever the locale, as glibc matches
 * them (in Turkish locales, where tolower('I') is not 'i', "INF" is infinity too).
 * An exponent letter or sign without a digit after it is not consumed ("1e+" reads
 * "1"); "0x" without a hexadecimal digit reads "0". Every digit of the text counts:
 * a digit string of any length and any exponent ("1e99999999999999999999") give the
 * correctly rounded result, without allocating.
 *
 * end, when not NULL, receives the first character not consumed. When a text holds no
 * number the result is +0.0 and *end is text itself.
 *
 * One difference: for some results below the smallest normal value glibc loses a bit
 * set right after the type's precision when no later bit is set, in the value and in
 * its inexactness: in hexadecimal texts ("0x1.000001p-150" gives 0 from strtof,
 * "0x1475001p-160" no ERANGE) and in the exact decimal texts of such values just below
 * the smallest normal one ((1 + 2^-53) x 2^-1023 gives no ERANGE from strtod). These
 * give the correctly rounded value (0x1p-149) and its ERANGE.
 *
 * errno is set to ERANGE exactly where glibc sets it: on overflow (the result is then
 * infinity or the largest finite value, by the rounding direction), on underflow to a
 * subnormal or zero result that is not exact, and by strtoull for a NaN payload beyond
 * 64 bits. It is never cleared and otherwise left alone.
 *
 * Processor state. The results depend on the rounding direction alone, never on the
 * x87 precision field (some programs set it to 53 or 24 bits; long double results are
 * still rounded to 64 bits) nor on MXCSR's flush-to-zero and denormals-are-zero bits
 * (subnormal results are assembled from their bits). Two differences from glibc follow:
 * glibc's strtold gives, where an overflow rounds to the largest finite value, the
 * largest value of the precision field's width; and under flush-to-zero, rounding
 * upward or downward, glibc gives +-0 for texts below half the smallest subnormal
 * value, where these give the correctly rounded +-smallest subnormal (both with
 * ERANGE). The direction is read from the x87 control word, as glibc reads it, except
 * for two roads of float and double that are one SSE operation and follow MXCSR's
 * direction: a text whose digits form an integer of at most 2^24 (float) or 2^53
 * (double) with a decimal exponent of at most 10 or 22 in magnitude ("1.5", "0.1",
 * "-273.15": one multiplication or division), and the overflow result (as glibc's).
 * fesetround sets both directions alike; a program that sets one apart (fldcw,
 * ldmxcsr) gets each road's. The exception flags are those of these operations: an
 * inexact result raises FE_INEXACT only where one of them rounds, and with overflow
 * and underflow (which raise their own flags as glibc's do); other inexact results
 * leave it alone, where glibc raises it on some.
 *
 * __NCV_strntod, __NCV_strntof and __NCV_strntold read a counted text: the result is
 * that of the zero-terminated form on the first length bytes followed by a zero byte.
 * No byte at or beyond text + length is read, and the text need not be terminated; a
 * zero byte within the first length bytes ends the text there, and nothing after it is
 * read that could fault, so length may be an upper bound of a terminated text (its
 * buffer's end, or SIZE_MAX, which reads up to the zero byte). Such a text's bytes
 * after the zero byte may be read, but only within the memory page of a byte before
 * them, and never change the result; a checker of allocations byte by byte (valgrind,
 * AddressSanitizer) may report these reads when length runs past the allocation.
 */
double __NCV_strtod(const char *text, char **end);
float __NCV_strtof(const char *text, char **end);
long double __NCV_strtold(const char *text, char **end);
double __NCV_strntod(const char *text, size_t length, char **end);
float __NCV_strntof(const char *text, size_t length, char **end);
long double __NCV_strntold(const char *text, size_t length, char **end);

/* Lists: up to count values from a counted text, each value, its ERANGE and its end
 * exactly as __NCV_strntod / __NCV_strntof give them for the text at its start (the
 * locale's decimal point and white space as those names read them); the separator
 * and gaps as in "Lists" at the top. */
size_t __NCV_strntod_list(const char *text, size_t length, int separator, double *values, size_t count,
                          char **end);
size_t __NCV_strntof_list(const char *text, size_t length, int separator, float *values, size_t count,
                          char **end);

/*
 * numtext.hpp's helpers for from_chars (version node NUMTEXT_1.2): the decimal forms of
 * std::from_chars for double and float, which numtext.hpp's from_chars calls; a C
 * program may call them too.
 *
 * They read [first, last) (last >= first; every byte of the range may be read, none
 * outside it) with std::from_chars's decimal grammar: an optional '-' (no '+', no white
 * space), decimal digits with at most one '.' (the point is '.' in every locale) and at
 * least one digit, then by format, whose bits are those of std::chars_format:
 * scientific (1) reads 'e' or 'E', an optional sign and digits after the number, fixed
 * (2) makes that exponent optional (general, 3: read when present; scientific alone:
 * required; fixed alone or 0: not read, the 'e' ends the number). An exponent letter or
 * sign without a digit after it is not part of the number. Every digit counts, as for
 * the drop-in parsers.
 *
 * The value is the correctly rounded one, rounded to nearest with ties to even whatever
 * the caller's rounding direction, which is left as it is (the
 * processor rounds only the exact operands' one operation, where it rounds to nearest), the value __NCV_strntod / __NCV_strntof give for the same number under
 * round-to-nearest. Returns
 *   0       the value is stored in *value and *end is the first byte after the number;
 *   ERANGE  out of range: a number that is not zero rounds to zero or overflows (a
 *           subnormal result is in range); *value is left alone, *end is after the
 *           number;
 *   EINVAL  no number of the grammar at first (also a word such as "inf", which these
 *           do not read, and a missing required exponent): *value is left alone and
 *           *end is first.
 * errno is never written; overflow and underflow raise their exception flags, and the
 * inexact flag may be raised.
 */
int __NCV_chars_to_d(const char *first, const char *last, int format, double *value, const char **end);
int __NCV_chars_to_f(const char *first, const char *last, int format, float *value, const char **end);

#ifdef __cplusplus
}
#endif

#endif /* NUMTEXT_H */
