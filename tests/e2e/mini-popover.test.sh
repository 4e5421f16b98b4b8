#!/usr/bin/env bash
# A favourites row of a plugin with popover content: resting the pointer on it
# opens the plugin's popover beside the panel (the plugin hears "show"), and
# typing closes it ("close") while the panel keeps the keyboard.
#
# With TAVO_SCREENSHOT_DIR set, the panel and its popover are saved there as
# mini-popover-<light|dark>.png (docs/screenshots holds them).
set -euo pipefail
source "$(dirname "$0")/mini-session.sh"

mkdir -p "$plugins"
cp -r "$here/../fixtures/plugins/mini-popover" "$plugins/com.example.mini-popover"
start_desktop
start_tavo
eventually find_panel || fail "the panel is not shown at launch"
show_favourites || fail "the favourites tab did not show"

count_lines() { cat "$logs"/*.log 2>/dev/null | grep -cF -- "$1" || true; }

# Rests the pointer on the first row until its popover opens.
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
active=$(xdotool getactivewindow 2>/dev/null || true)
[[ -z "$active" || "$active" == "$panel" ]] || fail "the popover took the keyboard from the panel"

if [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]]; then
    echo 1 >&4
    wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
    xdotool key ctrl+a BackSpace
    show_favourites || fail "the favourites tab did not show again"
    hover_row || fail "the popover did not open again"
    shoot dark
fi

kill -0 "$tavo_pid" || fail "the application ended"
echo "mini popover: opened by resting on a row, closed by typing"
