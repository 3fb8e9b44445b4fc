/* SPDX-License-Identifier: MIT */
// Counts the calls that a conversion makes into the allocator, libc's print and parse
// entries, the runtime's copy routine and memcpy/memset. The test executable defines
// those names itself (interpose.cpp) and exports them, so the library's references bind
// to these definitions, which count and then do the work.
#ifndef NUMTEXT_TESTS_HOT_PATH_INTERPOSE_H
#define NUMTEXT_TESTS_HOT_PATH_INTERPOSE_H

namespace hot {

struct counts {
  int allocations;  // malloc, calloc, realloc
  int frees;
  int prints;  // snprintf, vsnprintf, __snprintf_chk, __vsnprintf_chk
  int parses;  // strtod, strtof, strtold, strtol, strtoll, strtoul, strtoull
  int copies;  // _orvel_fast_memcpy
  int memory;  // memcpy, memset
  int total() const { return allocations + frees + prints + parses + copies + memory; }
};

extern counts calls;

// The names defined here, and this program's definition of each.
inline const char* const counted_names[] = {
    "malloc", "calloc",  "realloc", "free",    "snprintf", "vsnprintf",          "__snprintf_chk", "__vsnprintf_chk",
    "strtod", "strtof",  "strtold", "strtol",  "strtoll",  "strtoul",            "strtoull",       "_orvel_fast_memcpy",
    "memcpy", "memset"};
void* own_entry(const char* name);

// What `f()` called.
template <class F>
counts count(F&& f) {
  calls = {};
  f();
  counts c = calls;
  calls = {};
  return c;
}

}  // namespace hot

#endif
