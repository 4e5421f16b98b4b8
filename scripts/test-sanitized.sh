#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (configured once) and runs the whole suite there. Too slow for
# ./test.sh; run it by hand after changes to memory handling. Reports from
# third-party libraries are suppressed in scripts/sanitizers/, each with its reason.
# Usage: test-sanitized.sh [CTEST ARGUMENTS...]   (e.g. -R Engine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
if [ ! -f "$build/build.ninja" ]; then
  # -O1 with line tables only builds much faster than -O2 -g; reports still name file and line.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_SANITIZE=address,undefined \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
fi
cmake --build "$build" -j "$(nproc)"

suppressions="$root/scripts/sanitizers"
# Reports go to files, so that one from a process whose status no test looks at (an application
# an end-to-end script ends) is seen too.
reports=$(mktemp -d)
# The web engine's own code frees some objects with another size than it made
# them with; AddressSanitizer offers no per-library suppression for that check.
# Each report file is named after the program that wrote it (log_exe_name). AddressSanitizer's
# frames are named when the reports are printed, not while they are written: naming them in the
# process takes long enough that an end-to-end script ending the application cut reports to their
# first line. Its leak suppressions name libraries, which need no naming of frames; those of
# UndefinedBehaviorSanitizer name functions, so it still names its own.
export ASAN_OPTIONS="detect_leaks=1:new_delete_type_mismatch=0:symbolize=0:log_path=$reports/asan:log_exe_name=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp:log_path=$reports/ubsan:log_exe_name=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
cd "$build"
status=0
if [ $# -gt 0 ]; then
  ctest --output-on-failure -j 4 --timeout 900 "$@" || status=1
else
  # The end-to-end scripts wait on real desktops with deadlines sized for a normal build; under the
  # sanitizers each application is several times slower, so only two of them run side by side.
  ctest --output-on-failure -j 4 --timeout 900 -E '^e2e[.]' || status=1
  ctest --output-on-failure -j 2 --timeout 900 -R '^e2e[.]' || status=1
fi
# Every report, then the run's status: failed if a test failed or any process reported.
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "--- $(basename "$report")"
    asan_symbolize-16 -d <"$report" || cat "$report"
  done
  echo "Sanitizer reports: $(ls "$reports" | wc -l)"
  status=1
fi
rm -rf "$reports"
exit "$status"
