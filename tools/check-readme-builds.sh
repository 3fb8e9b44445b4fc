#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's ways of building and using the library, as a new user runs them from a
# fresh clone of the committed tree (no tests, no benchmarks):
#   1. the Release build installed into a private prefix, and a C and a C++ program
#      built against it with PKG_CONFIG_PATH (pkg-config) and CMAKE_PREFIX_PATH
#      (find_package);
#   2. the static build (-DBUILD_SHARED_LIBS=OFF): libnumtext.a and liborvlc.a; the
#      tool linked against them gives every golden output of tests/cli (the shared
#      build's results); installed, programs link through pkg-config --static and
#      find_package and need no library at run time beyond libc;
#   3. a project that builds the library inside its own build with add_subdirectory and
#      links numtext::numtext.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-readme-builds: $*" >&2; exit 1; }
jobs=${NUMTEXT_JOBS:-$(nproc)}

git clone -q "$src" "$work/libnumtext"
cd "$work/libnumtext"
off=(-DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_BENCH=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF)

# No libnumtext.so or liborvlc.so among a program's needs.
self_contained() {
  if readelf -d "$1" | grep -E 'NEEDED.*(libnumtext|liborvlc)'; then fail "$1 needs a shared libnumtext"; fi
}

# 1. The private prefix.
cmake -S . -B build-release -G Ninja "${off[@]}" >/dev/null
cmake --build build-release -j "$jobs" >/dev/null
cmake --install build-release --prefix "$work/local" >/dev/null
(
  export PKG_CONFIG_PATH="$work/local/lib/pkgconfig"
  libdir=$(pkg-config --variable=libdir numtext)
  # shellcheck disable=SC2046
  cc -std=c99 -o "$work/prog" tests/install/consumer.c $(pkg-config --cflags --libs numtext) \
    -Wl,-rpath,"$libdir"
  "$work/prog" >/dev/null || fail "pkg-config consumer of the private prefix"
  # shellcheck disable=SC2046
  c++ -std=c++17 -o "$work/prog-cxx" tests/install/consumer.cpp $(pkg-config --cflags --libs numtext) \
    -Wl,-rpath,"$libdir"
  "$work/prog-cxx" >/dev/null || fail "pkg-config C++ consumer of the private prefix"
)
cmake -S tests/install -B "$work/find-package" -G Ninja -DCMAKE_PREFIX_PATH="$work/local" >/dev/null
cmake --build "$work/find-package" >/dev/null
"$work/find-package/consumer" >/dev/null && "$work/find-package/consumer_cxx" >/dev/null ||
  fail "find_package consumer of the private prefix"

# 2. The static build.
cmake -S . -B build-static -G Ninja -DBUILD_SHARED_LIBS=OFF -DNUMTEXT_WERROR=ON "${off[@]}" >/dev/null
cmake --build build-static -j "$jobs" >/dev/null
[ -f build-static/src/libnumtext.a ] && [ -f build-static/runtime/liborvlc.a ] || fail "no libnumtext.a and liborvlc.a"
self_contained build-static/cli/numtext
# The archive defines the exported names only (and some read-only tables of the
# library's C++ namespace, emitted as unique symbols); every other name is local.
extra=$(nm -g --defined-only build-static/src/libnumtext.a | awk 'NF == 3 {print $3}' | sort |
        comm -23 - <(cut -d' ' -f1 build-static/src/exported_names.txt | sort) | grep -Ev '^_Z[A-Z]*3ncv' || true)
[ -z "$extra" ] || fail "libnumtext.a defines names beyond the exported ones: $extra"
for t in tests/cli/*.t; do
  python3 tests/cli/cram.py --numtext build-static/cli/numtext "$t" >/dev/null ||
    fail "the statically linked tool differs on $t"
done
cmake --install build-static --prefix "$work/static" >/dev/null
for f in lib/libnumtext.a lib/liborvlc.a lib/pkgconfig/numtext.pc lib/cmake/numtext/numtextConfig.cmake; do
  [ -f "$work/static/$f" ] || fail "static install: $f missing"
done
if ls "$work/static/lib/"*.so* >/dev/null 2>&1; then fail "static install holds a shared library"; fi
(
  export PKG_CONFIG_PATH="$work/static/lib/pkgconfig"
  # shellcheck disable=SC2046
  cc -std=c99 -o "$work/prog-static" tests/install/consumer.c $(pkg-config --static --cflags --libs numtext)
  # shellcheck disable=SC2046
  c++ -std=c++17 -o "$work/prog-static-cxx" tests/install/consumer.cpp $(pkg-config --static --cflags --libs numtext)
)
for p in "$work/prog-static" "$work/prog-static-cxx"; do
  self_contained "$p"
  "$p" >/dev/null || fail "$p (pkg-config --static)"
done
cmake -S tests/install -B "$work/find-static" -G Ninja -DCMAKE_PREFIX_PATH="$work/static" >/dev/null
cmake --build "$work/find-static" >/dev/null
self_contained "$work/find-static/consumer"
"$work/find-static/consumer" >/dev/null && "$work/find-static/consumer_cxx" >/dev/null ||
  fail "find_package consumer of the static install"

# 3. add_subdirectory.
cmake -S tests/install -B "$work/subproject" -G Ninja -DNUMTEXT_SOURCE_DIR="$PWD" >/dev/null
cmake --build "$work/subproject" -j "$jobs" >/dev/null
"$work/subproject/consumer" >/dev/null && "$work/subproject/consumer_cxx" >/dev/null ||
  fail "add_subdirectory consumer"
[ ! -d "$work/subproject/numtext/tests" ] || fail "the subproject built the library's tests"

echo "check-readme-builds: private prefix, static build and add_subdirectory consumers all good"
