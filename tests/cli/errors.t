SPDX-License-Identifier: MIT
Every bad option, value or range gives one line on standard error naming the argument,
and exit status 2; output before it stays.

  $ numtext
  numtext: missing command (see numtext --help)
  [2]
  $ numtext frobnicate
  numtext: unknown command 'frobnicate' (see numtext --help)
  [2]
  $ numtext format --bogus 1
  numtext format: unknown option '--bogus' (see --help)
  [2]
  $ numtext format -x 1
  numtext format: unknown option '-x' (see --help)
  [2]
  $ numtext format -t
  numtext format: option '-t' needs a value
  [2]
  $ numtext format --type=octuple 1
  numtext format: --type 'octuple': not a type (see --help)
  [2]
  $ numtext format -t int32 2147483648
  numtext format: "2147483648": out of range for int32
  [2]
  $ numtext format -t int32 -- -2147483649
  numtext format: "-2147483649": out of range for int32
  [2]
  $ numtext format -t uint32 -- -1
  numtext format: "-1": out of range for uint32
  [2]
  $ numtext format -t uint64 18446744073709551616
  numtext format: "18446744073709551616": out of range for uint64
  [2]
  $ numtext format -t int64 99999999999999999999999
  numtext format: "99999999999999999999999": out of range for int64
  [2]
  $ numtext format -t int32 ' 5' '-7	' ' +3 '
  5
  -7
  3
  $ printf ' 12\r\n\t-4 \n' | numtext format -t int32 -c 4
  __NCV_int_to_string(buf, 4, 12) = 2  "12\0" (1 untouched)
  __NCV_int_to_string(buf, 4, -4) = 2  "-4\0" (1 untouched)
  $ numtext format -t int32 '   ' '5 5'
  numtext format: "   ": not an integer
  [2]
  $ numtext format -t int32 5x
  numtext format: "5x": not an integer
  [2]
  $ numtext format -t int32 ''
  numtext format: "": not an integer
  [2]
  $ numtext format -t int32 0x
  numtext format: "0x": not an integer
  [2]
  $ numtext format -t int32 -- --5
  numtext format: "--5": not an integer
  [2]
  $ numtext format -c -1 5
  numtext format: -c '-1': not a count
  [2]
  $ numtext format -c 99999999999 5
  numtext format: -c '99999999999': out of range (0 to 16777216)
  [2]
  $ numtext format -c 12x 5
  numtext format: -c '12x': not a count
  [2]
  $ numtext format -d sideways 5
  numtext format: -d 'sideways': not a discipline (copy or terminated)
  [2]
  $ numtext format --entry turbo 5
  numtext format: --entry 'turbo': not an entry (dispatched, generic or sse4)
  [2]
  $ numtext format --compare=yes 5
  numtext format: option '--compare' takes no value
  [2]
  $ printf '1\n2\nthree\n4\n' | numtext format -t int32
  1
  2
  numtext format: line 3: "three": not an integer
  [2]
  $ printf '1\n2\0\n' | numtext format -t int32
  1
  numtext format: line 2: "2\0": not an integer
  [2]

A blank or bad line of a stream: by default an error naming its line, exit status 2.
--invalid=warn names it on standard error and goes on, --invalid=ignore goes on
silently; either way an empty output line stands in for it, so output lines still
match input lines.

  $ printf '1\n\n3\n' | numtext format -t int32
  1
  numtext format: line 2: "": not an integer
  [2]
  $ printf '1\n\nthree\n4\n' | numtext format -t int32 --invalid=error
  1
  numtext format: line 2: "": not an integer
  [2]
  $ printf '1\n\nthree\n4\n' | numtext format -t int32 --invalid=warn 2>/dev/null
  1
  
  
  4
  $ printf '1\n\nthree\n4\n' | numtext format -t int32 --invalid=warn 2>&1 >/dev/null
  numtext format: line 2: "": not an integer (skipped)
  numtext format: line 3: "three": not an integer (skipped)
  $ printf '1\nx\n2.5\n' | numtext format -s e -p 2 --invalid ignore
  1.00e+00
  
  2.50e+00
  $ printf '1\nx\n' | numtext format -t int32 -R up,down --invalid=ignore
  up      1
  down    1
  
  
  $ numtext format -t int32 --invalid=warn 1 x 3
  1
  numtext format: argument 2: "x": not an integer (skipped)
  
  3
  $ printf '5\n\\q\n' | numtext parse -t int32 -E --invalid=warn
  __NCV_string_to_int("5") = 5  bits 0x00000005  consumed 1  errno 0
  numtext parse: line 2: "\\q": malformed escape (\0, \n, \t, \\ or \xHH) (skipped)
  
  $ numtext format --invalid=sometimes 1
  numtext format: --invalid 'sometimes': not a way to treat bad input (error, warn or ignore)
  [2]

A message quotes at most the first 60 bytes of an overlong argument or line.

  $ numtext format -t int32 1234567890123456789012345678901234567890123456789012345678901234567890
  numtext format: "123456789012345678901234567890123456789012345678901234567890"...: out of range for int32
  [2]
  $ printf '%080d\n' 0 | sed 's/^/x/' | numtext format -t int32
  numtext format: line 1: "x00000000000000000000000000000000000000000000000000000000000"...: not an integer
  [2]
  $ numtext format --type=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 1
  numtext format: --type 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...': not a type (see --help)
  [2]
  $ numtext format --aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa 1
  numtext format: unknown option '--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' (see --help)
  [2]
  $ numtext format -t int32 12345678901234567890123456789012345678901234567890123456789
  numtext format: "12345678901234567890123456789012345678901234567890123456789": out of range for int32
  [2]
