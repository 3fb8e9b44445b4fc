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

/* (floating-point formatting: declarations go here) */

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

/* (floating-point parsing: declarations go here) */

/* (formatted printing, c99_snprintf: declaration goes here) */

#ifdef __cplusplus
}
#endif

#endif /* NUMTEXT_H */
