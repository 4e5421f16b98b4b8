#!/usr/bin/env bash
# experimental: peak memory rows
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_rss_mib() { echo $(($(awk '/^VmHWM/ { print $2 }' "/proc/$tavo_pid/status") / 1024)); }
allocating="var kept = []; setInterval(function () { kept.push(new Array(2 << 20).fill(1.5)); }, 25);"
allocating_entry="var kept = []; while (true) kept.push(new Array(100000).fill(1.5));"
row() {
  local row=$1 kind=$2 count=$3
  row_data "$row"; ticker_plugin
  for i in $(seq "$count"); do plugin "$kind-$i" index.js "${!kind}"; done
  "$TAVO_BIN" >"$work/$row.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "no start"
  local started; started=$(now_ms)
  while (($(now_ms) - started < 15000)); do
    local stopped=0
    for name in $(ls "$plugins" | grep -v '^ticker$'); do grep -qF "Stopped the plugin app.tavo.test.$name:" "$logs"/*.log && stopped=$((stopped + 1)); done
    [ "$stopped" -eq "$count" ] && break
    sleep 0.2
  done
  sleep 2
  echo "$row: peak $(peak_rss_mib) MiB now $(($(awk '/^VmRSS/ { print $2 }' "/proc/$tavo_pid/status") / 1024)) MiB gap $(longest_gap_since "$started") threads $(ls /proc/$tavo_pid/task | wc -l)"
  grep -hoE "Stopped the plugin app.tavo.test.$kind-[0-9]+: .*" "$logs"/*.log | sed "s/^/  /" || true
  cp "$work/$row.out" /work/exp/$row.out; stop_row
}
for spec in ${ROWS:-allocating_entry:1 allocating_entry:4 allocating_entry:8 allocating:1 allocating:4 allocating:8}; do
  (row "${spec%:*}-${spec#*:}" "${spec%:*}" "${spec#*:}")
done
