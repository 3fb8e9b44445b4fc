SPDX-License-Identifier: MIT
numtext format: the text alone, one line per value, from arguments or standard input.

  $ numtext format -t int32 -- -12345 0 2147483647 -2147483648
  -12345
  0
  2147483647
  -2147483648
  $ numtext format -t uint64 18446744073709551615 0xffffffffffffffff
  18446744073709551615
  18446744073709551615
  $ printf '1\n-22\n333\r\n' | numtext format --type=int64
  1
  -22
  333
  $ numtext format -t u32 -- -0 +7 0x10
  0
  7
  16

The copy discipline (the _str functions) at every capacity around the text's length:
a prefix of the text, then its zero byte once it fits.

  $ for c in 0 1 2 6 7 8; do numtext format -t int32 -d copy -c $c -- -12345; done
  __NCV_i_to_str(buf, 0, -12345) = 6  (nothing written)
  __NCV_i_to_str(buf, 1, -12345) = 6  "-"
  __NCV_i_to_str(buf, 2, -12345) = 6  "-1"
  __NCV_i_to_str(buf, 6, -12345) = 6  "-12345"
  __NCV_i_to_str(buf, 7, -12345) = 6  "-12345\0"
  __NCV_i_to_str(buf, 8, -12345) = 6  "-12345\0" (1 untouched)

The terminated discipline (the _string functions): a zero byte whenever the capacity
is at least 1, the sign only from capacity 2.

  $ for c in 0 1 2 6 7 8; do numtext format -t int32 -c $c -- -12345; done
  __NCV_int_to_string(buf, 0, -12345) = 6  (nothing written)
  __NCV_int_to_string(buf, 1, -12345) = 6  "\0"
  __NCV_int_to_string(buf, 2, -12345) = 6  "-\0"
  __NCV_int_to_string(buf, 6, -12345) = 6  "-1234\0"
  __NCV_int_to_string(buf, 7, -12345) = 6  "-12345\0"
  __NCV_int_to_string(buf, 8, -12345) = 6  "-12345\0" (1 untouched)

The smallest signed value and the largest unsigned one, with the full length returned
from capacity 0.

  $ numtext format -t int64 -c 0 -- -9223372036854775808
  __NCV_int64_to_string(buf, 0, -9223372036854775808) = 20  (nothing written)
  $ numtext format -t int64 -d string -c 21 -- -9223372036854775808
  __NCV_int64_to_string(buf, 21, -9223372036854775808) = 20  "-9223372036854775808\0"
  $ numtext format -t uint32 -d str -c 10 4294967295
  __NCV_u_to_str(buf, 10, 4294967295) = 10  "4294967295"

Without a capacity the byte view uses the text's length plus one.

  $ numtext format -t uint32 --compare 4294967295 7
  __NCV_uint_to_string(buf, 11, 4294967295) = 10  "4294967295\0"  glibc "%u" = 10  "4294967295\0"
  __NCV_uint_to_string(buf, 2, 7) = 1  "7\0"  glibc "%u" = 1  "7\0"

glibc's snprintf beside each call, under both disciplines; nothing differs.

  $ numtext format -t int32 -d copy -c 3 --compare -- -5 -55
  __NCV_i_to_str(buf, 3, -5) = 2  "-5\0"  glibc "%d" = 2  "-5\0"
  __NCV_i_to_str(buf, 3, -55) = 3  "-55"  glibc "%d" = 3  "-55"
  $ numtext format -t int64 -c 3 --compare -- -5 -55
  __NCV_int64_to_string(buf, 3, -5) = 2  "-5\0"  glibc "%lld" = 2  "-5\0"
  __NCV_int64_to_string(buf, 3, -55) = 3  "-5\0"  glibc "%lld" = 3  "-5\0"
  $ printf '10\n-1\n' | numtext format -t int64 -d copy -c 2 --compare
  __NCV_ll_to_str(buf, 2, 10) = 2  "10"  glibc "%lld" = 2  "10"
  __NCV_ll_to_str(buf, 2, -1) = 2  "-1"  glibc "%lld" = 2  "-1"

The portable procedure under its own name.

  $ numtext format -t uint64 --entry generic -c 21 -d copy 1234567890123
  __NCV_ull_to_str_generic(buf, 21, 1234567890123) = 13  "1234567890123\0" (7 untouched)
