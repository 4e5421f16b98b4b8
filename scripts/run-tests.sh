#!/usr/bin/env bash
# Runs the built tests with CTest. A failing unit test fails the run. The
# end-to-end scripts drive real X servers, panels and window managers, and on a
# loaded machine one can miss a deadline: an end-to-end script that fails is run
# once more, and the run ends by naming every test that passed only on retry.
# Usage: run-tests.sh [CTEST ARGUMENTS...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/build"
rm -rf test-results
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@" && exit 0

mapfile -t failed < <(sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log 2>/dev/null)
[ ${#failed[@]} -gt 0 ] || exit 1
for name in "${failed[@]}"; do
  [[ $name == e2e.* ]] || exit 1
done
echo "Retrying the end-to-end scripts that failed: ${failed[*]}"
ctest --output-on-failure --timeout 300 --rerun-failed || exit 1
echo "passed on retry: ${failed[*]}"
