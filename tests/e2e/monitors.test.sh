#!/usr/bin/env bash
# A plugin samples processors, memory, network and the battery; the battery
# comes from a stand-in UPower on a private system bus.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fake_upower=$(dirname "$TAVO_BIN")/../tests/fake-upower
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SYSTEM_BUS_ADDRESS

"$fake_upower" >"$work/upower" &
pids+=($!)
for _ in $(seq 50); do grep -q ready "$work/upower" && break; sleep 0.1; done

mkdir -p "$XDG_DATA_HOME/app.tavo.Tavo/plugins"
cp -r "$here/../fixtures/plugins/monitors" "$XDG_DATA_HOME/app.tavo.Tavo/plugins/app.tavo.test.monitors"
"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)

wait_for_line "monitor memory: " 20
wait_for_line "monitor battery: 80% Battery Power" 5
cpus=$(grep -c '^cpu[0-9]' /proc/stat)
wait_for_line "monitor cpu: $cpus cpus" 5
# A machine without a default route has no primary interface to report.
wait_for_line "monitor net" 5
grep -hF "monitor net" "$logs"/*.log | grep -qE "monitor net: |Can't get primary interface info." ||
    { echo "unexpected network answer" >&2; exit 1; }
echo "monitors: sampled"
