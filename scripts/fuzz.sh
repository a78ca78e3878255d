#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from its committed
# corpus: for FUZZ_SECONDS (default 60), or, when FUZZ_RUNS is set, for that
# many inputs from a fixed seed, so that a run can be repeated exactly.
# New crashes are left in build/fuzz.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${FUZZ_SECONDS:-60}
if [ -n "${FUZZ_RUNS:-}" ]; then
  limit=(-runs="$FUZZ_RUNS" -seed=1)
  what="$FUZZ_RUNS inputs"
else
  limit=(-max_total_time="$seconds")
  what="${seconds}s"
fi
bash scripts/build.sh build/fuzz -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
status=0
while IFS= read -r fuzzer; do
  name=$(basename "$fuzzer")
  corpus=$(sed -n "s/^$name //p" build/fuzz/fuzz_corpora.txt 2>/dev/null | head -1)
  work=build/fuzz/work/$name
  mkdir -p "$work"
  rm -rf "$work"; mkdir -p "$work"
  echo "fuzzing $name for $what"
  if ! (cd build/fuzz && "$here/$fuzzer" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
          -print_final_stats=0 "$here/$work" ${corpus:+$corpus} >"$here/$work.log" 2>&1); then
    echo "fuzzer $name failed:"; tail -40 "$work.log"; status=1
  fi
done < <(find build/fuzz -type f -name '*_fuzzer' -perm -u+x | sort)
exit $status
