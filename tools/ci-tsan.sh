#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI: the concurrency and dispatch tests under ThreadSanitizer, in build-tsan (another
# directory with BUILD_DIR=...; the compiler from CC/CXX as usual). Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-tsan}

cmake -S . -B "$build" -G Ninja -DNUMTEXT_SANITIZE_THREAD=ON -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_BENCH=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF
cmake --build "$build" --target concurrency_test dispatch_test

# halt_on_error: the first race ends the test with TSan's exit code.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure -R '^(concurrency_test|dispatch_test)$'
