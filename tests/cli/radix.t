SPDX-License-Identifier: MIT
Octal and hexadecimal formatting: the digits of the magnitude, a minus sign for a
negative value, lower-case letters, never a prefix.

  $ numtext format -t uint32 -r 16 0 15 16 255 256 4294967295
  0
  f
  10
  ff
  100
  ffffffff
  $ numtext format -t int32 -r 8 -- 7 8 63 64 -1 -2147483648
  7
  10
  77
  100
  -1
  -20000000000
  $ numtext format -t int64 -r 16 -- -9223372036854775808 0x7fffffffffffffff
  -8000000000000000
  7fffffffffffffff
  $ numtext format -t uint64 -r 8 18446744073709551615
  1777777777777777777777

Both disciplines at small capacities, beside glibc's "-%x" of the magnitude.

  $ for c in 0 1 2 3 4; do numtext format -t int32 -r 16 -d copy -c $c --compare -- -255; done
  __NCV_i_to_hex_str(buf, 0, -255) = 3  (nothing written)  glibc "-%x" = 3  (nothing written)
  __NCV_i_to_hex_str(buf, 1, -255) = 3  "-"  glibc "-%x" = 3  "-"
  __NCV_i_to_hex_str(buf, 2, -255) = 3  "-f"  glibc "-%x" = 3  "-f"
  __NCV_i_to_hex_str(buf, 3, -255) = 3  "-ff"  glibc "-%x" = 3  "-ff"
  __NCV_i_to_hex_str(buf, 4, -255) = 3  "-ff\0"  glibc "-%x" = 3  "-ff\0"
  $ for c in 0 1 2 3 4; do numtext format -t int32 -r 16 -c $c --compare -- -255; done
  __NCV_int_to_hex_string(buf, 0, -255) = 3  (nothing written)  glibc "-%x" = 3  (nothing written)
  __NCV_int_to_hex_string(buf, 1, -255) = 3  "\0"  glibc "-%x" = 3  "\0"
  __NCV_int_to_hex_string(buf, 2, -255) = 3  "-\0"  glibc "-%x" = 3  "-\0"
  __NCV_int_to_hex_string(buf, 3, -255) = 3  "-f\0"  glibc "-%x" = 3  "-f\0"
  __NCV_int_to_hex_string(buf, 4, -255) = 3  "-ff\0"  glibc "-%x" = 3  "-ff\0"
  $ numtext format -t uint64 -r 8 -d copy -c 22 --compare 18446744073709551615
  __NCV_ull_to_oct_str(buf, 22, 18446744073709551615) = 22  "1777777777777777777777"  glibc "%o" = 22  "1777777777777777777777"

A radix without a type asks for an integer type: unsigned 64-bit for 8 and 16, signed
64-bit for 10.

  $ numtext format -r 16 255 18446744073709551615
  ff
  ffffffffffffffff
  $ numtext format -r 8 8
  10
  $ numtext format -r 10 -- -5
  -5
  $ numtext format -r 16 -- -1
  numtext format: "-1": out of range for uint64
  [2]
  $ numtext parse -r 16 ff
  __NCV_hex_string_to_uint64("ff") = 255  bits 0x00000000000000ff  consumed 2  errno 0
  $ numtext parse -r 10 -- -5
  __NCV_string_to_int64("-5") = -5  bits 0xfffffffffffffffb  consumed 2  errno 0
