#!/usr/bin/env bash
# A plugin whose icon, menu-bar icon and readme are FIFOs (one shell command makes
# such a file): start-up ends, the files are refused with a line each, and a second
# start of the application is answered by the running one.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
folder="$plugins/fifo-files"
mkdir -p "$folder"
printf '%s\n' '{"name": "FIFO files", "version": "1.0", "identifier": "app.tavo.test.fifo-files",
  "script": "index.js", "icon": "icon.png", "menuBarIcon": "bar.png",
  "displayOn": ["mini", "menubar", "dock"], "keepAlive": true}' >"$folder/config.json"
printf '%s\n' "require('mini-window').set({ uniqueID: 'fifo', title: 'FIFO files' });
require('menu-bar').setMenuBar({ title: { text: 'F' }, uniqueID: 'fifo' });
console.log('fifo-files: ran');" >"$folder/index.js"
mkfifo "$folder/icon.png" "$folder/bar.png" "$folder/README.md"

tavo_pid=""
trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true' EXIT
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
