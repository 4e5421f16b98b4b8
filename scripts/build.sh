#!/usr/bin/env bash
# Configures (once) and builds into build/: the given targets, or everything.
# Usage: build.sh [TARGET...]   (e.g. build.sh tavo: the application alone)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# AUTOMOC may miss a Q_OBJECT class added to a file it did not scan before in an
# incremental Ninja build; dropping its stamps makes it rescan. Only done when the
# set of files declaring Q_OBJECT changed, so an unchanged tree re-runs no moc step.
qobject_files=$(grep -rl --include='*.h' --include='*.cpp' 'Q_OBJECT' "$root/src" "$root/tests" | sort | md5sum)
stamp="$build/.qobject-files"
if [ "$(cat "$stamp" 2>/dev/null)" != "$qobject_files" ]; then
  find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
  echo "$qobject_files" >"$stamp"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
