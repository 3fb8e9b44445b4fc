SPDX-License-Identifier: MIT
numtext column: a column of numbers from standard input, read and written a block at a
time through the list functions.

  $ printf ' 1.5, -2e3 ,\n0x10 ,nan, inf,7\n' | numtext column -s ,
  1.5
  -2000
  16
  nan
  inf
  7
  $ printf '1 2 3\n-4\n' | numtext column -t int64 -j ', '
  1, 2, 3, -4
  $ printf '0.1\t0.2\n' | numtext column -p 17 -j '\t' | od -c | head -2
  0000000   0   .   1   0   0   0   0   0   0   0   0   0   0   0   0   0
  0000020   0   0   1  \t   0   .   2   0   0   0   0   0   0   0   0   0
  $ printf '0.1 1e-46' | numtext column -t float
  0.1
  0
  [1]
  $ printf '99999999999999999999;-1' | numtext column -t uint64 -s ';'
  18446744073709551615
  18446744073709551615
  [1]
  $ printf '1e400\n' | numtext column -R down
  1.7976931348623157e+308
  [1]
  $ printf '0.3\n' | numtext column -p 1 -R up
  0.4

Across blocks: every value of a long column comes back, and a value longer than a
block too.

  $ seq 1 300000 | numtext column -t uint64 | cmp - <(seq 1 300000) && echo same
  same
  $ python3 -c "print('0.' + '3' * 3000000)" | numtext column
  0.3333333333333333

Where no number starts, or a wrong option:

  $ printf '1 2,3' | numtext column
  1
  2numtext column: byte 3: no number at ',3'
  [2]
  $ numtext column 5
  numtext column: '5': the column is read from standard input
  [2]
  $ numtext column -t int32
  numtext column: --type: the lists read and write double, float, int64 and uint64
  [2]
  $ numtext column -s ab
  numtext column: -s 'ab': the separator is one byte
  [2]
  $ numtext column -t float -p 3
  numtext column: -p: only double has a "%.*g" list
  [2]

The help:

  $ numtext column --help
  Usage: numtext column [OPTION]...
  Reads a column of numbers from standard input and writes their texts to standard
  output, a block of values at a time through the list functions: values separated
  by white space and at most one separator byte, read as __NCV_strntod (double),
  __NCV_strntof (float), __NCV_str_to_ll (int64) or __NCV_str_to_ull (uint64) read
  them, written as the shortest text (float, double), the "%.*g" text (double with
  --precision) or the decimal text (int64, uint64), joined by the --join text and
  ended by a newline.
  
    -t, --type TYPE       double (the default), float, int64 or uint64
    -p, --precision P     write double as "%.*g" with precision P instead of the
                          shortest text
    -R, --round DIR       rounding direction for reading and writing: nearest (the
                          default), up, down or zero
    -s, --separator C     the one byte that may stand between two input values
                          besides white space (default none); \t and \n stand for
                          a tab and a newline
    -j, --join TEXT       what goes between two output values (default a newline);
                          \t, \n and \\ are escapes
    -h, --help            show this help
  
  Exit status: 0 on success; 1 when a value was out of range (it is written as the
  parser gives it: saturated, infinite or zero); 2 for a bad option or where no
  number starts in the input (a message names its byte offset).
