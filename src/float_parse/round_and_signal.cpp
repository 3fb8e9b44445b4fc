// SPDX-License-Identifier: MIT
// The final rounding routines out of line (the procedures are in final_rounding.h).
#include "float_parse/final_rounding.h"

float __NCV_round_and_signal_float(int sign, int e, uint64_t s) {
  return ncv::rounding::round_and_signal<ncv::rounding::float_format>(sign, e, s, 0);
}

double __NCV_round_and_signal_double(int sign, int e, uint64_t s, uint64_t l) {
  return ncv::rounding::round_and_signal<ncv::rounding::double_format>(sign, e, s, l);
}

long double __NCV_round_and_signal_long_double(int sign, int e, uint64_t s, uint64_t l) {
  return ncv::rounding::round_and_signal_x87(sign, e, s, l);
}
