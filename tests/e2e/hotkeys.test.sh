#!/usr/bin/env bash
# The stored show/hide and clipboard-history keys (Alt+Space, Alt+V by default)
# reach the mini window's commands and send their usage events.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"

"$TAVO_BIN" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
wait_for_line "All services intialized." 15
wait_for_line "Global paste history registered." 5

xdotool key alt+space
wait_for_line "Global toggle hotkey fired." 5
xdotool key alt+v
wait_for_line "Global paste history hotkey fired." 5
[[ $(cat "$logs"/*.log | grep -cF "toggleMiniWindow") -ge 2 ]] || { echo "window commands not called" >&2; exit 1; }
events="$XDG_DATA_HOME/app.tavo.Tavo/data/reporting/events.json"
# Events are written off the main thread, soon after the key's action.
for event in toggleWithHotKey pasteHistoryWithHotKey; do
    eventually grep -qF "$event" "$events" || { echo "$event not sent" >&2; exit 1; }
done
# The quit waits for the writer: its own event is on disk when the process has ended.
kill -TERM "$pid"
wait "$pid" || true
grep -qF appWillTerminate "$events" || { echo "appWillTerminate not saved at quit" >&2; exit 1; }
