#!/usr/bin/env bash
# Builds everything and runs the main job: the example program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
build/examples/numtext_example
