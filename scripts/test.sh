#!/usr/bin/env bash
# Builds and runs the whole test suite: the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then a short pass of
# every libFuzzer target (clang).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=$(nproc)

bash scripts/build.sh build/release -DQM_BENCH=ON
(cd build/release && ctest --output-on-failure -j "$jobs")

bash scripts/build.sh build/sanitize -DQM_SANITIZE=ON -DQM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build/sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")

FUZZ_RUNS=${FUZZ_RUNS:-20000} bash scripts/fuzz.sh
