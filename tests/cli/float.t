SPDX-License-Identifier: MIT
float: the text of the value widened to double, from fewer digits.

  $ numtext format -t float -p 9 0.1 3.4028235e38 1.4e-45
  0.100000001
  3.40282347e+38
  1.40129846e-45
  $ numtext format -t float -p 10 --compare 0.1
  __NCV_float_to_string(buf, 13, 10, 0.1) = 12  "0.1000000015\0"  glibc "%.*g" = 12  "0.1000000015\0"
  $ numtext format -t float -p 9 -R nearest,up 1000000.125
  nearest 1000000.12
  up      1000000.13
  $ numtext format -t float -s e -p 6 -c 14 -d copy --compare 1.4e-45
  __NCV_f_to_str_e(buf, 14, 6, 1.4e-45) = 12  "1.401298e-45\0" (1 untouched)  glibc "%.*e" = 12  "1.401298e-45\0" (1 untouched)
  $ numtext format -t float -s f -p 0 --compare 0.5
  __NCV_float_to_string_f(buf, 2, 0, 0.5) = 1  "0\0"  glibc "%.*f" = 1  "0\0"
  $ numtext format -t float 1e39
  numtext format: "1e39": out of range for float
  [2]
  $ numtext format -t float -- -0
  -0

long double: every call goes through libc's print under the chosen discipline.

  $ numtext format -t long_double -p 21 0.1
  0.100000000000000000001
  $ numtext format -t ld -p 12 -d copy --compare -c 4 1.25
  __NCV_ld_to_str(buf, 4, 12, 1.25) = 4  "1.25"  glibc "%.*Lg" = 4  "1.25"
  $ numtext format -t ld -p 12 -c 4 --compare 1.25
  __NCV_long_double_to_string(buf, 4, 12, 1.25) = 4  "1.2\0"  glibc "%.*Lg" = 4  "1.2\0"
  $ numtext format -t ld -s e -p -1 --compare 1.25
  __NCV_long_double_to_string_e(buf, 13, -1, 1.25) = 12  "1.250000e+00\0"  glibc "%.*Le" = 12  "1.250000e+00\0"
  $ numtext format -t ld -s f -p 3 -R up,down --compare 0.0005
  up      __NCV_long_double_to_string_f(buf, 6, 3, 0.0005) = 5  "0.001\0"  glibc "%.*Lf" = 5  "0.001\0"
  down    __NCV_long_double_to_string_f(buf, 6, 3, 0.0005) = 5  "0.000\0"  glibc "%.*Lf" = 5  "0.000\0"
  $ numtext format -t ld 1.18973149535723176502e4932
  1.18973e+4932
  $ numtext format -t ld 1e4933
  numtext format: "1e4933": out of range for long_double
  [2]
