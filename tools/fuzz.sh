#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets in build-fuzz (clang, ASan+UBSan, coverage on the
# library) and fuzzes every target, at most 8 at a time, from its seed corpus in
# fuzz/corpus/<target> plus the inputs earlier runs kept in build-fuzz/corpus/<target>.
#
#   tools/fuzz.sh              every target for 10 s (CI)
#   tools/fuzz.sh long [MIN]   every target for MIN minutes (default 8): a campaign
#
# Per target it prints executions, coverage (cov/ft), corpus size and the outcome; a
# failing input goes to build-fuzz/artifacts/<target>/ and the script exits with 1.
# NUMTEXT_FUZZ_FLAGS adds libFuzzer options (e.g. "-use_value_profile=1").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
if [ "${1:-}" = long ]; then
  seconds=$(( ${2:-8} * 60 ))
elif [ $# -gt 0 ]; then
  echo "usage: $0 [long [minutes]]" >&2
  exit 2
fi

targets=(decimal_format decimal_parse radix_format radix_parse
         double_format float_format long_double_format float_parse
         shortest_format exact_parse print lists)
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNUMTEXT_SANITIZE=ON -DNUMTEXT_FUZZ=ON -DNUMTEXT_WERROR=ON \
  -DNUMTEXT_BUILD_TESTS=OFF -DNUMTEXT_BUILD_EXAMPLES=OFF -DNUMTEXT_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

# The locales the drop-in parsers' target takes from its input (where localedef and the
# locale sources are missing it stands the C locale in).
mkdir -p build-fuzz/locales
for entry in de_DE:UTF-8 tr_TR:UTF-8 tr_TR:ISO-8859-9; do
  l=${entry%%:*} c=${entry#*:}
  [ -d "build-fuzz/locales/$l.$c" ] || localedef -i "$l" -f "$c" "build-fuzz/locales/$l.$c" >/dev/null 2>&1 || true
done
export LOCPATH=$PWD/build-fuzz/locales

run_target() {
  local t=$1
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t" build-fuzz/logs
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$t/" ${NUMTEXT_FUZZ_FLAGS:-} \
    "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1
}

declare -A pid_of
status=0
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$t" &
  pid_of[$t]=$!
  running=$((running + 1))
done

printf '%-20s %8s %12s %8s %8s %8s  %s\n' target seconds executions cov ft corpus outcome
for t in "${targets[@]}"; do
  outcome=ok
  wait "${pid_of[$t]}" || { outcome="FAILED (build-fuzz/logs/$t.log)"; status=1; }
  log=build-fuzz/logs/$t.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(find "build-fuzz/corpus/$t" -type f | wc -l)
  printf '%-20s %8s %12s %8s %8s %8s  %s\n' "$t" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus" "$outcome"
done
exit "$status"
