#!/usr/bin/env bash
# Sets up this machine, checks the layering, builds everything, runs the fuzz
# targets for a few seconds each and runs all tests.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check-layering.sh"
"$root/scripts/build.sh"
"$root/scripts/check-format.sh"
"$root/scripts/fuzz.sh"
cd "$root/build"
# The end-to-end tests drive real X servers, panels and window managers; on a loaded
# machine one of them can miss a deadline. A test that fails is run once more, and a
# test failing twice fails the run.
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2 "$@"
