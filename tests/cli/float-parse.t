SPDX-License-Identifier: MIT
By default the floating-point types are read by the drop-in parsers, strtod's exact
results: hexadecimal texts, glibc's end pointer and errno, every rounding direction.

  $ numtext parse 0x1.8p3 '  -1.5e3' 1e 1e+ 2e126 4503599627370496.5 -nan
  __NCV_strtod("0x1.8p3") = 12  bits 0x4028000000000000  consumed 7  errno 0
  __NCV_strtod("  -1.5e3") = -1500  bits 0xc097700000000000  consumed 8  errno 0
  __NCV_strtod("1e") = 1  bits 0x3ff0000000000000  consumed 1  errno 0
  __NCV_strtod("1e+") = 1  bits 0x3ff0000000000000  consumed 1  errno 0
  __NCV_strtod("2e126") = 2e+126  bits 0x5a27a2ecc414a03f  consumed 5  errno 0
  __NCV_strtod("4503599627370496.5") = 4503599627370496  bits 0x4330000000000000  consumed 18  errno 0
  __NCV_strtod("-nan") = -nan  bits 0xfff8000000000000  consumed 4  errno 0
  $ numtext parse --compare -R all 0x1.fffffffffffff8p0 1e309 1e-400 2.4703282292062328e-324
  nearest __NCV_strtod("0x1.fffffffffffff8p0") = 2  bits 0x4000000000000000  consumed 20  errno 0  glibc strtod = 2  bits 0x4000000000000000  consumed 20  errno 0
  up      __NCV_strtod("0x1.fffffffffffff8p0") = 2  bits 0x4000000000000000  consumed 20  errno 0  glibc strtod = 2  bits 0x4000000000000000  consumed 20  errno 0
  down    __NCV_strtod("0x1.fffffffffffff8p0") = 1.9999999999999998  bits 0x3fffffffffffffff  consumed 20  errno 0  glibc strtod = 1.9999999999999998  bits 0x3fffffffffffffff  consumed 20  errno 0
  zero    __NCV_strtod("0x1.fffffffffffff8p0") = 1.9999999999999998  bits 0x3fffffffffffffff  consumed 20  errno 0  glibc strtod = 1.9999999999999998  bits 0x3fffffffffffffff  consumed 20  errno 0
  nearest __NCV_strtod("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE
  up      __NCV_strtod("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE
  down    __NCV_strtod("1e309") = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE  glibc strtod = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE
  zero    __NCV_strtod("1e309") = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE  glibc strtod = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE
  nearest __NCV_strtod("1e-400") = 0  bits 0x0000000000000000  consumed 6  errno ERANGE  glibc strtod = 0  bits 0x0000000000000000  consumed 6  errno ERANGE
  up      __NCV_strtod("1e-400") = 5e-324  bits 0x0000000000000001  consumed 6  errno ERANGE  glibc strtod = 5e-324  bits 0x0000000000000001  consumed 6  errno ERANGE
  down    __NCV_strtod("1e-400") = 0  bits 0x0000000000000000  consumed 6  errno ERANGE  glibc strtod = 0  bits 0x0000000000000000  consumed 6  errno ERANGE
  zero    __NCV_strtod("1e-400") = 0  bits 0x0000000000000000  consumed 6  errno ERANGE  glibc strtod = 0  bits 0x0000000000000000  consumed 6  errno ERANGE
  nearest __NCV_strtod("2.4703282292062328e-324") = 5e-324  bits 0x0000000000000001  consumed 23  errno ERANGE  glibc strtod = 5e-324  bits 0x0000000000000001  consumed 23  errno ERANGE
  up      __NCV_strtod("2.4703282292062328e-324") = 5e-324  bits 0x0000000000000001  consumed 23  errno ERANGE  glibc strtod = 5e-324  bits 0x0000000000000001  consumed 23  errno ERANGE
  down    __NCV_strtod("2.4703282292062328e-324") = 0  bits 0x0000000000000000  consumed 23  errno ERANGE  glibc strtod = 0  bits 0x0000000000000000  consumed 23  errno ERANGE
  zero    __NCV_strtod("2.4703282292062328e-324") = 0  bits 0x0000000000000000  consumed 23  errno ERANGE  glibc strtod = 0  bits 0x0000000000000000  consumed 23  errno ERANGE
  $ numtext parse -t float --compare 0x1.000001p0 1.4e-45 7e-46 'nan(0x7fffff)'
  __NCV_strtof("0x1.000001p0") = 1  bits 0x3f800000  consumed 12  errno 0  glibc strtof = 1  bits 0x3f800000  consumed 12  errno 0
  __NCV_strtof("1.4e-45") = 1e-45  bits 0x00000001  consumed 7  errno ERANGE  glibc strtof = 1e-45  bits 0x00000001  consumed 7  errno ERANGE
  __NCV_strtof("7e-46") = 0  bits 0x00000000  consumed 5  errno ERANGE  glibc strtof = 0  bits 0x00000000  consumed 5  errno ERANGE
  __NCV_strtof("nan(0x7fffff)") = nan  bits 0x7fffffff  consumed 13  errno 0  glibc strtof = nan  bits 0x7fffffff  consumed 13  errno 0
  $ numtext parse -t ld --compare 0x1p-16446 1e4933 123456789012345678901234567890
  __NCV_strtold("0x1p-16446") = 0  bits 0x0000:0000000000000000  consumed 10  errno ERANGE  glibc strtold = 0  bits 0x0000:0000000000000000  consumed 10  errno ERANGE
  __NCV_strtold("1e4933") = inf  bits 0x7fff:8000000000000000  consumed 6  errno ERANGE  glibc strtold = inf  bits 0x7fff:8000000000000000  consumed 6  errno ERANGE
  __NCV_strtold("123456789012345678901234567890") = 1.234567890123456789e+29  bits 0x405f:c77487fb61b9f077  consumed 30  errno 0  glibc strtold = 1.234567890123456789e+29  bits 0x405f:c77487fb61b9f077  consumed 30  errno 0
  $ numtext parse -l 4 --compare 1.2345 0x1p3 '1e99999999999999999999'
  __NCV_strntod("1.2345", 4) = 1.23  bits 0x3ff3ae147ae147ae  consumed 4  errno 0  glibc strtod = 1.23  bits 0x3ff3ae147ae147ae  consumed 4  errno 0
  __NCV_strntod("0x1p3", 4) = 1  bits 0x3ff0000000000000  consumed 3  errno 0  glibc strtod = 1  bits 0x3ff0000000000000  consumed 3  errno 0
  __NCV_strntod("1e99999999999999999999", 4) = 1e+99  bits 0x547d42aea2879f2e  consumed 4  errno 0  glibc strtod = 1e+99  bits 0x547d42aea2879f2e  consumed 4  errno 0
  $ numtext parse -E -l 6 '1.5\x00' '   2.5'
  __NCV_strntod("1.5\0", 6) = 1.5  bits 0x3ff8000000000000  consumed 3  errno 0
  __NCV_strntod("   2.5", 6) = 2.5  bits 0x4004000000000000  consumed 6  errno 0
  $ numtext parse --compare 0.1 12345678901234567890123 1e
  __NCV_strtod("0.1") = 0.1  bits 0x3fb999999999999a  consumed 3  errno 0  glibc strtod = 0.1  bits 0x3fb999999999999a  consumed 3  errno 0
  __NCV_strtod("12345678901234567890123") = 1.2345678901234568e+22  bits 0x4484ea15b273b38a  consumed 23  errno 0  glibc strtod = 1.2345678901234568e+22  bits 0x4484ea15b273b38a  consumed 23  errno 0
  __NCV_strtod("1e") = 1  bits 0x3ff0000000000000  consumed 1  errno 0  glibc strtod = 1  bits 0x3ff0000000000000  consumed 1  errno 0

The first version's parsers (--first-version): the texts to double, the value, its bit
pattern, the bytes consumed and errno.

  $ numtext parse --first-version '  -1.5e3' 1e 1e+ 1ex .5 -.5e1 5. abc - . +-5 ''
  __NCV_string_to_double("  -1.5e3") = -1500  bits 0xc097700000000000  consumed 8  errno 0
  __NCV_string_to_double("1e") = 1  bits 0x3ff0000000000000  consumed 2  errno 0
  __NCV_string_to_double("1e+") = 1  bits 0x3ff0000000000000  consumed 3  errno 0
  __NCV_string_to_double("1ex") = 1  bits 0x3ff0000000000000  consumed 2  errno 0
  __NCV_string_to_double(".5") = 0.5  bits 0x3fe0000000000000  consumed 2  errno 0
  __NCV_string_to_double("-.5e1") = -5  bits 0xc014000000000000  consumed 5  errno 0
  __NCV_string_to_double("5.") = 5  bits 0x4014000000000000  consumed 2  errno 0
  __NCV_string_to_double("abc") = 0  bits 0x0000000000000000  consumed 0  errno 0
  __NCV_string_to_double("-") = 0  bits 0x0000000000000000  consumed 0  errno 0
  __NCV_string_to_double(".") = 0  bits 0x0000000000000000  consumed 0  errno 0
  __NCV_string_to_double("+-5") = 0  bits 0x0000000000000000  consumed 0  errno 0
  __NCV_string_to_double("") = 0  bits 0x0000000000000000  consumed 0  errno 0
  $ numtext parse --first-version -- -0 -0e999999999 inf -Infinity infinit
  __NCV_string_to_double("-0") = -0  bits 0x8000000000000000  consumed 2  errno 0
  __NCV_string_to_double("-0e999999999") = -0  bits 0x8000000000000000  consumed 12  errno 0
  __NCV_string_to_double("inf") = inf  bits 0x7ff0000000000000  consumed 3  errno 0
  __NCV_string_to_double("-Infinity") = -inf  bits 0xfff0000000000000  consumed 9  errno 0
  __NCV_string_to_double("infinit") = inf  bits 0x7ff0000000000000  consumed 3  errno 0
  $ numtext parse --first-version nan -nan 'nan(0x123)' 'nan()' 'nan(abc)' 'nan(123' 'nan(1.5)'
  __NCV_string_to_double("nan") = nan  bits 0x7ff8000000000000  consumed 3  errno 0
  __NCV_string_to_double("-nan") = nan  bits 0x7ff8000000000000  consumed 4  errno 0
  __NCV_string_to_double("nan(0x123)") = nan  bits 0x7ff8000000000123  consumed 10  errno 0
  __NCV_string_to_double("nan()") = nan  bits 0x7ff8000000000000  consumed 5  errno 0
  __NCV_string_to_double("nan(abc)") = nan  bits 0x7ff8000000000000  consumed 8  errno 0
  __NCV_string_to_double("nan(123") = nan  bits 0x7ff8000000000000  consumed 3  errno 0
  __NCV_string_to_double("nan(1.5)") = nan  bits 0x7ff8000000000000  consumed 3  errno 0
  $ numtext parse --first-version 0x1p3 1.8e308 1e-400 4.9e-324 2.4703282292062327e-324
  __NCV_string_to_double("0x1p3") = 0  bits 0x0000000000000000  consumed 1  errno 0
  __NCV_string_to_double("1.8e308") = inf  bits 0x7ff0000000000000  consumed 7  errno ERANGE
  __NCV_string_to_double("1e-400") = 0  bits 0x0000000000000000  consumed 6  errno ERANGE
  __NCV_string_to_double("4.9e-324") = 5e-324  bits 0x0000000000000001  consumed 8  errno 0
  __NCV_string_to_double("2.4703282292062327e-324") = 0  bits 0x0000000000000000  consumed 23  errno ERANGE
  $ numtext parse --first-version 1e00000001 1e-0000001 1.5.5 1e5e5
  __NCV_string_to_double("1e00000001") = inf  bits 0x7ff0000000000000  consumed 10  errno ERANGE
  __NCV_string_to_double("1e-0000001") = 0.1  bits 0x3fb999999999999a  consumed 10  errno 0
  __NCV_string_to_double("1.5.5") = 1.5  bits 0x3ff8000000000000  consumed 3  errno 0
  __NCV_string_to_double("1e5e5") = 1e+05  bits 0x40f86a0000000000  consumed 3  errno 0

Beside strtod: the grammar differs where the library keeps fewer digits or reads its
own words; every difference is marked.

  $ numtext parse --first-version --compare 0.1 12345678901234567890123 -nan 1e
  __NCV_string_to_double("0.1") = 0.1  bits 0x3fb999999999999a  consumed 3  errno 0  glibc strtod = 0.1  bits 0x3fb999999999999a  consumed 3  errno 0
  __NCV_string_to_double("12345678901234567890123") = 1.2345678901234568e+22  bits 0x4484ea15b273b38a  consumed 23  errno 0  glibc strtod = 1.2345678901234568e+22  bits 0x4484ea15b273b38a  consumed 23  errno 0
  __NCV_string_to_double("-nan") = nan  bits 0x7ff8000000000000  consumed 4  errno 0  glibc strtod = -nan  bits 0xfff8000000000000  consumed 4  errno 0  <-- differs
  __NCV_string_to_double("1e") = 1  bits 0x3ff0000000000000  consumed 2  errno 0  glibc strtod = 1  bits 0x3ff0000000000000  consumed 1  errno 0  <-- differs
  [1]
  $ numtext parse --first-version --compare -R all 1e309
  nearest __NCV_string_to_double("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE
  up      __NCV_string_to_double("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE
  down    __NCV_string_to_double("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE  <-- differs
  zero    __NCV_string_to_double("1e309") = inf  bits 0x7ff0000000000000  consumed 5  errno ERANGE  glibc strtod = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 5  errno ERANGE  <-- differs
  [1]

float and long double.

  $ numtext parse --first-version -t float --compare 3.4028235e38 3.4028236e38 16777217 1.4e-45 7e-46
  __NCV_string_to_float("3.4028235e38") = 3.4028235e+38  bits 0x7f7fffff  consumed 12  errno 0  glibc strtof = 3.4028235e+38  bits 0x7f7fffff  consumed 12  errno 0
  __NCV_string_to_float("3.4028236e38") = inf  bits 0x7f800000  consumed 12  errno ERANGE  glibc strtof = inf  bits 0x7f800000  consumed 12  errno ERANGE
  __NCV_string_to_float("16777217") = 16777216  bits 0x4b800000  consumed 8  errno 0  glibc strtof = 16777216  bits 0x4b800000  consumed 8  errno 0
  __NCV_string_to_float("1.4e-45") = 1e-45  bits 0x00000001  consumed 7  errno 0  glibc strtof = 1e-45  bits 0x00000001  consumed 7  errno ERANGE  <-- differs
  __NCV_string_to_float("7e-46") = 0  bits 0x00000000  consumed 5  errno ERANGE  glibc strtof = 0  bits 0x00000000  consumed 5  errno ERANGE
  [1]
  $ numtext parse --first-version -t float 'nan(0x7fffff)' 123456789012
  __NCV_string_to_float("nan(0x7fffff)") = nan  bits 0x7fffffff  consumed 13  errno 0
  __NCV_string_to_float("123456789012") = 123456790528  bits 0x51e5f4c9  consumed 12  errno 0
  $ numtext parse --first-version -t long_double --compare 0.1 1e100 1e4932 1e4934 3.6e-4951
  __NCV_string_to_long_double("0.1") = 0.1  bits 0x3ffb:cccccccccccccccd  consumed 3  errno 0  glibc strtold = 0.1  bits 0x3ffb:cccccccccccccccd  consumed 3  errno 0
  __NCV_string_to_long_double("1e100") = 1e+100  bits 0x414b:924d692ca61be758  consumed 5  errno 0  glibc strtold = 1e+100  bits 0x414b:924d692ca61be758  consumed 5  errno 0
  __NCV_string_to_long_double("1e4932") = 1e+4932  bits 0x7ffe:d72cb2a95c7ef6cd  consumed 6  errno 0  glibc strtold = 1e+4932  bits 0x7ffe:d72cb2a95c7ef6cd  consumed 6  errno 0
  __NCV_string_to_long_double("1e4934") = inf  bits 0x7fff:8000000000000000  consumed 6  errno ERANGE  glibc strtold = inf  bits 0x7fff:8000000000000000  consumed 6  errno ERANGE
  __NCV_string_to_long_double("3.6e-4951") = 4e-4951  bits 0x0000:0000000000000001  consumed 9  errno 0  glibc strtold = 4e-4951  bits 0x0000:0000000000000001  consumed 9  errno ERANGE  <-- differs
  [1]
  $ numtext parse --first-version -t ld 123456789012345678901234567890 'nan(0x5)' -inf
  __NCV_string_to_long_double("123456789012345678901234567890") = 1.234567890123456789e+29  bits 0x405f:c77487fb61b9f077  consumed 30  errno 0
  __NCV_string_to_long_double("nan(0x5)") = nan  bits 0x7fff:c000000000000005  consumed 8  errno 0
  __NCV_string_to_long_double("-inf") = -inf  bits 0xffff:8000000000000000  consumed 4  errno 0

Digit runs with a decimal exponent (the _str parsers).

  $ numtext parse --exponent 2 15
  __NCV_str_to_d("15", 2, 2) = 1500  bits 0x4097700000000000  consumed 2  errno 0
  $ numtext parse --exponent -2 -l 3 --compare 12345
  __NCV_str_to_d("12345", 3, -2) = 1.23  bits 0x3ff3ae147ae147ae  consumed 3  errno 0  glibc strtod = 1.23  bits 0x3ff3ae147ae147ae  consumed 3  errno 0
  $ numtext parse --exponent 292 17976931348623157 17976931348623159
  __NCV_str_to_d("17976931348623157", 17, 292) = 1.7976931348623157e+308  bits 0x7fefffffffffffff  consumed 17  errno 0
  __NCV_str_to_d("17976931348623159", 17, 292) = inf  bits 0x7ff0000000000000  consumed 17  errno ERANGE
  $ numtext parse --exponent 0 -l 5 12x45 00000 0x1
  __NCV_str_to_d("12x45", 5, 0) = 12  bits 0x4028000000000000  consumed 2  errno 0
  __NCV_str_to_d("00000", 5, 0) = 0  bits 0x0000000000000000  consumed 5  errno 0
  __NCV_str_to_d("0x1", 5, 0) = 0  bits 0x0000000000000000  consumed 1  errno 0
  $ numtext parse --exponent 0 -l 0 5
  __NCV_str_to_d("5", 0, 0) = 0  bits 0x0000000000000000  consumed 0  errno 0
  $ numtext parse -t float --exponent 0 340282346638528859811704183484516925440
  __NCV_str_to_f("340282346638528859811704183484516925440", 39, 0) = 3.4028235e+38  bits 0x7f7fffff  consumed 39  errno 0
  $ numtext parse -t ld --exponent -1 1
  __NCV_str_to_ld("1", 1, -1) = 0.1  bits 0x3ffb:cccccccccccccccd  consumed 1  errno 0

Errors.

  $ numtext parse -t double -r 16 1
  numtext parse: --radix '16': only the integer types have a radix
  [2]
  $ numtext parse --exponent 1e3 1
  numtext parse: --exponent '1e3': not an integer
  [2]
  $ numtext parse --first-version -l 2147483648 1
  numtext parse: -l '2147483648': out of range (-2147483648 to 2147483647)
  [2]
  $ numtext parse -l 18446744073709551616 1
  numtext parse: -l '18446744073709551616': out of range (0 to 18446744073709551615)
  [2]
