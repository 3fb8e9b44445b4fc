SPDX-License-Identifier: MIT
numtext parse: the value, its bit pattern, the bytes consumed and errno.

  $ numtext parse -t int32 2147483647 2147483648 -- -2147483648 -2147483649 -21474836480
  __NCV_string_to_int("2147483647") = 2147483647  bits 0x7fffffff  consumed 10  errno 0
  __NCV_string_to_int("2147483648") = 2147483647  bits 0x7fffffff  consumed 10  errno ERANGE
  __NCV_string_to_int("-2147483648") = -2147483648  bits 0x80000000  consumed 11  errno 0
  __NCV_string_to_int("-2147483649") = -2147483648  bits 0x80000000  consumed 11  errno ERANGE
  __NCV_string_to_int("-21474836480") = -2147483648  bits 0x80000000  consumed 12  errno ERANGE
  $ numtext parse -t int32 '' '   +' '+-5' ' -0' 12abc 007 "$(printf '\t\n 7')"
  __NCV_string_to_int("") = 0  bits 0x00000000  consumed 0  errno 0
  __NCV_string_to_int("   +") = 0  bits 0x00000000  consumed 0  errno 0
  __NCV_string_to_int("+-5") = 0  bits 0x00000000  consumed 0  errno 0
  __NCV_string_to_int(" -0") = 0  bits 0x00000000  consumed 3  errno 0
  __NCV_string_to_int("12abc") = 12  bits 0x0000000c  consumed 2  errno 0
  __NCV_string_to_int("007") = 7  bits 0x00000007  consumed 3  errno 0
  __NCV_string_to_int("\t\n 7") = 7  bits 0x00000007  consumed 4  errno 0
  $ numtext parse -t uint32 4294967295 4294967296 -- -1 -4294967295 -4294967296
  __NCV_string_to_uint("4294967295") = 4294967295  bits 0xffffffff  consumed 10  errno 0
  __NCV_string_to_uint("4294967296") = 4294967295  bits 0xffffffff  consumed 10  errno ERANGE
  __NCV_string_to_uint("-1") = 4294967295  bits 0xffffffff  consumed 2  errno 0
  __NCV_string_to_uint("-4294967295") = 1  bits 0x00000001  consumed 11  errno 0
  __NCV_string_to_uint("-4294967296") = 4294967295  bits 0xffffffff  consumed 11  errno ERANGE
  $ numtext parse -t int64 9223372036854775807 -- -9223372036854775808 -92233720368547758080
  __NCV_string_to_int64("9223372036854775807") = 9223372036854775807  bits 0x7fffffffffffffff  consumed 19  errno 0
  __NCV_string_to_int64("-9223372036854775808") = -9223372036854775808  bits 0x8000000000000000  consumed 20  errno 0
  __NCV_string_to_int64("-92233720368547758080") = -9223372036854775808  bits 0x8000000000000000  consumed 21  errno ERANGE
  $ numtext parse -t uint64 18446744073709551616 0000000000000000000000018446744073709551615
  __NCV_string_to_uint64("18446744073709551616") = 18446744073709551615  bits 0xffffffffffffffff  consumed 20  errno ERANGE
  __NCV_string_to_uint64("0000000000000000000000018446744073709551615") = 18446744073709551615  bits 0xffffffffffffffff  consumed 43  errno 0

Counted texts (the _str parsers): at most the length, no white space skipped, a zero
byte inside the length ends the number.

  $ numtext parse -t int64 -l 3 12345
  __NCV_str_to_ll("12345", 3) = 123  bits 0x000000000000007b  consumed 3  errno 0
  $ numtext parse -t int64 -l 0 5
  __NCV_str_to_ll("5", 0) = 0  bits 0x0000000000000000  consumed 0  errno 0
  $ numtext parse -t int32 -l 3 ' 12'
  __NCV_str_to_i(" 12", 3) = 0  bits 0x00000000  consumed 0  errno 0
  $ numtext parse -t int32 -l 1 +5
  __NCV_str_to_i("+5", 1) = 0  bits 0x00000000  consumed 0  errno 0
  $ numtext parse -t uint32 -l 2 -- -5
  __NCV_str_to_u("-5", 2) = 4294967291  bits 0xfffffffb  consumed 2  errno 0
  $ numtext parse -t int32 -l 15 999999999999x99
  __NCV_str_to_i("999999999999x99", 15) = 2147483647  bits 0x7fffffff  consumed 12  errno ERANGE
  $ numtext parse -t int64 -E -l 5 '12\034'
  __NCV_str_to_ll("12\0" "34", 5) = 12  bits 0x000000000000000c  consumed 2  errno 0
  $ numtext parse -t uint64 -l 18446744073709551615 42
  __NCV_str_to_ull("42", 18446744073709551615) = 42  bits 0x000000000000002a  consumed 2  errno 0

Octal and hexadecimal: no prefix is recognised, the largest magnitude is the same for
both signs.

  $ numtext parse -t int32 -r 16 0x1f 0X1F 1g 7fffffff 80000000 -- -7fffffff -80000000
  __NCV_hex_string_to_int("0x1f") = 0  bits 0x00000000  consumed 1  errno 0
  __NCV_hex_string_to_int("0X1F") = 0  bits 0x00000000  consumed 1  errno 0
  __NCV_hex_string_to_int("1g") = 1  bits 0x00000001  consumed 1  errno 0
  __NCV_hex_string_to_int("7fffffff") = 2147483647  bits 0x7fffffff  consumed 8  errno 0
  __NCV_hex_string_to_int("80000000") = 2147483647  bits 0x7fffffff  consumed 8  errno ERANGE
  __NCV_hex_string_to_int("-7fffffff") = -2147483647  bits 0x80000001  consumed 9  errno 0
  __NCV_hex_string_to_int("-80000000") = -2147483648  bits 0x80000000  consumed 9  errno ERANGE
  $ numtext parse -t int32 -r 8 018 8 17777777777 20000000000
  __NCV_oct_string_to_int("018") = 1  bits 0x00000001  consumed 2  errno 0
  __NCV_oct_string_to_int("8") = 0  bits 0x00000000  consumed 0  errno 0
  __NCV_oct_string_to_int("17777777777") = 2147483647  bits 0x7fffffff  consumed 11  errno 0
  __NCV_oct_string_to_int("20000000000") = 2147483647  bits 0x7fffffff  consumed 11  errno ERANGE
  $ numtext parse -t uint32 -r 16 -- -1 -ffffffff -100000000
  __NCV_hex_string_to_uint("-1") = 4294967295  bits 0xffffffff  consumed 2  errno 0
  __NCV_hex_string_to_uint("-ffffffff") = 1  bits 0x00000001  consumed 9  errno 0
  __NCV_hex_string_to_uint("-100000000") = 4294967295  bits 0xffffffff  consumed 10  errno ERANGE
  $ numtext parse -t int64 -r 16 abcdefABCDEF
  __NCV_hex_string_to_int64("abcdefABCDEF") = 188900977659375  bits 0x0000abcdefabcdef  consumed 12  errno 0
  $ numtext parse -t int32 -r 16 abcdefABCDEF
  __NCV_hex_string_to_int("abcdefABCDEF") = 2147483647  bits 0x7fffffff  consumed 12  errno ERANGE
  $ numtext parse -t int32 -r 8 -l 3 1234567
  __NCV_oct_str_to_i("1234567", 3) = 83  bits 0x00000053  consumed 3  errno 0

The portable and SSE4.2 procedures under their own names give the same answers.

  $ numtext parse -t uint64 --entry generic 18446744073709551615 18446744073709551616
  __NCV_string_to_uint64_generic("18446744073709551615") = 18446744073709551615  bits 0xffffffffffffffff  consumed 20  errno 0
  __NCV_string_to_uint64_generic("18446744073709551616") = 18446744073709551615  bits 0xffffffffffffffff  consumed 20  errno ERANGE
  $ numtext parse -t int32 --entry generic -l 12 99999999999999
  __NCV_str_to_i_generic("99999999999999", 12) = 2147483647  bits 0x7fffffff  consumed 12  errno ERANGE

Beside glibc's strtoll and strtoull; a difference is marked and sets exit status 1.

  $ numtext parse -t int32 --compare 2147483648 ' 7' -- -2147483649
  __NCV_string_to_int("2147483648") = 2147483647  bits 0x7fffffff  consumed 10  errno ERANGE  glibc strtoll = 2147483647  bits 0x7fffffff  consumed 10  errno ERANGE
  __NCV_string_to_int(" 7") = 7  bits 0x00000007  consumed 2  errno 0  glibc strtoll = 7  bits 0x00000007  consumed 2  errno 0
  __NCV_string_to_int("-2147483649") = -2147483648  bits 0x80000000  consumed 11  errno ERANGE  glibc strtoll = -2147483648  bits 0x80000000  consumed 11  errno ERANGE
  $ numtext parse -t uint32 --compare -- -1 -4294967296
  __NCV_string_to_uint("-1") = 4294967295  bits 0xffffffff  consumed 2  errno 0  glibc strtoull = 4294967295  bits 0xffffffff  consumed 2  errno 0
  __NCV_string_to_uint("-4294967296") = 4294967295  bits 0xffffffff  consumed 11  errno ERANGE  glibc strtoull = 4294967295  bits 0xffffffff  consumed 11  errno ERANGE
  $ numtext parse -t int32 -r 16 --compare 0x1f
  __NCV_hex_string_to_int("0x1f") = 0  bits 0x00000000  consumed 1  errno 0  glibc strtoll = 31  bits 0x0000001f  consumed 4  errno 0  <-- differs
  [1]
  $ numtext parse -t int32 -r 16 --compare -- -80000000
  __NCV_hex_string_to_int("-80000000") = -2147483648  bits 0x80000000  consumed 9  errno ERANGE  glibc strtoll = -2147483648  bits 0x80000000  consumed 9  errno 0  <-- differs
  [1]
  $ numtext parse -t int32 -l 2 --compare ' 7'
  __NCV_str_to_i(" 7", 2) = 0  bits 0x00000000  consumed 0  errno 0  glibc strtoll = 7  bits 0x00000007  consumed 2  errno 0  <-- differs
  [1]
  $ printf '1\n2\n3\n' | numtext parse -t int64 --compare
  __NCV_string_to_int64("1") = 1  bits 0x0000000000000001  consumed 1  errno 0  glibc strtoll = 1  bits 0x0000000000000001  consumed 1  errno 0
  __NCV_string_to_int64("2") = 2  bits 0x0000000000000002  consumed 1  errno 0  glibc strtoll = 2  bits 0x0000000000000002  consumed 1  errno 0
  __NCV_string_to_int64("3") = 3  bits 0x0000000000000003  consumed 1  errno 0  glibc strtoll = 3  bits 0x0000000000000003  consumed 1  errno 0

Errors.

  $ numtext parse -t int32 -l -1 5
  numtext parse: -l '-1': not a count
  [2]
  $ numtext parse -t int32 -l 18446744073709551616 5
  numtext parse: -l '18446744073709551616': out of range (0 to 18446744073709551615)
  [2]
  $ numtext parse -t int32 --exponent 3 5
  numtext parse: --exponent '3': only the floating-point types read a digit run
  [2]
  $ numtext parse -t int32 -r 7 5
  numtext parse: --radix '7': not a radix (10, 8 or 16)
  [2]
  $ numtext parse -t int32 -s e 5
  numtext parse: unknown option '-s' (see --help)
  [2]
  $ numtext parse -t int32 -E 'a\q'
  numtext parse: "a\\q": malformed escape (\0, \n, \t, \\ or \xHH)
  [2]
  $ numtext parse -t int32 -r 16 --entry generic 5
  numtext parse: --entry generic: only the decimal integer conversions have one
  [2]
  $ numtext parse -t int32 -p 3 5
  numtext parse: unknown option '-p' (see --help)
  [2]
