#!/usr/bin/env bash
# Builds everything and runs the default (quick) test suite. Long sweeps: ctest -L long.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DNUMTEXT_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -LE long -j "$(nproc)"
