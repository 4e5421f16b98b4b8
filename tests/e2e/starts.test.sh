#!/usr/bin/env bash
# The application starts on a display and stays up until it is told to quit.
set -euo pipefail
"$TAVO_BIN" &
pid=$!
sleep 2
kill -0 "$pid"
kill -TERM "$pid"
wait "$pid" || true
