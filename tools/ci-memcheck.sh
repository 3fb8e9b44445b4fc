#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: every default test's memcheck twin (ctest label memcheck) in build-memcheck (another
# directory with BUILD_DIR=...): valgrind memcheck with full leak checking; any invalid
# access, use of an uninitialised value or leak fails the twin.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-memcheck}

cmake -S . -B "$build" -G Ninja -DNUMTEXT_MEMCHECK=ON -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_BENCH=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -L memcheck -j "$(nproc)"
