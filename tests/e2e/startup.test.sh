#!/usr/bin/env bash
# Start-up, a second start handing its link to the first, and a clean quit.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"

"$TAVO_BIN" &
pid=$!
wait_for_line "All services intialized." 15

# The launch steps log in this order.
expected=("App Launched." "setupUserDefaults done." "Enter main app." "All services intialized.")
previous=0
for text in "${expected[@]}"; do
    line=$(grep -nF -- "$text" "$logs"/*.log | head -1 | cut -d: -f1)
    if [[ -z "$line" || "$line" -le "$previous" ]]; then
        echo "out of order or missing: $text" >&2
        exit 1
    fi
    previous=$line
done

# A second start hands its link to the running one and ends at once.
"$TAVO_BIN" tavo://copyDebugInfo
wait_for_line "Handle url: tavo://copyDebugInfo" 5
kill -0 "$pid"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "quit with status $status" >&2; exit 1; }
grep -rqF appWillTerminate "$XDG_DATA_HOME/app.tavo.Tavo" || { echo "appWillTerminate not sent" >&2; exit 1; }
