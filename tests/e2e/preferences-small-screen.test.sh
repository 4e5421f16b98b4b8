#!/usr/bin/env bash
# The preferences window on a small screen, under Xfce's window manager and its
# panel along the top (28 px): at 1024x600, at 1280x800 and at 1280x800 with
# QT_SCALE_FACTOR=2 (640x400 for the application), every pane's window,
# frame included (the window manager's _NET_FRAME_EXTENTS), lies inside the work
# area the panel leaves, and so does the launcher. At 1024x600 the
# Plugins pane gives up height to fill the work area exactly; at 1280x800 it keeps
# its own size. With TAVO_SCREENSHOT_DIR the Plugins pane's window is saved at
# 1024x600 on its Settings and Readme tabs in light and dark, e.g.
#   TAVO_SCREENSHOT_DIR=/tmp/shots tests/e2e/run-isolated.sh tests/e2e/preferences-small-screen.test.sh build/src/tavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Each screen size on a display of its own, with fresh folders: the same session bus.
if [[ -z ${SMALL_SCREEN_SIZE:-} ]]; then
    for screen in 1024x600 1280x800 1280x800@2; do
        size=${screen%@*}
        export XDG_DATA_HOME="$E2E_HOME/$screen/data" XDG_CONFIG_HOME="$E2E_HOME/$screen/config"
        mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/app.tavo.Tavo"
        cp "$E2E_HOME/config/app.tavo.Tavo/settings.json" "$XDG_CONFIG_HOME/app.tavo.Tavo/"
        scale=1
        [[ $screen == *@* ]] && scale=${screen#*@}
        SMALL_SCREEN_SIZE=$size SMALL_SCREEN_SCALE=$scale QT_SCALE_FACTOR=$scale \
            "$here/xvfb-session.sh" "${size}x24" bash "$0" || exit $?
    done
    exit 0
fi

source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/xfce-panel.sh"
source "$here/settings-portal.sh"
require_programs xfwm4 xprop xwininfo xdotool import
scale=${SMALL_SCREEN_SCALE:-1}
fail() {
    echo "FAIL ($SMALL_SCREEN_SIZE at a scale of $scale): $*" >&2
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}

start_settings_portal
xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
start_xfce_panel "$work/panel.out" || fail "the panel did not start"

# The work area the panel leaves, as "left top right bottom".
work_area() {
    xprop -root -notype _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{ print $1, $2, $1 + $3, $2 + $4 }'
}
# Until the window manager and the panel are up, the root window may name no work area yet.
panel_reserved() {
    local top
    read -r _ top _ _ <<<"$(work_area)" && [[ $top =~ ^[0-9]+$ ]] && ((top > 20))
}
wm_started || fail "the window manager did not start: $(cat "$work/xfwm4.out")"
for _ in $(seq 300); do
    panel_reserved && break
    sleep 0.1
done
panel_reserved || fail "the panel reserves no room: $(work_area)"
read -r area_left area_top area_right area_bottom <<<"$(work_area)"

mkdir -p "$XDG_DATA_HOME/app.tavo.Tavo/plugins"
cp -r "$here/../fixtures/plugins/prefs" "$XDG_DATA_HOME/app.tavo.Tavo/plugins/prefs"
"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"

settled() {  # window: two looks a moment apart agree
    local before
    before=$(window_frame "$1")
    sleep 0.3
    [[ $before == "$(window_frame "$1")" ]]
}
inside() {  # window
    local left top right bottom
    read -r left top right bottom <<<"$(window_frame "$1")"
    ((left >= area_left && top >= area_top && right <= area_right && bottom <= area_bottom))
}
settled_inside() { settled "$1" && inside "$1"; }

mini=$(shown_window Plugins) || fail "no launcher"
eventually settled_inside "$mini" || fail "the launcher is not inside the work area: $(window_frame "$mini") in $(work_area)"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
general_shown() { prefs=$(xdotool search --onlyvisible --name '^General$' | head -1) && [[ -n $prefs ]]; }
eventually general_shown || fail "no preferences window"
mini_gone() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
mini_gone || xdotool windowfocus --sync "$mini" key Escape 2>/dev/null || true
eventually mini_gone || fail "Escape left the launcher shown"
echo "frame extents: $(xprop -id "$prefs" _NET_FRAME_EXTENTS)"

# The toolbar's six items are centred, 78 pixels apart (times the scale): General, Plugins,
# Menu Bar, Dock, Advanced, About.
click_tab() {  # index
    local width
    width=$(xwininfo -id "$prefs" | awk '/^  Width:/ { print $2 }')
    xdotool mousemove --window "$prefs" $((width / 2 + ($1 * 78 - 195) * scale)) $((30 * scale)) sleep 0.2 click 1
}
panes=(GeneralViewController VxPluginsViewController VxMenuBarViewController VxDockViewController
    AdvancedViewController AboutViewController)
eventually settled_inside "$prefs" || fail "the General pane is not inside the work area: $(window_frame "$prefs") in $(work_area)"
# A click while the window still settles from the last pane can miss: clicked again then.
open_pane() {  # index
    for _ in 1 2 3; do
        click_tab "$1"
        wait_for_line "viewDidLoad: Tavo.${panes[$1]}" 5 2>/dev/null && return 0
    done
    return 1
}
for index in 1 2 3 4 5 0 1; do
    open_pane "$index" || fail "no ${panes[$index]}"
    eventually settled_inside "$prefs" ||
        fail "${panes[$index]} is not inside the work area: $(window_frame "$prefs") in $(work_area)"
    echo "${panes[$index]}: $(window_frame "$prefs")"
done

# The Plugins pane is shown: on the small screens (also 1280x800 at a scale of 2) it fills
# the work area's height; on the larger one it has its own size (780x500 below the 66 px toolbar).
read -r _ top _ bottom <<<"$(window_frame "$prefs")"
size=$(xwininfo -id "$prefs" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }')
if [[ $SMALL_SCREEN_SIZE == 1024x600 && $scale == 1 ]]; then
    ((bottom - top == area_bottom - area_top)) || fail "the Plugins pane does not fill the work area: $(window_frame "$prefs")"
elif [[ $scale != 1 ]]; then
    # Scaled, the work area is rounded to whole pixels of the application, less one on each side.
    ((area_bottom - area_top - (bottom - top) <= 3 * scale)) ||
        fail "the Plugins pane does not fill the work area: $(window_frame "$prefs")"
else
    [[ $size == 780x566 ]] || fail "the Plugins pane is not at its own size: $size"
fi

shoot() {  # file
    local left top right bottom
    read -r left top right bottom <<<"$(window_frame "$prefs")"
    import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$1"
}
# The plugin's settings, then its Readme tab (it has no readme), in light and dark.
if [[ -n ${TAVO_SCREENSHOT_DIR:-} && $SMALL_SCREEN_SIZE == 1024x600 && $scale == 1 ]]; then
    for scheme in light dark; do
        if [[ $scheme == dark ]]; then
            echo 1 >&4
            wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
        fi
        xdotool mousemove --window "$prefs" 330 178 click 1
        sleep 1
        shoot "$TAVO_SCREENSHOT_DIR/prefs-plugins-1024x600-$scheme.png"
        xdotool mousemove --window "$prefs" 405 178 click 1
        sleep 1
        shoot "$TAVO_SCREENSHOT_DIR/prefs-plugins-1024x600-readme-$scheme.png"
    done
fi
echo "preferences on a $SMALL_SCREEN_SIZE screen at a scale of $scale: every pane inside the work area"
