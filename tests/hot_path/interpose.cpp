// SPDX-License-Identifier: MIT
// The counting definitions of the entries listed in interpose.h. Each counts, then does
// the work through libc's own entry (found with dlsym(RTLD_NEXT), or its __libc_ name
// for the allocator); memcpy and memset are byte loops of their own, compiled so that
// the compiler does not turn them back into calls.
#include "interpose.h"

#include <dlfcn.h>
#include <stdarg.h>
#include <stddef.h>

namespace hot {
counts calls = {};
}

namespace {

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using vsnprintf_chk_fn = int (*)(char*, size_t, int, size_t, const char*, va_list);
using vsnprintf_fn = int (*)(char*, size_t, const char*, va_list);

vsnprintf_chk_fn real_vsnprintf_chk() {
  static vsnprintf_chk_fn f = next<vsnprintf_chk_fn>("__vsnprintf_chk");
  return f;
}
vsnprintf_fn real_vsnprintf() {
  static vsnprintf_fn f = next<vsnprintf_fn>("vsnprintf");
  return f;
}

}  // namespace

extern "C" {

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  ++hot::calls.allocations;
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  ++hot::calls.allocations;
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  ++hot::calls.allocations;
  return __libc_realloc(p, n);
}
void free(void* p) {
  ++hot::calls.frees;
  __libc_free(p);
}

int __vsnprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, va_list ap) {
  ++hot::calls.prints;
  return real_vsnprintf_chk()(s, maxlen, flag, slen, format, ap);
}
int __snprintf_chk(char* s, size_t maxlen, int flag, size_t slen, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  ++hot::calls.prints;
  int r = real_vsnprintf_chk()(s, maxlen, flag, slen, format, ap);
  va_end(ap);
  return r;
}
int vsnprintf(char* s, size_t maxlen, const char* format, va_list ap) {
  ++hot::calls.prints;
  return real_vsnprintf()(s, maxlen, format, ap);
}
int snprintf(char* s, size_t maxlen, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  ++hot::calls.prints;
  int r = real_vsnprintf()(s, maxlen, format, ap);
  va_end(ap);
  return r;
}

#define HOT_INT_PARSER(R, name)                       \
  R name(const char* text, char** end, int base) {    \
    using fn = R (*)(const char*, char**, int);       \
    static fn real = next<fn>(#name);                 \
    ++hot::calls.parses;                              \
    return real(text, end, base);                     \
  }
#define HOT_FLOAT_PARSER(R, name)                     \
  R name(const char* text, char** end) {              \
    using fn = R (*)(const char*, char**);            \
    static fn real = next<fn>(#name);                 \
    ++hot::calls.parses;                              \
    return real(text, end);                           \
  }
HOT_FLOAT_PARSER(double, strtod)
HOT_FLOAT_PARSER(float, strtof)
HOT_FLOAT_PARSER(long double, strtold)
HOT_INT_PARSER(long, strtol)
HOT_INT_PARSER(long long, strtoll)
HOT_INT_PARSER(unsigned long, strtoul)
HOT_INT_PARSER(unsigned long long, strtoull)

void* _orvel_fast_memcpy(void* dst, const void* src, size_t n) {
  using fn = void* (*)(void*, const void*, size_t);
  static fn real = next<fn>("_orvel_fast_memcpy");
  ++hot::calls.copies;
  return real(dst, src, n);
}

void* memcpy(void* dst, const void* src, size_t n) {
  ++hot::calls.memory;
  volatile unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  for (size_t i = 0; i < n; ++i) d[i] = s[i];
  return dst;
}

void* memset(void* dst, int c, size_t n) {
  ++hot::calls.memory;
  volatile unsigned char* d = static_cast<unsigned char*>(dst);
  for (size_t i = 0; i < n; ++i) d[i] = static_cast<unsigned char>(c);
  return dst;
}
}

namespace hot {

void* own_entry(const char* name) {
  const struct {
    const char* name;
    void* entry;
  } own[] = {{"malloc", (void*)&malloc},
             {"calloc", (void*)&calloc},
             {"realloc", (void*)&realloc},
             {"free", (void*)&free},
             {"snprintf", (void*)&snprintf},
             {"vsnprintf", (void*)&vsnprintf},
             {"__snprintf_chk", (void*)&__snprintf_chk},
             {"__vsnprintf_chk", (void*)&__vsnprintf_chk},
             {"strtod", (void*)&strtod},
             {"strtof", (void*)&strtof},
             {"strtold", (void*)&strtold},
             {"strtol", (void*)&strtol},
             {"strtoll", (void*)&strtoll},
             {"strtoul", (void*)&strtoul},
             {"strtoull", (void*)&strtoull},
             {"_orvel_fast_memcpy", (void*)&_orvel_fast_memcpy},
             {"memcpy", (void*)&memcpy},
             {"memset", (void*)&memset}};
  for (const auto& e : own) {
    const char *a = e.name, *b = name;
    while (*a && *a == *b) ++a, ++b;
    if (*a == *b) return e.entry;
  }
  return nullptr;
}

}  // namespace hot

namespace {

// Resolve every forwarding entry before any call is counted (dlsym may allocate).
__attribute__((constructor)) void resolve() {
  char b[8];
  snprintf(b, sizeof b, "%d", 1);
  (void)real_vsnprintf_chk();
  (void)strtod("1", nullptr), (void)strtof("1", nullptr), (void)strtold("1", nullptr);
  (void)strtol("1", nullptr, 10), (void)strtoll("1", nullptr, 10);
  (void)strtoul("1", nullptr, 10), (void)strtoull("1", nullptr, 10);
  _orvel_fast_memcpy(b, "x", 1);
  hot::calls = {};
}

}  // namespace
