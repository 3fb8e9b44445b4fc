SPDX-License-Identifier: MIT
The help of the tool and of each command lists only the families the library has.

  $ numtext --help
  Usage: numtext COMMAND [OPTION]... [ARGUMENT]...
  Shows what libnumtext writes and reads, byte for byte.
  
  Commands:
    format    convert values to text
    parse     convert texts to values
    column    convert a column of numbers from standard input, a block at a time
  
  Values or texts come from the arguments, or one per line from standard input
  when there are none. 'numtext COMMAND --help' describes each command.
  
    -h, --help       show this help
        --version    show the version
  $ numtext format --help
  Usage: numtext format [OPTION]... [VALUE]...
  Converts each VALUE, or each line of standard input when no VALUE is given, to
  text with libnumtext and writes one line for each.
  
    -t, --type TYPE       the type of the values, one of int32 (i32, int, i),
                          uint32 (u32, uint, u), int64 (i64, ll), uint64 (u64,
                          ull), float (f, f32), double (d, f64), long_double (ld,
                          ldouble); default double
    -r, --radix 10|8|16   radix of the integer text (default 10); without --type,
                          radix 8 and 16 take uint64 and radix 10 int64
    -s, --style g|e|f|s   floating-point style, that of printf's %g, %e or %f
                          (default g), or s (also shortest): the shortest text
                          that reads back as the same value, that of C++'s
                          std::to_chars, which takes no precision
    -p, --precision N     floating-point precision of the styles g, e and f
                          (default 6)
    -R, --round DIR       rounding direction: nearest, up, down or zero, several
                          separated by commas, or all (default nearest)
    -c, --capacity N      show the bytes written into a buffer of N bytes and the
                          result instead of the text alone
    -d, --discipline D    copy (the _str functions) or terminated (the _string
                          functions; the default)
        --entry E         procedure of the dispatched conversions: dispatched
                          (default), generic or sse4
        --compare         show glibc's answer (snprintf; for the style s
                          libstdc++'s std::to_chars) beside each call and mark
                          every difference
        --invalid WHAT    what a VALUE or line that cannot be read does: error
                          (the default: a message and exit status 2), warn (a
                          message with its line number, an empty output line, and
                          on) or ignore (an empty output line, and on)
    -h, --help            show this help
  
  An integer VALUE is decimal or 0x-prefixed hexadecimal with an optional sign; a
  floating-point VALUE is any text strtod reads whole (1.5, -2e-3, 0x1p-1074, inf,
  -nan), rounded to nearest. A value out of the type's range is refused.
  
  With --capacity or --compare each call is shown as
    FUNCTION(buf, CAPACITY, [PRECISION, ]VALUE) = RESULT  BYTES
  where BYTES are the bytes written, as a C string literal (\0 is a zero byte, \n
  a newline, \t a tab, \xHH any other byte outside printable ASCII), and (N
  untouched) the bytes left as they were. Without --capacity the capacity is the
  text's length plus one.
  
  Exit status: 0 on success; 1 when --compare found a difference or a call wrote
  past its capacity; 2 for a bad option or value.
  $ numtext --version
  numtext 1.2.0
  $ numtext parse --help
  Usage: numtext parse [OPTION]... [TEXT]...
  Reads each TEXT, or each line of standard input when no TEXT is given, with
  libnumtext and shows the value, its bit pattern, how many bytes were consumed
  and errno.
  
    -t, --type TYPE       the type to read, one of int32 (i32, int, i), uint32
                          (u32, uint, u), int64 (i64, ll), uint64 (u64, ull),
                          float (f, f32), double (d, f64), long_double (ld,
                          ldouble); default double
    -r, --radix 10|8|16   radix of the integer text (default 10); without --type,
                          radix 8 and 16 take uint64 and radix 10 int64
    -R, --round DIR       rounding direction: nearest, up, down or zero, several
                          separated by commas, or all (default nearest)
    -l, --length N        read a counted text of N bytes (the _str functions; for
                          the floating-point types __NCV_strntod and its kin)
                          instead of a zero-terminated one; with --first-version,
                          for the floating-point types a run of N digits (a signed
                          count)
        --exponent E      read TEXT as a run of digits with the decimal exponent E
                          (the floating-point _str functions of the first version;
                          the digit count is --length, by default the text's
                          length)
        --first-version   read floating-point texts with the first version's
                          parsers (__NCV_string_to_double and its kin; with
                          --length, __NCV_str_to_d and its kin) instead of the
                          drop-in ones that give strtod's exact results
                          (__NCV_strtod, __NCV_strntod and their kin)
    -E, --escapes         TEXT holds escapes: \0, \n, \t, \\, \xHH
        --entry E         procedure of the dispatched conversions: dispatched
                          (default), generic or sse4
        --compare         show glibc's answer (strtoll, strtoull, strtof, strtod,
                          strtold) beside each call and mark every difference
        --invalid WHAT    what a TEXT or line with a malformed escape does: error
                          (the default: a message and exit status 2), warn (a
                          message with its line number, an empty output line, and
                          on) or ignore (an empty output line, and on)
    -h, --help            show this help
  
  Each call is shown as
    FUNCTION(TEXT[, LENGTH[, EXPONENT]]) = VALUE  bits PATTERN  consumed N  errno E
  with TEXT as a C string literal, escaped as the bytes of numtext format.
  
  Exit status: 0 on success; 1 when --compare found a difference; 2 for a bad
  option or text.
