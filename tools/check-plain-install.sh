#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's install as a new user runs it, on a machine with only a compiler, CMake,
# Ninja and Python 3: a fresh clone of the committed tree, then
#   cmake -S . -B build -G Ninja && cmake --build build && cmake --install build
# into /usr/local, ldconfig, and a consumer built with pkg-config and run without
# LD_LIBRARY_PATH (a C program and a C++17 one using numtext.hpp); then a private
# prefix, where the consumer needs an rpath.
# Runs as root in a private mount namespace: the test and benchmark packages' headers
# and CMake files are hidden, /usr/local and /etc are private copies, so neither the
# machine's /usr/local nor its loader cache is touched.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" = 0 ] || { echo "check-plain-install: needs root (a private mount namespace)" >&2; exit 1; }
  exec unshare -m --propagation private "$0" --inside
fi
fail() { echo "check-plain-install: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What only the tests and benchmarks need is not installed here.
multiarch=/usr/lib/x86_64-linux-gnu
for d in /usr/include/{gtest,gmock,benchmark,fmt,fast_float,absl,double-conversion} \
         $multiarch/cmake/{GTest,benchmark,fmt,double-conversion,absl}; do
  [ -d "$d" ] && mount -t tmpfs none "$d"
done
mount -t tmpfs none /usr/local
cp -a /etc "$work/etc" && mount --bind "$work/etc" /etc

git clone -q "$src" "$work/libnumtext"
cd "$work/libnumtext"
cmake -S . -B build -G Ninja >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
grep -q '^-- numtext: not built: .*benchmarks.*tests (GoogleTest not found)' "$work/configure.log" ||
  { cat "$work/configure.log"; fail "no line saying the tests and benchmarks were skipped"; }
grep '^-- numtext: not built' "$work/configure.log"
grep -q 'CMAKE_BUILD_TYPE:STRING=Release' build/CMakeCache.txt || fail "default build type is not Release"
cmake --build build >/dev/null
cmake --install build >/dev/null
build/examples/numtext_example >/dev/null

# A system prefix: the loader finds the library once ldconfig has run.
ldconfig
unset LD_LIBRARY_PATH
[ "$(/usr/local/bin/numtext format -t int32 -- -5)" = -5 ] || fail "installed numtext"
cc -std=c99 -Wall -Wextra -Werror -o "$work/consumer" tests/install/consumer.c $(pkg-config --cflags --libs numtext)
"$work/consumer" || fail "consumer against /usr/local without LD_LIBRARY_PATH"
c++ -std=c++17 -Wall -Wextra -Werror -o "$work/consumer-cxx" tests/install/consumer.cpp $(pkg-config --cflags --libs numtext)
"$work/consumer-cxx" || fail "C++ consumer (numtext.hpp) against /usr/local without LD_LIBRARY_PATH"
if command -v man >/dev/null; then
  man -w __NCV_double_to_string | grep -qx '/usr/local/share/man/man3/numtext.3' ||
    fail "man __NCV_double_to_string does not find its page"
fi
[ -f /usr/local/share/doc/numtext/LICENSE ] || fail "LICENSE not installed"

# Any other prefix: the consumer needs an rpath (or LD_LIBRARY_PATH).
cmake --install build --prefix "$work/prefix" >/dev/null
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
libdir=$(pkg-config --variable=libdir numtext)
cc -std=c99 -o "$work/consumer-rpath" tests/install/consumer.c $(pkg-config --cflags --libs numtext) -Wl,-rpath,"$libdir"
"$work/consumer-rpath" || fail "consumer with an rpath"
echo "check-plain-install: plain configure, build, install into /usr/local and a private prefix, consumers run"
