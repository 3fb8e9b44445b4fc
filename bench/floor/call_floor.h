/* SPDX-License-Identifier: MIT */
// The call floor library (bench/floor/call_floor.cpp): one digit written or read behind
// the same kind of dispatch as libnumtext's dispatched names.
#ifndef NUMTEXT_BENCH_CALL_FLOOR_H
#define NUMTEXT_BENCH_CALL_FLOOR_H

#include <stddef.h>
#include <stdint.h>

extern "C" {
// Writes the units digit of value and a zero byte at buf; returns 1.
int32_t bench_floor_to_string(char* buf, size_t cap, uint64_t value);
// Returns the value of the digit at text[0].
uint64_t bench_floor_str_to(const char* text, size_t len, char** end);
}

#endif
