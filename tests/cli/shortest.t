SPDX-License-Identifier: MIT
The shortest style: the fewest digits that read back as the same value, std::to_chars's
text, in both disciplines and for float and double.

  $ numtext format -s s 0.1 0.30000000000000004 1e21 1e-7 123456789012345678 -0 inf -nan
  0.1
  0.30000000000000004
  1e+21
  1e-07
  123456789012345680
  -0
  inf
  -nan
  $ numtext format -t float -s shortest 0.1 16777216 3.4028235e38 1e-45
  0.1
  16777216
  3.4028235e+38
  1e-45
  $ numtext format -s s --compare 5e-324 1.7976931348623157e308 2.5 --round all
  nearest __NCV_double_to_string_s(buf, 7, 5e-324) = 6  "5e-324\0"  libstdc++ "std::to_chars" = 6  "5e-324\0"
  up      __NCV_double_to_string_s(buf, 7, 5e-324) = 6  "5e-324\0"  libstdc++ "std::to_chars" = 6  "5e-324\0"
  down    __NCV_double_to_string_s(buf, 7, 5e-324) = 6  "5e-324\0"  libstdc++ "std::to_chars" = 6  "5e-324\0"
  zero    __NCV_double_to_string_s(buf, 7, 5e-324) = 6  "5e-324\0"  libstdc++ "std::to_chars" = 6  "5e-324\0"
  nearest __NCV_double_to_string_s(buf, 24, 1.7976931348623157e308) = 23  "1.7976931348623157e+308\0"  libstdc++ "std::to_chars" = 23  "1.7976931348623157e+308\0"
  up      __NCV_double_to_string_s(buf, 24, 1.7976931348623157e308) = 23  "1.7976931348623157e+308\0"  libstdc++ "std::to_chars" = 23  "1.7976931348623157e+308\0"
  down    __NCV_double_to_string_s(buf, 24, 1.7976931348623157e308) = 23  "1.7976931348623157e+308\0"  libstdc++ "std::to_chars" = 23  "1.7976931348623157e+308\0"
  zero    __NCV_double_to_string_s(buf, 24, 1.7976931348623157e308) = 23  "1.7976931348623157e+308\0"  libstdc++ "std::to_chars" = 23  "1.7976931348623157e+308\0"
  nearest __NCV_double_to_string_s(buf, 4, 2.5) = 3  "2.5\0"  libstdc++ "std::to_chars" = 3  "2.5\0"
  up      __NCV_double_to_string_s(buf, 4, 2.5) = 3  "2.5\0"  libstdc++ "std::to_chars" = 3  "2.5\0"
  down    __NCV_double_to_string_s(buf, 4, 2.5) = 3  "2.5\0"  libstdc++ "std::to_chars" = 3  "2.5\0"
  zero    __NCV_double_to_string_s(buf, 4, 2.5) = 3  "2.5\0"  libstdc++ "std::to_chars" = 3  "2.5\0"
  $ numtext format -s s -d copy -c 2 --compare 0.25
  __NCV_d_to_str_s(buf, 2, 0.25) = 4  "0."  libstdc++ "std::to_chars" = 4  "0."
  $ numtext format -s s -c 2 --compare 0.25
  __NCV_double_to_string_s(buf, 2, 0.25) = 4  "0\0"  libstdc++ "std::to_chars" = 4  "0\0"

The style takes no precision, and long double has no shortest formatter.

  $ numtext format -s s -p 3 1
  numtext format: -p '3': the shortest style has no precision
  [2]
  $ numtext format -t long_double -s s 1
  numtext format: --style s: not available for long_double
  [2]
