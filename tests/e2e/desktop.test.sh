#!/usr/bin/env bash
# The application on a real desktop: Xfce's panel hosting the status items,
# Xfce's window manager with its compositor, a settings portal and a
# notification server. Checks that the application started 5 s before the panel
# (as at a login where both start together) ends with status items that have
# their menus, not classic tray icons, also after the panel restarts, and that
# they name their pictures by files the panel loads, so that the panel asks for
# no property they lack. Checks that a text-only item's picture is readable, that
# the window manager's hold on the default show key (Alt+Space) is told in one
# notification, that a popover first opened in dark mode is dark, that the
# shipped items show their icons at first launch and that an installed
# package's item shows at once. With
# TAVO_SCREENSHOT_DIR it saves the panel (light and dark), the mini window over
# a busy page (light and dark) and the dark popover there, e.g.
#   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots tests/e2e/run-isolated.sh tests/e2e/desktop.test.sh build/src/tavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/xfce-panel.sh"
source "$here/windows.sh"

require_programs xfwm4 import convert xprop

fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}
shots=${TAVO_SCREENSHOT_DIR:-$work}
# Pictures kept for the documentation are taken only when asked for; what the script checks
# on a picture it takes anyway. Every other wait is for a condition, not a set time: on a
# loaded machine the panel and the application take many times as long as on a quiet one.
documenting() { [[ -n ${TAVO_SCREENSHOT_DIR:-} ]]; }

# A page of text behind everything, as a document would be.
for _ in $(seq 60); do
    echo "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. 0123456789"
done >"$work/page.txt"
convert -size 1280x800 xc:white -font DejaVu-Sans -pointsize 13 -fill black -annotate +20+40 "$(cat "$work/page.txt")" \
    "$work/page.xbm"
xsetroot -bitmap "$work/page.xbm" -fg '#222222' -bg '#fbfbf8'

mkfifo "$work/portal-in"
/usr/bin/python3 "$here/fake-settings-portal.py" 2 <"$work/portal-in" >"$work/portal.out" 2>&1 &
pids+=($!)
exec 4>"$work/portal-in"
/usr/bin/python3 "$here/fake-notifications.py" >"$work/notifications.out" 2>&1 &
pids+=($!)
eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"
eventually grep -q '^ready$' "$work/notifications.out" || fail "the notification server did not start"

xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
pids+=($!)
# The window manager holds its keys once it manages the screen: only then is the
# application's refused show key a fact of the desktop.
wm_started || fail "the window manager did not start: $(head -c 600 "$work/xfwm4.out")"

plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins"
for fixture in menubar-text menubar-icon popover-rows mini-weather; do
    cp -r "$here/../fixtures/plugins/$fixture" "$plugins/$fixture"
done

start_tavo() {
    "$TAVO_BIN" >>"$work/tavo.out" 2>&1 &
    tavo_pid=$!
    pids+=("$tavo_pid")
    wait_for_line "All services intialized." 60 || fail "no start"
}
stop_tavo() {
    kill -TERM "$tavo_pid"
    wait "$tavo_pid" 2>/dev/null || true
    rm -f "$logs"/*.log
}
start_tavo
sleep 5
start_xfce_panel "$work/panel.out" || fail "the panel did not show"
panel_background 0.93 0.93 0.92
patiently items_with_menus 3 || fail "the items did not move into the panel with their menus: $(panel_items)"
no_tray_icons || fail "classic tray icons of the application are still shown"
picture=$(own_item_picture)
[[ -n $picture ]] || fail "the application's own item names no readable picture: $(panel_items)"
[[ $(convert "$picture" -alpha extract -format '%[fx:maxima]' info:) != 0 ]] || fail "its picture is empty"
restart_panel || fail "the panel did not come back"
patiently items_with_menus 3 || fail "the items did not come back after the panel restarted: $(panel_items)"
no_tray_icons || fail "classic tray icons of the application are shown after the panel restarted"
echo "desktop: status items with menus after a late panel and its restart, pictures by name"

text_item_rows() { /usr/bin/python3 "$here/item-pictures.py" | awk '$1 ~ /menubar-text$/ { print $2 }'; }
text_item_shown() { [ -n "$(text_item_rows)" ]; }
eventually text_item_shown || fail "the text-only item did not reach the panel"
rows=$(text_item_rows)
[[ $rows -ge 7 ]] || fail "the text-only item's picture is $rows pixels high: unreadable"

# Xfce's window manager holds Alt+Space: the user hears of it once.
eventually grep -q '^notify ' "$work/notifications.out" || fail "the refused show key was not told"
sleep 1
[[ $(grep -c '^notify ' "$work/notifications.out") -eq 1 ]] || fail "the refusal was told more than once"
grep -q '^notify Alt+Space .*Preferences' "$work/notifications.out" || fail "the notice does not name the key: $(cat "$work/notifications.out")"

shoot_panel() {  # name
    documenting || return 0
    xdotool mousemove 640 400  # away from the panel: no item drawn as hovered
    sleep 1
    import -window root -crop 360x28+0+0 +repage -filter point -resize 300% "$shots/panel-$1-panel.png"
}
shoot_panel light
panel_background 0.14 0.14 0.16
shoot_panel dark

# The mini window over the page, light and dark: a second start shows it.
shoot_window() {  # name pattern file
    local window geometry
    window=$(xdotool search --onlyvisible --name "$1" | head -1)
    geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w + 40, h + 40, x - 20, y - 20 }')
    import -window root -crop "$geometry" +repage "$shots/$2"
}
mini_shown() { xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
show_mini() {  # appearance
    "$TAVO_BIN" 2>/dev/null
    eventually mini_shown || fail "the mini window did not show ($1)"
    if documenting; then
        xdotool type --delay 20 w
        sleep 1
        shoot_window '^Plugins$' "desktop-mini-$1.png"
    fi
    xdotool key Escape
}
show_mini light
echo 1 >&4
wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
show_mini dark

# A fresh start in dark mode: the first popover is dark from its first showing.
stop_tavo
restart_panel || fail "the panel did not come back"
start_tavo
popover_item=$(item_bus_owner popover.rows)
[[ -n "$popover_item" ]] || fail "the popover plugin's item is not in the panel"
dbus-send --session --type=method_call --dest="$popover_item" /StatusNotifierItem \
    org.kde.StatusNotifierItem.Activate int32:300 int32:28
# The popover: a shown window of the application narrower than the mini window.
popover=""
find_popover() {
    local id info
    for id in $(xdotool search --class tavo 2>/dev/null); do
        info=$(xwininfo -id "$id")
        grep -q 'IsViewable' <<<"$info" || continue
        [[ $(awk '/^  Width:/ { print $2 }' <<<"$info") -lt 600 ]] || continue
        [[ $(awk '/^  Height:/ { print $2 }' <<<"$info") -gt 100 ]] || continue
        popover=$id
        return 0
    done
    return 1
}
eventually find_popover || fail "the popover did not open"
# Dark, with its rows' text light on the dark rows (some pixels bright), once drawn.
brightness="" bright=""
popover_drawn_dark() {
    local geometry
    geometry=$(xwininfo -id "$popover" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w, h, x, y }')
    import -window root -crop "$geometry" +repage "$shots/desktop-popover-dark.png"
    brightness=$(convert "$shots/desktop-popover-dark.png" -colorspace Gray -format '%[fx:mean]' info:)
    bright=$(convert "$shots/desktop-popover-dark.png" -colorspace Gray -threshold 70% -format '%[fx:mean]' info:)
    awk -v b="$brightness" -v t="$bright" 'BEGIN { exit !(b < 0.4 && t > 0.005) }'
}
within 30 popover_drawn_dark ||
    fail "the popover opened in dark mode is not dark with light text (mean $brightness, bright share $bright)"

# ---- Right-click menus: the panel draws a plugin item's menu itself ----
# A right click on the text-only item opens its plugin menu (shot light and dark,
# the panel following the appearance), and choosing "Refresh" there reloads the plugin.
xdotool key Escape
menu_calls="$work/menu-calls.out"
item_menus_watched "$menu_calls"
text_owner=$(item_bus_owner menubar-text)
[[ -n "$text_owner" ]] || fail "the text-only item is not in the panel"
panel_appearance() {  # light | dark
    if [[ $1 == dark ]]; then panel_background 0.14 0.14 0.16; else panel_background 0.93 0.93 0.92; fi
    xfconf-query -c xfce4-panel -p /panels/dark-mode -n -t bool -s "$([[ $1 == dark ]] && echo true || echo false)"
    if documenting; then sleep 1; fi  # the panel redrawn in it
}
shoot_plugin_menu() {  # appearance
    panel_appearance "$1"
    text_x=$(open_item_menu "$text_owner" "$menu_calls" "${text_x:-}") || fail "a right click on the item opened no menu of it ($1)"
    eventually shown_menu_geometry >/dev/null || fail "the panel shows no menu ($1)"
    if documenting; then
        sleep 1  # the menu drawn in full
        import -window root -crop "$(shown_menu_geometry)" +repage "$shots/panel-plugin-menu-$1.png"
    fi
    xdotool key Escape
}
shoot_plugin_menu light
shoot_plugin_menu dark
panel_appearance light
# The entries: the plugin's header, a separator, "Options", then "Refresh".
open_item_menu "$text_owner" "$menu_calls" "$text_x" >/dev/null || fail "the plugin menu did not open again"
eventually shown_menu_geometry >/dev/null || fail "the panel does not show the plugin menu again"
xdotool key Down Down Down Return
eventually grep -q "destination=$text_owner .*member=Event" "$menu_calls" || fail "the panel did not report the chosen entry"
wait_for_line "Reloaded." 10 || fail "choosing Refresh in the panel's menu did not reload the plugin"
echo "desktop: readable text item, refused key told once, mini window, dark popover and the panel's plugin menu"

# A first launch with the shipped plugins: CPU and Memory reach the panel with
# their icons above their figures (saved as panel-first-launch-{light,dark}-panel.png);
# a package opened later shows its item at once, without a reload.
stop_tavo
rm -rf "$XDG_DATA_HOME/app.tavo.Tavo"
rm -f "$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"  # the runner keeps the shipped plugins out
panel_knows_items app.tavo.menuBar.app.tavo.cpu app.tavo.menuBar.app.tavo.memory
restart_panel || fail "the panel did not come back"
start_tavo
item_halves() { /usr/bin/python3 "$here/item-pictures.py" halves; }
shipped_items_drawn() {
    local id upper lower found=0
    while read -r id upper lower; do
        [[ $id =~ app\.tavo\.(cpu|memory)$ && $upper -ge 6 && $lower -ge 5 ]] && found=$((found + 1))
    done < <(item_halves)
    [[ $found -eq 2 ]]
}
eventually shipped_items_drawn || fail "the shipped items do not show an icon above a figure: $(item_halves)"
panel_pictures() { /usr/bin/python3 "$here/panel-strip.py" items | wc -l; }
three_pictures_drawn() { [[ $(panel_pictures) -ge 3 ]]; }
within 60 three_pictures_drawn || fail "the panel draws $(panel_pictures) pictures, not CPU, Memory and ours"
echo 2 >&4
wait_for_line "self.isDarkMode: false" 5 || fail "the light preference did not reach the application"
panel_background 0.93 0.93 0.92
shoot_panel first-launch-light
dark_lines() { cat "$logs"/*.log | grep -c "self.isDarkMode: true" || true; }
dark_before=$(dark_lines)
echo 1 >&4
dark_again() { [[ $(dark_lines) -gt $dark_before ]]; }
eventually dark_again || fail "the dark preference did not reach the application again"
panel_background 0.14 0.14 0.16
shoot_panel first-launch-dark

python3 - "$work/panel-package.tavoplugin" <<'PY'
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("panel-package/config.json", json.dumps({
        "name": "Panel Package", "version": "1.0", "identifier": "com.example.panel-package",
        "script": "index.js", "displayOn": ["menubar"]}))
    z.writestr("panel-package/index.js",
               "require('menu-bar').setMenuBar({ title: { text: 'PKG' }, uniqueID: 'pkg' });")
PY
"$TAVO_BIN" "$work/panel-package.tavoplugin"
install_alert() {  # the one shown window of ours besides the mini window ("Plugins")
    local id
    for id in $(xdotool search --onlyvisible --class tavo 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" != Plugins ]] && echo "$id" && return
    done
    return 0
}
# Polled: after its wait xdotool's --sync goes on also when the focus never came, and the key
# then reaches another window.
install_alert_focused() {
    local alert
    alert=$(install_alert)
    [[ -n $alert ]] || return 1
    xdotool windowfocus "$alert" 2>/dev/null
    has_keyboard "$alert"
}
eventually install_alert_focused || fail "no install confirmation took the focus"
xdotool key Return
wait_for_line "Installed new plugin. All plugins Reloaded." 10 || fail "the package was not installed"
package_item_shown() { [[ $(item_halves) == *"com.example.panel-package "* ]]; }
eventually package_item_shown || fail "the installed plugin's item is not in the panel without a reload"
! grep -qF "Invalid plugin for menu bar" "$logs"/*.log || fail "the installed plugin's row was refused by the panel"
# Items come and go with every restart above; the panel's tray must have lived through each.
! grep -qF "restarted after crash" "$work/panel.out" || fail "the panel's tray crashed: $(grep -F CRITICAL "$work/panel.out" | tail -3)"
! grep -F UnknownProperty "$work/panel.out" >&2 || fail "the panel asked the items for properties they lack"
echo "desktop: shipped items with icons at first launch, an installed package's item at once"
