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
# The web engine will not start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
for program in xfwm4 xdotool xwininfo python3; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
wm_started || fail "the window manager did not start: $(cat "$work/xfwm4.out")"

plugin="$XDG_DATA_HOME/app.tavo.Tavo/plugins/readme"
mkdir -p "$plugin"
cat >"$plugin/config.json" <<'JSON'
{ "name": "Readme", "version": "1.0", "identifier": "app.tavo.test.readme", "script": "index.js" }
JSON
echo "" >"$plugin/index.js"
printf '# Readme plugin\n\nShown, then let go of.\n' >"$plugin/README.md"

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
pids+=("$tavo_pid")
wait_for_line "All services intialized." 30 || fail "no start"

# Ctrl+, in the launcher opens the preferences window.
open_preferences() {
    local mini
    mini=$(shown_window Plugins) || return 1
    xdotool windowfocus --sync "$mini"
    xdotool key ctrl+comma
}
helper() { pgrep -P "$tavo_pid" -x tavo-webview; }
readmes_shown() { grep -hcF "Readme page shown: README.md" "$logs"/*.log | awk '{ n += $1 } END { print n + 0 }'; }

# The Plugins tab: the toolbar's second item (its six are centred, 78 pixels apart).
open_plugins_pane() {
    local width
    for _ in 1 2 3; do
        width=$(xwininfo -id "$prefs" | awk '/^  Width:/ { print $2 }')
        xdotool mousemove --window "$prefs" $((width / 2 + 78 - 195)) 30 sleep 0.2 click 1
        for _ in $(seq 50); do
            (($(grep -hcF "viewDidLoad: Tavo.VxPluginsViewController" "$logs"/*.log | awk '{ n += $1 } END { print n + 0 }') > $1)) && return 0
            sleep 0.1
        done
    done
    return 1
}

open_preferences || fail "no launcher"
prefs=$(shown_window General) || fail "no preferences window"
open_plugins_pane 0 || fail "no Plugins pane"
wait_for_line "Readme page shown: README.md" 60 || fail "the readme was not shown"
helper >/dev/null || fail "no web view helper runs while the readme is shown"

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
    helper >/dev/null || break
    sleep 0.1
done
helper >/dev/null && fail "the web view helper still runs 60 s after the preferences window closed"
echo "the web view helper ended $((($(date +%s%N) - start) / 1000000)) ms after the preferences window closed"

# Opened again from the launcher, which a second start shows, on its Plugins pane: the
# readme is shown in a new helper.
"$TAVO_BIN" >"$work/again.out" 2>&1 || fail "the second start failed: $(cat "$work/again.out")"
open_preferences || fail "the second start showed no launcher"
prefs=$(shown_window General) || fail "the preferences window did not open again"
open_plugins_pane 1 || fail "no Plugins pane the second time"
for _ in $(seq 600); do
    (($(readmes_shown) >= 2)) && break
    sleep 0.1
done
(($(readmes_shown) >= 2)) || fail "opened again, the readme was not shown"
helper >/dev/null || fail "opened again, no web view helper runs"
echo "closed, the preferences let the web view helper end; opened again, the readme is shown"
