#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library and the tests (and the benchmarks, where their peers are installed)
# and runs the default (quick) test suite. Long sweeps: ctest -L long.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test
cmake -S . -B build -G Ninja -DNUMTEXT_WERROR=ON -DNUMTEXT_BUILD_TESTS=ON -DNUMTEXT_BUILD_BENCH=AUTO
cmake --build build
ctest --test-dir build --output-on-failure -LE long -j "$(nproc)"
