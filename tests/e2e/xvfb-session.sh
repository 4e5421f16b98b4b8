#!/usr/bin/env bash
# Runs a command on a private Xvfb that picked its own free display number (-displayfd).
# xvfb-run -a looks for a free number and then starts the server on it: scripts and test
# programs starting servers side by side could pick the same number between those two
# steps, and a script was then left with no server, or with another's.
# Usage: xvfb-session.sh WIDTHxHEIGHTxDEPTH COMMAND...
set -euo pipefail
screen=$1
shift
session=$(mktemp -d)
mkfifo "$session/display"
# -noreset: a server that resets when its last client leaves closes every connection still
# being set up, and a program starting just then (a window manager beside a script's quick
# xprop) could not open the display.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$session/display" 2>"$session/xvfb.out" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$session"' EXIT
# The server writes its number on a line once it takes connections; an end without it
# means it did not start.
if ! read -r -t 30 number <"$session/display"; then
  echo "Xvfb did not start: $(cat "$session/xvfb.out")" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
