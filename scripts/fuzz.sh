#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, the game's libraries and the targets alike under the
# address and undefined-behaviour sanitizers; writes each target's seeds from real play, real save
# files and the scenario scripts (fuzz/tools/MakeSeeds.cpp); then runs each target for a fixed time.
# FUZZ_SECONDS (per target, default 12) and FUZZ_RUNS bound the run; the whole-game targets
# (hostile_store, protocol_line: a scene for each input or a running game) get a third of that, as
# their fast layers (store_rows, protocol_parse) reach the same readers thousands of times a second.
# On two cores the whole script takes about three minutes, most of it the sanitized build.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang with the fuzzer and sanitizer runtimes (Debian: clang, libclang-rt-14-dev).
can_fuzz() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    > "$probe/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
  local ok=$?
  rm -rf "$probe"
  return $ok
}
if ! can_fuzz; then
  echo "fuzz: installing clang and its fuzzer runtime"
  ./scripts/install-deps.sh
  can_fuzz || { echo "fuzz: clang cannot build fuzzers here" >&2; exit 1; }
fi

seconds=${FUZZ_SECONDS:-12}
slow_seconds=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
runs=${FUZZ_RUNS:-1000000}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
targets=$(cd fuzz && ls *.cpp | sed 's/\.cpp$//; s/^/fuzz_/')

# Unoptimised with line tables: the sanitized build is most of the script's time, and every report
# still names its line.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" \
      -DMF_SANITIZE=ON -DMF_BUILD_FUZZ=ON -DMF_BUILD_DESKTOP=OFF -DMF_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target make_fuzz_seeds $targets

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
rm -rf build-fuzz/seeds
build-fuzz/make_fuzz_seeds build-fuzz/seeds

mkdir -p build-fuzz/artifacts
for name in $targets; do
  target="build-fuzz/$name"
  seeds="build-fuzz/seeds/${name#fuzz_}"
  corpus="build-fuzz/corpus-$name"
  mkdir -p "$corpus" "$seeds"
  limit=$seconds
  case "$name" in fuzz_hostile_store | fuzz_protocol_line) limit=$slow_seconds ;; esac
  echo "fuzz: $name from $(ls "$seeds" | wc -l) seeds for at most $limit s"
  "$target" -max_total_time="$limit" -runs="$runs" -seed=1 -max_len=8192 -timeout=20 \
    -artifact_prefix=build-fuzz/artifacts/ "$corpus" "$seeds" > "build-fuzz/$name.log" 2>&1 ||
    { tail -n 60 "build-fuzz/$name.log"; echo "fuzz: $name failed (log: build-fuzz/$name.log)" >&2; exit 1; }
  tail -n 1 "build-fuzz/$name.log"
done
echo "fuzz: every target ran clean"
