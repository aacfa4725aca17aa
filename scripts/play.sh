#!/usr/bin/env bash
# Builds the game and plays it: the window where there is a display, otherwise a short headless
# demo that prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target mergeforge
exec ./build/mergeforge "$@"
