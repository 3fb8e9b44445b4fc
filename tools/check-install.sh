#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a temporary prefix, checks the installed layout, moves the prefix
# elsewhere (every path in it must be relative), and builds and runs a small C program
# and a C++17 program using numtext.hpp against it through pkg-config and through
# find_package(numtext).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

cmake -S . -B build-install -G Ninja -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF >/dev/null
cmake --build build-install
cmake --install build-install --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
p="$work/prefix"

# Layout: the library with its SONAME links, the runtime, the two public headers.
[ "$(readlink "$p/lib/libnumtext.so")" = libnumtext.so.1 ] || fail "lib/libnumtext.so -> libnumtext.so.1"
[ "$(readlink "$p/lib/libnumtext.so.1")" = libnumtext.so.1.2.0 ] || fail "lib/libnumtext.so.1 -> libnumtext.so.1.2.0"
[ -f "$p/lib/libnumtext.so.1.2.0" ] && [ ! -L "$p/lib/libnumtext.so.1.2.0" ] || fail "lib/libnumtext.so.1.2.0"
[ -f "$p/lib/liborvlc.so.5" ] || fail "lib/liborvlc.so.5 missing"
readelf -d "$p/lib/libnumtext.so.1.2.0" | grep -q 'SONAME.*\[libnumtext.so.1\]' || fail "SONAME"
readelf -d "$p/lib/libnumtext.so.1.2.0" | grep -q 'NEEDED.*\[liborvlc.so.5\]' || fail "NEEDED liborvlc.so.5"
headers=$(cd "$p/include" && find . -type f | sort)
[ "$headers" = "$(printf './numtext.h\n./numtext.hpp')" ] ||
  fail "installed headers: $headers (only numtext.h and numtext.hpp belong there)"
for f in lib/pkgconfig/numtext.pc lib/cmake/numtext/numtextConfig.cmake \
         lib/cmake/numtext/numtextConfigVersion.cmake lib/cmake/numtext/numtextTargets.cmake \
         share/man/man1/numtext.1 share/man/man3/numtext.3 bin/numtext \
         share/doc/numtext/LICENSE share/doc/numtext/CHANGELOG.md; do
  [ -f "$p/$f" ] || fail "$f missing"
done
# A manual page per exported name, each a link to numtext(3).
pages=$(find "$p/share/man/man3" -name '*.3' ! -name numtext.3 | wc -l)
[ "$pages" -eq "$(wc -l < build-install/src/exported_names.txt)" ] ||
  fail "$pages manual pages for the exported names"
[ "$(cat "$p/share/man/man3/__NCV_double_to_string.3")" = ".so man3/numtext.3" ] ||
  fail "share/man/man3/__NCV_double_to_string.3 is not a link to numtext(3)"
grep -q '^License: MIT$' "$p/lib/pkgconfig/numtext.pc" || fail "numtext.pc names no licence"
if grep -rl "$work" "$p/lib/pkgconfig" "$p/lib/cmake"; then fail "absolute paths in the package files"; fi

# The tool runs from the moved prefix with nothing in the environment to help it.
[ "$(env -u LD_LIBRARY_PATH "$p/bin/numtext" format -t int32 -- -5)" = -5 ] || fail "installed numtext"

# pkg-config.
export PKG_CONFIG_PATH="$p/lib/pkgconfig"
pkg-config --exists --print-errors numtext
libdir=$(pkg-config --variable=libdir numtext)
# shellcheck disable=SC2046
"${CC:-cc}" -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/consumer-pc" tests/install/consumer.c \
  $(pkg-config --cflags --libs numtext) -Wl,-rpath,"$libdir"
"$work/consumer-pc"
# shellcheck disable=SC2046
"${CXX:-c++}" -std=c++17 -Wall -Wextra -pedantic -Werror -o "$work/consumer-pc-cxx" tests/install/consumer.cpp \
  $(pkg-config --cflags --libs numtext) -Wl,-rpath,"$libdir"
"$work/consumer-pc-cxx"

# find_package(numtext).
cmake -S tests/install -B "$work/consumer-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$p" >/dev/null
cmake --build "$work/consumer-cmake" >/dev/null
"$work/consumer-cmake/consumer"
"$work/consumer-cmake/consumer_cxx"
# The version file: another major version is refused.
if cmake -S tests/install -B "$work/consumer-v2" -G Ninja -DCMAKE_PREFIX_PATH="$p" \
     -DNUMTEXT_WANTED_VERSION=2.0 >/dev/null 2>&1; then
  fail "find_package(numtext 2.0) accepted version 1"
fi
echo "check-install: install layout, pkg-config and find_package consumers all good"
