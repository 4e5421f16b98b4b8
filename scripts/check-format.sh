#!/usr/bin/env bash
# Checks that the C++ lines changed since this branch left main follow
# .clang-format. Only changed lines are checked, so untouched code keeps its
# layout. Skipped when there is nothing to compare with (a clone of main
# itself, or no main branch) or when clang-format is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v git-clang-format >/dev/null || ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "format check skipped: git or clang-format missing"
  exit 0
fi
base=""
for candidate in main origin/main; do
  if git rev-parse --verify --quiet "$candidate^{commit}" >/dev/null; then
    base=$(git merge-base HEAD "$candidate" 2>/dev/null) && break
  fi
done
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
  echo "format check skipped: no branch point with main"
  exit 0
fi

mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
[ ${#changed[@]} -gt 0 ] || exit 0

# The tree writes access specifiers at two depths; each file is checked with the
# depth it already uses, so that a changed member is not asked to move.
style_file=$(mktemp)
trap 'rm -f "$style_file"' EXIT
flush=() indented=()
for file in "${changed[@]}"; do
  if grep -qE '^(public|protected|private)( slots)?:|^signals:' "$file"; then flush+=("$file"); else indented+=("$file"); fi
done

check() {  # style, files...
  local style=$1; shift
  [ $# -gt 0 ] || return 0
  local out
  out=$(git clang-format --quiet --diff --style="$style" "$base" -- "$@" || true)
  if [ -n "$out" ] && [ "$out" != "no modified files to format" ] && [ "$out" != "clang-format did not modify any files" ]; then
    printf '%s\n' "$out"
    return 1
  fi
}

status=0
check file "${indented[@]}" || status=1
sed 's/^AccessModifierOffset:.*/AccessModifierOffset: -4/' .clang-format > "$style_file"
check "{$(grep -v '^#' "$style_file" | sed '/^$/d' | paste -sd, -)}" "${flush[@]}" || status=1
if [ $status -ne 0 ]; then
  echo "Changed lines differ from .clang-format: apply the changes above." >&2
fi
exit $status
