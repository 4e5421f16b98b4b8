#!/usr/bin/env bash
# A favourites row of a plugin with popover content: resting the pointer on it
# opens the plugin's popover beside the panel (the plugin hears "show"), and
# typing closes it ("close") while the panel keeps the keyboard.
#
# With TAVO_SCREENSHOT_DIR set, the panel and its popover are saved there as
# mini-popover-<light|dark>.png (docs/screenshots holds them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"

work=$(mktemp -d)
tavo_pid=""
portal_pid=""
compositor_pid=""
cleanup() {
    for pid in "$tavo_pid" "$portal_pid" "$compositor_pid"; do
        [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}

eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins"
cp -r "$here/../fixtures/plugins/mini-popover" "$plugins/com.example.mini-popover"

if [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]]; then
    xsetroot -solid '#5f7f9f'
    xcompmgr &
    compositor_pid=$!
fi

mkfifo "$work/portal-in"
/usr/bin/python3 "$here/fake-settings-portal.py" 2 <"$work/portal-in" >"$work/portal.out" 2>&1 &
portal_pid=$!
exec 4>"$work/portal-in"
eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
wait_for_line "All services intialized." 15 || fail "no start"

panel=""
find_panel() { panel=$(xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null | head -1) && [[ -n "$panel" ]]; }
panel_height() { xwininfo -id "$panel" | awk '/^  Height:/ { print $2 }'; }
taller_than() { [[ $(panel_height) -gt $1 ]]; }
eventually find_panel || fail "the panel is not shown at launch"

# The settings button (616, 20) with nothing typed brings the favourites tab.
for _ in $(seq 10); do
    xdotool mousemove 0 0 sleep 0.2 mousemove --window "$panel" 616 20 sleep 0.3
    taller_than 40 && break
done
taller_than 40 || fail "the favourites tab did not show"

count_lines() { cat "$logs"/*.log 2>/dev/null | grep -cF -- "$1" || true; }

# Rests the pointer on the row until its popover opens.
hover_row() {
    local before
    before=$(count_lines "popover shown")
    for _ in $(seq 10); do
        xdotool mousemove --window "$panel" 200 64 sleep 0.1 mousemove --window "$panel" 220 66 sleep 0.5
        [[ $(count_lines "popover shown") -gt $before ]] && return 0
    done
    return 1
}

shoot() {  # appearance
    [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]] || return 0
    sleep 0.5
    import -window root -crop 1280x600+0+0 +repage "$TAVO_SCREENSHOT_DIR/mini-popover-$1.png"
}

hover_row || fail "resting on the row did not open its popover"
shoot light

closed=$(count_lines "popover closed")
xdotool type --delay 20 a
for _ in $(seq 50); do
    [[ $(count_lines "popover closed") -gt $closed ]] && break
    sleep 0.1
done
[[ $(count_lines "popover closed") -gt $closed ]] || fail "typing did not close the popover"
[[ $(xdotool getactivewindow 2>/dev/null) == "$panel" ]] || [[ -z "$(xdotool getactivewindow 2>/dev/null)" ]] ||
    fail "the popover took the keyboard from the panel"

if [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]]; then
    echo 1 >&4
    wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
    xdotool key ctrl+a BackSpace
    for _ in $(seq 10); do
        xdotool mousemove 0 0 sleep 0.2 mousemove --window "$panel" 616 20 sleep 0.3
        taller_than 40 && break
    done
    hover_row || fail "the popover did not open again"
    shoot dark
fi

kill -0 "$tavo_pid" || fail "the application ended"
echo "mini popover: opened by resting on a row, closed by typing"
