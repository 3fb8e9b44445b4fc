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
  $ numtext format -t int32 ' 5'
  numtext format: " 5": not an integer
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
