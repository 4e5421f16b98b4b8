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
"$root/scripts/run-tests.sh" "$@"
