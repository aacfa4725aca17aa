#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed number of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi
if ! ls fuzz/*.cpp >/dev/null 2>&1; then
  echo "fuzz: no targets"
  exit 0
fi
# Each target runs for a fixed number of inputs or a fixed time, whichever ends first.
runs=${FUZZ_RUNS:-20000}
seconds=${FUZZ_SECONDS:-45}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DMF_BUILD_FUZZ=ON -DMF_BUILD_DESKTOP=OFF -DMF_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target $(cd fuzz && ls *.cpp 2>/dev/null | sed 's/\.cpp$//; s/^/fuzz_/')
for target in build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build-fuzz/corpus-$name"
  mkdir -p "$corpus"
  echo "fuzz: $name for at most $runs runs or $seconds s"
  "$target" -runs="$runs" -max_total_time="$seconds" -seed=1 -max_len=4096 "$corpus" 2>&1 | tail -n 3
done
