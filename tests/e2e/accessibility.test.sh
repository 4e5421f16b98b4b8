#!/usr/bin/env bash
# Whether the X session offers the keyboard features' needs, as the application
# sees it at launch: on the usual X server nothing is missing and no window
# appears; on one without XTEST the permission window appears 1.4 s after the
# launch and both usage events are queued.
#
# With TAVO_SCREENSHOT_DIR set, the window is saved there light and dark as
# ax-<light|dark>.png, under a window manager with its compositor, e.g.
#   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots tests/e2e/run-isolated.sh tests/e2e/accessibility.test.sh build/src/tavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"

source "$here/work-folder.sh"
events="$XDG_DATA_HOME/app.tavo.Tavo/data/reporting/events.json"
window_title="Some Keyboard Features Are Unavailable"
auth_window() { xdotool search --onlyvisible --name "^$window_title\$" 2>/dev/null | head -1; }
has_auth_window() { [[ -n $(auth_window) ]]; }

# Launched as at login, so no mini window covers the permission window.
start_tavo() {
    "$TAVO_BIN" --login-launch >>"$work/tavo.out" 2>&1 &
    tavo_pid=$!
    pids+=("$tavo_pid")
    wait_for_line "All services intialized." 15 || fail "no start"
}
stop_tavo() {
    kill -TERM "$tavo_pid"
    wait "$tavo_pid" 2>/dev/null || true
    rm -f "$logs"/*.log
}

# The usual X server offers everything: no window, ever.
start_tavo
wait_for_line "accessibilityEnabled: true" 1 || fail "the default X server was not found complete"
sleep 2
! has_auth_window || fail "a permission window appeared on a complete X server"
stop_tavo

# A server without XTEST: the window appears and the application stays up.
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1024x700x24 -nolisten tcp -extension XTEST >"$work/xvfb.out" 2>&1 &
pids+=($!)
read -r -t 10 number <&5 || fail "no X server without XTEST"
export DISPLAY=":$number"

shots=${TAVO_SCREENSHOT_DIR:-}
if [[ -n $shots ]]; then
    xsetroot -solid '#5f7f9f'
    xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
    pids+=($!)
    mkfifo "$work/portal-in"
    /usr/bin/python3 "$here/fake-settings-portal.py" 2 <"$work/portal-in" >"$work/portal.out" 2>&1 &
    pids+=($!)
    exec 4>"$work/portal-in"
    eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"
fi

start_tavo
wait_for_line "accessibilityEnabled: false" 1 || fail "the missing XTEST went unseen"
eventually has_auth_window || fail "no permission window"
wait_for_line "Will show axWindowController." 1 || fail "the window was not shown by the watcher"
for event in '"accessiblityEnabled"' '"authorizeTavo"'; do
    eventually grep -qF "$event" "$events" || fail "$event not queued"
done
grep -q '"state": *"false"' "$events" || fail "accessiblityEnabled did not carry state false"
grep -q '"from": *"appLaunch"' "$events" || fail "authorizeTavo did not carry from appLaunch"
kill -0 "$tavo_pid" || fail "the application ended"

shoot() {  # appearance
    local geometry
    sleep 1
    geometry=$(xwininfo -id "$(auth_window)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w + 40, h + 70, x - 20, y - 50 }')
    import -window root -crop "$geometry" +repage "$shots/ax-$1.png"
}
if [[ -n $shots ]]; then
    shoot light
    echo 1 >&4
    wait_for_line "self.isDarkMode: true" 3 || fail "the appearance did not turn dark"
    shoot dark
fi
stop_tavo
