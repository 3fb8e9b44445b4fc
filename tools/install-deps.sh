#!/usr/bin/env bash
# Installs the Debian build packages that are missing, when run as root.
set -euo pipefail
need=(cmake ninja-build g++ python3 libgtest-dev libbenchmark-dev pkg-config
      libfmt-dev libdouble-conversion-dev libfast-float-dev libabsl-dev)
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "please install: ${missing[*]}" >&2
  exit 1
fi
