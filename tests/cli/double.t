SPDX-License-Identifier: MIT
Doubles in the three styles of printf, at the default precision 6 and others.

  $ numtext format 0.1 1e23 -1.5 1234567 1e-4 1e-5 inf -inf nan -nan -0
  0.1
  1e+23
  -1.5
  1.23457e+06
  0.0001
  1e-05
  inf
  -inf
  nan
  -nan
  -0
  $ for s in g e f; do numtext format -s $s -p 3 1234.5678; done
  1.23e+03
  1.235e+03
  1234.568
  $ numtext format -p 17 1e23 0.1
  9.9999999999999992e+22
  0.10000000000000001
  $ numtext format -p 0 2.5 1.5
  2
  2
  $ numtext format -p -1 3.14159265
  3.14159
  $ numtext format -s e -p 17 4.9e-324
  4.94065645841246544e-324
  $ numtext format -s f -p 0 0.5 1.5 2.5
  0
  2
  2
  $ numtext format -s f -p 6 9.9999999 0x1p-1074
  10.000000
  0.000000

The rounding direction changes the text; a value exact at the precision never moves.

  $ numtext format -s f -p 2 -R all 0.125 -0.125
  nearest 0.12
  up      0.13
  down    0.12
  zero    0.12
  nearest -0.12
  up      -0.12
  down    -0.13
  zero    -0.12
  $ numtext format -p 2 -R up,zero 0.1
  up      0.11
  zero    0.1
  $ numtext format -s e -p 1 -R all 0.5
  nearest 5.0e-01
  up      5.0e-01
  down    5.0e-01
  zero    5.0e-01

Both disciplines, byte for byte, beside glibc's snprintf in every direction.

  $ for c in 0 1 2 4 5; do numtext format -d copy -c $c --compare -- -1.5; done
  __NCV_d_to_str(buf, 0, 6, -1.5) = 4  (nothing written)  glibc "%.*g" = 4  (nothing written)
  __NCV_d_to_str(buf, 1, 6, -1.5) = 4  "-"  glibc "%.*g" = 4  "-"
  __NCV_d_to_str(buf, 2, 6, -1.5) = 4  "-1"  glibc "%.*g" = 4  "-1"
  __NCV_d_to_str(buf, 4, 6, -1.5) = 4  "-1.5"  glibc "%.*g" = 4  "-1.5"
  __NCV_d_to_str(buf, 5, 6, -1.5) = 4  "-1.5\0"  glibc "%.*g" = 4  "-1.5\0"
  $ for c in 0 1 2 4 5; do numtext format -c $c --compare -- -1.5; done
  __NCV_double_to_string(buf, 0, 6, -1.5) = 4  (nothing written)  glibc "%.*g" = 4  (nothing written)
  __NCV_double_to_string(buf, 1, 6, -1.5) = 4  "\0"  glibc "%.*g" = 4  "\0"
  __NCV_double_to_string(buf, 2, 6, -1.5) = 4  "-\0"  glibc "%.*g" = 4  "-\0"
  __NCV_double_to_string(buf, 4, 6, -1.5) = 4  "-1.\0"  glibc "%.*g" = 4  "-1.\0"
  __NCV_double_to_string(buf, 5, 6, -1.5) = 4  "-1.5\0"  glibc "%.*g" = 4  "-1.5\0"
  $ numtext format -s e -p 1 -c 9 -d copy --compare -R all -- -1.5
  nearest __NCV_d_to_str_e(buf, 9, 1, -1.5) = 8  "-1.5e+00\0"  glibc "%.*e" = 8  "-1.5e+00\0"
  up      __NCV_d_to_str_e(buf, 9, 1, -1.5) = 8  "-1.5e+00\0"  glibc "%.*e" = 8  "-1.5e+00\0"
  down    __NCV_d_to_str_e(buf, 9, 1, -1.5) = 8  "-1.5e+00\0"  glibc "%.*e" = 8  "-1.5e+00\0"
  zero    __NCV_d_to_str_e(buf, 9, 1, -1.5) = 8  "-1.5e+00\0"  glibc "%.*e" = 8  "-1.5e+00\0"
  $ numtext format -s f -p 2 -c 3 --compare -R all 0.125
  nearest __NCV_double_to_string_f(buf, 3, 2, 0.125) = 4  "0.\0"  glibc "%.*f" = 4  "0.\0"
  up      __NCV_double_to_string_f(buf, 3, 2, 0.125) = 4  "0.\0"  glibc "%.*f" = 4  "0.\0"
  down    __NCV_double_to_string_f(buf, 3, 2, 0.125) = 4  "0.\0"  glibc "%.*f" = 4  "0.\0"
  zero    __NCV_double_to_string_f(buf, 3, 2, 0.125) = 4  "0.\0"  glibc "%.*f" = 4  "0.\0"
  $ printf '%s\n' 0.1 1e300 5e-324 123456789 | numtext format -p 17 --compare -R all >/dev/null; echo "exit $?"
  exit 0

Precisions beyond the native range go to libc; the text is the same.

  $ numtext format -p 25 --compare 0.1
  __NCV_double_to_string(buf, 28, 25, 0.1) = 27  "0.1000000000000000055511151\0"  glibc "%.*g" = 27  "0.1000000000000000055511151\0"
  $ numtext format -s f -p 7 --compare 2.5
  __NCV_double_to_string_f(buf, 10, 7, 2.5) = 9  "2.5000000\0"  glibc "%.*f" = 9  "2.5000000\0"

Errors.

  $ numtext format 1e400
  numtext format: "1e400": out of range for double
  [2]
  $ numtext format -- -1e999
  numtext format: "-1e999": out of range for double
  [2]
  $ numtext format 1e-400
  numtext format: "1e-400": out of range for double
  [2]
  $ numtext format ' 1' '2.5e3 ' '  -inf'
  1
  2500
  -inf
  $ numtext format 1.5x
  numtext format: "1.5x": not a number
  [2]
  $ numtext format -s x 1
  numtext format: --style 'x': not a style (g, e, f or s)
  [2]
  $ numtext format -t double -r 16 1
  numtext format: --radix '16': only the integer types have a radix
  [2]
  $ numtext format -t int32 -s e 1
  numtext format: --style 'e': only the floating-point types have a style
  [2]
  $ numtext format -p 2147483648 1
  numtext format: -p '2147483648': out of range (-2147483648 to 2147483647)
  [2]
  $ numtext format -p x 1
  numtext format: -p 'x': not an integer
  [2]
  $ numtext format -R sideways 1
  numtext format: -R 'sideways': not a rounding direction (nearest, up, down, zero or all)
  [2]
  $ numtext format --entry generic 1
  numtext format: --entry generic: only the decimal integer conversions have one
  [2]
