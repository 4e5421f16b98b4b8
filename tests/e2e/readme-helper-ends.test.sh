#!/usr/bin/env bash
# The web view helper ends once no readme is on screen: a readme shown in the Plugins
# pane, the preferences window closed (which only hides it), the helper process is gone
# after its grace period (the time it took is printed); opened again, the pane shows
# the readme in a new helper.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/work-folder.sh"
source "$here/readme-plugin.sh"
for program in xfwm4 xdotool xwininfo python3; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
wm_started || fail "the window manager did not start: $(cat "$work/xfwm4.out")"

printf '# Readme plugin\n\nShown, then let go of.\n' | write_readme_plugin

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
pids+=("$tavo_pid")
wait_for_line "All services intialized." 30 || fail "no start"

open_preferences || fail "no preferences window"
open_plugins_pane 0 1 || fail "no Plugins pane"
wait_for_line "Readme page shown: README.md" 60 || fail "the readme was not shown"
web_view_helper >/dev/null || fail "no web view helper runs while the readme is shown"

# Closed as the window manager's close button does: it asks the window to close.
/usr/bin/python3 - "$prefs" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1]))
close = protocol.event.ClientMessage(window=window, client_type=d.intern_atom("_NET_CLOSE_WINDOW"),
                                     data=(32, [X.CurrentTime, 2, 0, 0, 0]))
d.screen().root.send_event(close, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
d.flush()
PY
closed() { ! xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null | grep -qx "$prefs"; }
eventually closed || fail "the preferences window did not close"
start=$(date +%s%N)
for _ in $(seq 600); do
    web_view_helper >/dev/null || break
    sleep 0.1
done
web_view_helper >/dev/null && fail "the web view helper still runs 60 s after the preferences window closed"
echo "the web view helper ended $((($(date +%s%N) - start) / 1000000)) ms after the preferences window closed"

# Opened again from the launcher, which a second start shows, on its Plugins pane: the
# readme is shown in a new helper.
"$TAVO_BIN" >"$work/again.out" 2>&1 || fail "the second start failed: $(cat "$work/again.out")"
open_preferences || fail "the preferences window did not open again"
open_plugins_pane 1 1 || fail "no Plugins pane the second time"
for _ in $(seq 600); do
    (($(log_count "Readme page shown: README.md") >= 2)) && break
    sleep 0.1
done
(($(log_count "Readme page shown: README.md") >= 2)) || fail "opened again, the readme was not shown"
web_view_helper >/dev/null || fail "opened again, no web view helper runs"
echo "closed, the preferences let the web view helper end; opened again, the readme is shown"
