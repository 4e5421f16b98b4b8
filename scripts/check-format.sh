#!/usr/bin/env bash
# Checks that every C++ file in the repository follows .clang-format, whole.
# `git ls-files '*.cpp' '*.h' | xargs clang-format -i` applies it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "format check: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror 2>&1) && exit 0
printf '%s\n' "$report" | head -n 60
echo "These files differ from .clang-format: run clang-format -i on them." >&2
exit 1
