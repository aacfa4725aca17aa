#!/usr/bin/env bash
# Builds the game as a packager does (-DCMAKE_BUILD_TYPE=Release: -O3, warnings still errors) and
# runs every test on it. `--sanitize` builds and runs the unit and scenario tests under the address
# and undefined-behaviour sanitizers instead (unoptimised, with debug information).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMF_SANITIZE=ON -DMF_BUILD_BENCH=OFF \
        -DMF_BUILD_DESKTOP=OFF
  cmake --build build-sanitize -j "$jobs"
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # The kill test starts the game once a round; sanitized, a few rounds show the same.
  export MF_DURABILITY_ROUNDS=${MF_DURABILITY_ROUNDS:-6}
  ctest --test-dir build-sanitize --output-on-failure --timeout 300 -j "$jobs" -LE desktop
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure --timeout 120 -j "$jobs"
fi
