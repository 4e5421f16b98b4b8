#!/usr/bin/env bash
# The desktop's settings portal starts after the application, as it may at login:
# the application reads its colour scheme when it comes and follows it, 0 (no
# preference: the light theme) to 1 (dark) and back to 0.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    exec 4>&- 2>/dev/null || true
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"
wait_for_line "isDarkMode: false" 5 || fail "not light without a portal"
dark_lines() { cat "$logs"/*.log | grep -c "self.isDarkMode: true" || true; }
light_lines() { cat "$logs"/*.log | grep -c "self.isDarkMode: false" || true; }

mkfifo "$work/portal-in"
/usr/bin/python3 "$here/fake-settings-portal.py" 0 <"$work/portal-in" >"$work/portal.out" 2>&1 &
pids+=($!)
exec 4>"$work/portal-in"
eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"

echo 1 >&4
darker() { [[ $(dark_lines) -gt 0 ]]; }
eventually darker || fail "the dark preference of a portal started later did not reach the application"
lights=$(light_lines)
echo 0 >&4
lighter() { [[ $(light_lines) -gt $lights ]]; }
eventually lighter || fail "no preference did not bring the light theme back"
echo "late portal: read when it came, followed from 0 to 1 and back to 0"
