#!/usr/bin/env bash
# Plugin files that are not what they seem (one shell command makes a FIFO).
# First a plugin whose icon, menu-bar icon and readme are FIFOs: start-up ends, the files
# are refused with a line each, and a second start of the application is answered by the
# running one. Then a table of rows, each running the application afresh in a data folder
# of its own beside a plugin ticking every 100 ms: `require` of a JSON file and of a script
# that a child swaps for a FIFO and back while a timer requires it, and Export… of a folder
# holding a FIFO, chosen from the item's menu more times than the machine has cores. In
# each row the ticks stay within 1.5 s of each other (told only, under AddressSanitizer);
# every export ends without the FIFO, and a menu-bar picture still loads afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/ticker.sh"
source "$here/sanitizer.sh"
work=$(mktemp -d)
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
tavo_pid=""
helper_pids=()
cleanup() {
  [ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true
  for pid in "${helper_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/test-plugin.sh"

folder="$plugins/fifo-files"
mkdir -p "$folder"
printf '%s\n' '{"name": "FIFO files", "version": "1.0", "identifier": "app.tavo.test.fifo-files",
  "script": "index.js", "icon": "icon.png", "menuBarIcon": "bar.png",
  "displayOn": ["mini", "menubar", "dock"], "keepAlive": true}' >"$folder/config.json"
printf '%s\n' "require('mini-window').set({ uniqueID: 'fifo', title: 'FIFO files' });
require('menu-bar').setMenuBar({ title: { text: 'F' }, uniqueID: 'fifo' });
console.log('fifo-files: ran');" >"$folder/index.js"
mkfifo "$folder/icon.png" "$folder/bar.png" "$folder/README.md"

"$TAVO_BIN" &
tavo_pid=$!
wait_for_line "All services intialized." 30 || fail "start-up did not end"
wait_for_line "fifo-files: ran" 30 || fail "the plugin did not run"
wait_for_line "Refused the icon $folder/icon.png: not a regular file" 30 || fail "the FIFO icon was not refused"

# A second start hands its link over; a main thread stuck in open() would never take it.
timeout 20 "$TAVO_BIN" tavo://copyDebugInfo || fail "the second start was not answered"
wait_for_line "Handle url: tavo://copyDebugInfo" 10 || fail "the running instance did not take the link"
kill -0 "$tavo_pid"

kill -TERM "$tavo_pid"
status=0
wait "$tavo_pid" || status=$?
tavo_pid=""
[[ $status -eq 0 ]] || fail "quit with status $status"

# --- the rows
row_data() {  # row name
  export XDG_DATA_HOME="$work/rows/$1"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins" "$logs"
}
start_row() {  # row name
  "$TAVO_BIN" >"$work/$1.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$1: no start"
  wait_for_line "ticker at" 30 || fail "$1: the ticker did not start"
}
stop_row() {
  kill -TERM "$tavo_pid"
  wait "$tavo_pid" || true
  tavo_pid=""
}
# The row's figures, with the load they were measured at; fails past 1.5 s between two ticks.
report_gap() {  # row name, what happened
  local gap
  gap=$(longest_gap_since 0)
  echo "$1: at load $(cut -d' ' -f1-3 /proc/loadavg), $2; the ticker's ticks were at most $gap ms apart"
  # Under AddressSanitizer the main thread's own work (the export row's nine save panels) takes
  # several times as long: the gap is told there, not held to.
  built_with_asan && return 0
  [ "$gap" -le 1500 ] || fail "$1: the ticker's ticks were $gap ms apart"
}

# A timer requires the file ten times, again and again, while a child renames a FIFO and a
# regular file onto its name in turn: each require gives the file or undefined, and never waits
# on the FIFO. Each FIFO met is a refusal, logged: the next ten wait four times as long as the
# last took, at least 50 ms, so that however slowly the machine runs them (the sanitizers, a
# loaded machine) the plugin keeps far from the bound on all scripts' processor time.
swap_row() {  # row name, file name, the file's text, what the file gives as `which`
  local row=$1 name=$2 text=$3 swapper read count=0 counted=-1 since
  row_data "$row"
  plugin "$row" index.js "var required = 0, read = 0;
(function requireTen() {
  var started = Date.now();
  for (var i = 0; i < 10; i++) { var got = require('$name'); if (got && got.which === '$4') read += 1; }
  required += 10;
  if (required % 500 === 0) console.log('$row: required ' + required + ' times, read ' + read);
  setTimeout(requireTen, Math.max(50, 4 * (Date.now() - started)));
})();"
  printf '%s\n' "$text" >"$plugins/$row/$name"
  ticker_plugin
  # Renames as fast as it can: a look at the name and the opening that follows it are
  # microseconds apart, and a FIFO must be able to come in between.
  /usr/bin/python3 - "$plugins/$row" "$name" "$text" <<'PY' &
import os, sys
os.chdir(sys.argv[1])
while True:
    os.mkfifo(".swap-fifo")
    os.rename(".swap-fifo", sys.argv[2])
    with open(".swap-file", "w") as file:
        file.write(sys.argv[3])
    os.rename(".swap-file", sys.argv[2])
PY
  swapper=$!
  helper_pids+=("$swapper")
  start_row "$row"
  # However slowly the machine runs them, the requires go on: each 500 more come while the
  # ones before still show, and a plugin stopped on the way is named.
  while [ "$count" -lt 3000 ]; do
    if [ "$count" -ne "$counted" ]; then counted=$count since=$SECONDS; fi
    ! grep -qF "Stopped the plugin app.tavo.test.$row:" "$logs"/*.log ||
      fail "$row: the plugin was stopped after $count requires"
    ((SECONDS - since < 120)) || fail "$row: the requires did not go on past $count"
    sleep 0.2
    count=$({ grep -ohE -- "$row: required [0-9]+ times" "$logs"/*.log || true; } | awk '{ n = $3 } END { print n + 0 }')
  done
  kill -KILL "$swapper"
  ticks_go_on "$row" 20
  stop_row
  read=$(grep -ohE -- "$row: required 3000 times, read [0-9]+" "$logs"/*.log | awk '{ print $NF }')
  report_gap "$row" "3000 requires while swapped, $read of them read the file"
  [ "$read" -gt 0 ] || fail "$row: no require read the regular file"
}
swap_row require-json-swapped x.json '{"which": "json"}' json
swap_row require-script-swapped x.js "({ which: 'script' });" script

# Export… of a plugin whose folder holds a FIFO, once more than the shared pool has threads:
# each export ends without the FIFO, and the plugin's menu-bar icon, decoded off the main
# thread, then still loads. Packages are made below TMPDIR; the save panels stay open.
export_row() {
  local row=export-fifo clicks package entries
  row_data "$row"
  plugin "$row" index.js "var menuBar = require('menu-bar'), fs = require('fs'), shown = false;
menuBar.setMenuBar({ title: { text: 'Exp' }, uniqueID: 'export' });
setInterval(function () {
  if (shown || !fs.existsSync('go')) return;
  shown = true;
  menuBar.setMenuBar({ icon: 'bar.png', uniqueID: 'export' }, function (error) { console.log('$row: icon set ' + error); });
}, 100);" ', "displayOn": ["menubar"]'
  mkfifo "$plugins/$row/pipe"
  /usr/bin/python3 - "$plugins/$row/bar.png" <<'PY'
import struct, sys, zlib
side = 22
rows = b"".join(b"\0" + b"\xff" * 4 * side for _ in range(side))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
with open(sys.argv[1], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
  ticker_plugin
  mkdir -p "$work/tmp" "$work/watcher"
  mkfifo "$work/watcher/in"
  "$(dirname "$TAVO_BIN")/../tests/sni-test-watcher" <"$work/watcher/in" >"$work/watcher/out" 2>&1 &
  helper_pids+=($!)
  exec 3>"$work/watcher/in"
  eventually grep -q '^ready$' "$work/watcher/out" || fail "$row: the status-item watcher did not start"
  TMPDIR="$work/tmp" start_row "$row"
  item_rows() { /usr/bin/python3 "$here/item-pictures.py" | awk '$1 ~ /export-fifo$/ { print $2 }'; }
  item_shown() { [ -n "$(item_rows)" ]; }
  eventually item_shown || fail "$row: the plugin's item is not in the panel"
  local text_rows
  text_rows=$(item_rows)

  clicks=$(($(nproc) + 1))
  for _ in $(seq "$clicks"); do
    /usr/bin/python3 "$here/item-menu.py" export-fifo "Export…" || fail "$row: no Export… in the item's menu"
  done
  exports() { cat "$logs"/*.log | grep -cF -e "Plugin compressed." -e "Failed to export plugin." || true; }
  all_ended() { [ "$(exports)" -ge "$clicks" ]; }
  for _ in $(seq 600); do all_ended && break; sleep 0.1; done
  all_ended || fail "$row: $(exports) of $clicks exports ended"
  local packages=("$work"/tmp/*/"$row.tavoplugin")
  [ "${#packages[@]}" -eq "$clicks" ] && [ -f "${packages[0]}" ] ||
    fail "$row: $clicks exports made ${#packages[@]} packages"
  for package in "${packages[@]}"; do
    entries=$(unzip -Z1 "$package") || fail "$row: $package is no zip archive"
    grep -qx config.json <<<"$entries" || fail "$row: $package holds no manifest"
    ! grep -qx pipe <<<"$entries" || fail "$row: the FIFO is in $package"
  done
  grep -qF "Left out of the package, neither a regular file nor a folder: $plugins/$row/pipe" "$logs"/*.log ||
    fail "$row: leaving the FIFO out was not logged"

  touch "$plugins/$row/go"
  wait_for_line "$row: icon set null" 30 || fail "$row: the script did not set its icon"
  icon_drawn() { [ "$(item_rows)" -gt "$text_rows" ]; }
  eventually icon_drawn || fail "$row: the menu-bar icon did not load after the exports: $(item_rows) rows drawn"
  local icon_rows
  icon_rows=$(item_rows)
  ticks_go_on "$row" 20
  stop_row
  report_gap "$row" "$clicks exports ended without the FIFO, then the icon drew $icon_rows rows (the text $text_rows)"
}
export_row
