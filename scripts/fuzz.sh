#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang into build-fuzz/ (configured once)
# and runs them all at once, each from its seeds for a few seconds. A crash, a
# sanitizer report, a leak or a hang fails the run; the input that caused it is
# left as build-fuzz/crash-<target>-*. Without clang 16 it says so and passes.
# Usage: fuzz.sh [SECONDS]   (default 5 per target; e.g. fuzz.sh 600 for a long run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds="${1:-5}"
if ! command -v clang++-16 >/dev/null; then
  echo "fuzz: clang++-16 is not installed; fuzz targets skipped"
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DTAVO_FUZZ=ON
fi
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

# Reports name functions and lines; -print_funcs=0 keeps each newly covered
# function from being looked up (slow) and written to the log.
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-16
names=()
pids=()
for seeds in "$root"/fuzz/seeds/*/; do
  name=$(basename "$seeds")
  # New inputs go to the first folder, so the seeds in the repository stay as they are.
  mkdir -p "$build/corpus/$name"
  "$build/fuzz/fuzz_$name" "$build/corpus/$name" "$seeds" -max_total_time="$seconds" -timeout=10 -print_funcs=0 \
    -artifact_prefix="$build/crash-$name-" >"$build/fuzz-$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  log="$build/fuzz-${names[$i]}.log"
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log" | tail -1)"
  else
    echo "fuzz: ${names[$i]} FAILED:"
    tail -n 60 "$log"
    failed=1
  fi
done
exit "$failed"
