#!/usr/bin/env bash
# The application under LXQt's panel, started 5 s before it, as at a login where
# both start together: its items end in the panel as status items with their
# menus (no classic tray icons are left), come back after the panel restarts, and
# name their pictures by files the panel loads; the panel asks for no property the
# items lack. The application menu names its keys as Qt's menus read them. With
# TAVO_SCREENSHOT_DIR it saves the panel and the application menu as LXQt draws them:
#   TAVO_SCREENSHOT_DIR=$PWD/docs/screenshots tests/e2e/run-isolated.sh tests/e2e/desktop-lxqt.test.sh build/src/tavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/lxqt-panel.sh"

require_programs import convert xdotool

fail() {
    echo "FAIL: $*" >&2
    echo "--- panel" >&2
    tail -n 20 "$work/panel.out" >&2 || true
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}
shots=${TAVO_SCREENSHOT_DIR:-$work}

plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins"
for fixture in menubar-text menubar-icon; do
    cp -r "$here/../fixtures/plugins/$fixture" "$plugins/$fixture"
done

"$TAVO_BIN" >>"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"
sleep 5
start_lxqt_panel "$work/panel.out" || fail "the panel did not show"
patiently items_with_menus 3 || fail "the items did not move into the panel with their menus: $(panel_items)"
no_tray_icons || fail "classic tray icons of the application are still shown"
picture=$(own_item_picture)
[[ -n $picture ]] || fail "the application's own item names no readable picture: $(panel_items)"
[[ $(convert "$picture" -alpha extract -format '%[fx:maxima]' info:) != 0 ]] || fail "its picture is empty"
sleep 1
import -window root -crop 360x28+0+0 +repage -filter point -resize 300% "$shots/panel-lxqt-panel.png"

# The application menu as the panel draws it, and the keys it is told for "Preferences…".
menu_calls="$work/menu-calls.out"
item_menus_watched "$menu_calls"
own_owner=$(item_bus_owner "$own_item_id")
[[ -n $own_owner ]] || fail "the application's own item is not in the panel"
open_item_menu "$own_owner" "$menu_calls" >/dev/null || fail "a right click on the application's item opened no menu of it"
sleep 1
geometry=$(shown_menu_geometry) || fail "the panel shows no menu"
import -window root -crop "$geometry" +repage "$shots/panel-lxqt-app-menu.png"
xdotool key Escape
preferences_keys=$(/usr/bin/python3 - "$own_owner" <<'PY'
import sys

import dbus

menu = dbus.SessionBus().get_object(sys.argv[1], "/MenuBar")
_, (_, _, entries) = menu.GetLayout(0, 1, dbus.Array([], signature="s"), dbus_interface="com.canonical.dbusmenu")
for _, properties, _ in entries:
    if str(properties.get("label", "")).startswith("Preferences"):
        print(" ".join("+".join(str(key) for key in press) for press in properties.get("shortcut", [])))
PY
)
[[ $preferences_keys == "Control+," ]] || fail "Preferences… is sent with the keys '$preferences_keys', which LXQt's menus do not read"

restart_lxqt_panel "$work/panel.out" || fail "the panel did not come back"
patiently items_with_menus 3 || fail "the items did not come back after the panel restarted: $(panel_items)"
no_tray_icons || fail "classic tray icons of the application are shown after the panel restarted"
! grep -F UnknownProperty "$work/panel.out" >&2 || fail "the panel asked the items for properties they lack"
echo "desktop (LXQt): status items with menus after a late panel and its restart, pictures by name, Qt's key names"
