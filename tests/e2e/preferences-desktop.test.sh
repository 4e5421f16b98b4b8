#!/usr/bin/env bash
# The preferences window under Xfce's window manager: opened near the bottom of
# the screen and switched to every pane, it stays wholly on the screen; switched
# to dark while the Dock pane is open, that pane turns dark with light text; and
# Ctrl+Q in it quits the application. It is wholly on the screen from its first showing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/work-folder.sh"
source "$here/settings-portal.sh"

for program in xfwm4 xprop xwininfo import convert; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

start_settings_portal
xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
pids+=($!)

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
pids+=("$tavo_pid")
wait_for_line "All services intialized." 15 || fail "no start"

mini=$(shown_window Plugins) || fail "no mini window"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
wait_for_line "viewDidLoad: Tavo.GeneralViewController" 5 || fail "Ctrl+, opened no preferences"
general_shown() { prefs=$(xdotool search --onlyvisible --name '^General$' | head -1) && [[ -n $prefs ]]; }
eventually general_shown || fail "no preferences window"

read -r screen_width screen_height < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
# The window's frame, as "left top right bottom" on the screen.
frame() {
    local extents
    extents=$(xprop -id "$prefs" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xwininfo -id "$prefs" | awk -v e="$extents" 'BEGIN { split(e, x, " ") }
        /Absolute upper-left X/ { l = $4 } /Absolute upper-left Y/ { t = $4 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
        END { print l - x[1], t - x[3], l + w + x[2], t + h + x[4] }'
}
# The frame has come to rest: two looks a moment apart agree.
settled() {
    local before
    before=$(frame)
    sleep 0.2
    [[ $before == "$(frame)" ]]
}
on_screen() {
    read -r left top right bottom <<<"$(frame)"
    ((left >= 0 && top >= 0 && right <= screen_width && bottom <= screen_height))
}
settled_on_screen() { settled && on_screen; }
# The toolbar's six items are centred, 78 pixels apart: General, Plugins, Menu Bar, Dock, Advanced, About.
click_tab() {  # index
    local width
    width=$(xwininfo -id "$prefs" | awk '/^  Width:/ { print $2 }')
    xdotool mousemove --window "$prefs" $((width / 2 + ($1 * 78) - 195)) 30 sleep 0.2 click 1
}

# The mini window goes (if it has not gone with the focus), so that nothing covers the preferences.
mini_gone() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
mini_gone || xdotool windowfocus --sync "$mini" key Escape 2>/dev/null || true
eventually mini_gone || fail "Escape left the mini window shown"

# Near the bottom: the General pane just fits, the larger ones would not where it stands.
# A loaded window manager may leave the window unplaced for a while: it must come to rest on the screen.
eventually settled_on_screen || fail "first shown, the preferences window does not come to rest on the screen: $(frame)"
read -r left top right bottom <<<"$(frame)"
xdotool windowmove --sync "$prefs" 100 $((screen_height - (bottom - top) - 10))
eventually settled_on_screen || fail "moved near the bottom, the General pane left the screen: $(frame)"
panes=(GeneralViewController VxPluginsViewController VxMenuBarViewController VxDockViewController
    AdvancedViewController AboutViewController)
for index in 1 2 3 4 5 0 1 3; do
    click_tab "$index"
    wait_for_line "viewDidLoad: Tavo.${panes[$index]}" 5 || fail "no ${panes[$index]}"
    eventually settled_on_screen || fail "${panes[$index]} left the screen: $(frame)"
done

# The Dock pane is open: switching to dark turns it dark, its text light.
shoot() {  # file
    local geometry
    geometry=$(xwininfo -id "$prefs" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w, h - 70, x, y + 70 }')
    import -window root -crop "$geometry" +repage "$1"
}
mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
echo 1 >&4
wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
pane_dark() {
    shoot "$work/dock-dark.png"
    awk -v b="$(mean "$work/dock-dark.png")" 'BEGIN { exit !(b < 0.35) }'
}
eventually pane_dark || fail "the open Dock pane stayed light ($(mean "$work/dock-dark.png"))"
bright=$(convert "$work/dock-dark.png" -colorspace Gray -threshold 70% -format '%[fx:mean]' info:)
awk -v b="$bright" 'BEGIN { exit !(b > 0.003) }' || fail "no light text in the dark Dock pane ($bright)"

# Ctrl+Q, shown in the application menu, quits from the preferences window too.
xdotool windowfocus --sync "$prefs"
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$tavo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tavo_pid" 2>/dev/null && fail "Ctrl+Q left the application running"
echo "preferences on the desktop: on the screen in every pane, dark when the desktop is, Ctrl+Q quits"
