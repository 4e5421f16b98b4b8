#!/usr/bin/env bash
# The Menu Bar and Dock panes against the running application, opened by Ctrl+, in
# the mini window. On the Menu Bar tab a click on the plugin's row takes its item off
# the panel and a second brings it back; unchecking "show plugins" takes every plugin
# item off. On the Dock tab choosing the plugin stores it and its tile becomes the
# window icon; None stores the placeholder, brings the plain icon back and leaves the
# mini window as it was. Without a window manager the preferences window sits at the
# screen's top-left corner, so its controls are clicked at fixed places.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
source "$(dirname "$0")/windows.sh"
settings="$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
stored_dock_plugin() { grep -qF "\"dockPluginID\": \"$1\"" "$settings"; }
window_icon() { xprop -id "$prefs" _NET_WM_ICON | md5sum; }
mini_shown() { xdotool search --onlyvisible --name '^Plugins$' | grep -qx "$mini" && echo shown || echo hidden; }

install_plugin prefs-surfaces app.tavo.test.prefs-surfaces
start_watcher
start_tavo
find_item Surfaces "Surfaces on"

mini=$(shown_window Plugins) || fail "no mini window"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
eventually log_has "viewDidLoad: Tavo.GeneralViewController" || fail "Ctrl+, opened no preferences"
prefs=$(shown_window General) || fail "no preferences window"
click_prefs() { xdotool mousemove --window "$prefs" "$1" "$2" sleep 0.2 click 1; }
# The window takes a tab's title in the turn of the application that puts the tab's pane
# in place; a click that comes after the title is handled after that turn, on the pane's rows.
titled() { [ "$(xdotool getwindowname "$prefs")" = "$1" ]; }

# The toolbar's items are centred: General, Plugins, Menu Bar, Dock, Advanced, About.
click_prefs 261 30
eventually log_has "viewDidLoad: Tavo.VxMenuBarViewController" || fail "no Menu Bar pane"
eventually titled "Menu Bar" || fail "the Menu Bar pane is not shown"

# The plugin's row is the only one; a click on its title toggles it.
unregistered=$(watcher_lines '^unregistered ')
click_prefs 120 123
eventually more_lines_than '^unregistered ' "$unregistered" || fail "a row click left the item on the panel"
registered=$(watcher_lines '^registered ')
click_prefs 120 123
eventually more_lines_than '^registered ' "$registered" || fail "a second row click did not bring the item back"

# Unchecking the check box above the list takes every plugin item off.
unregistered=$(watcher_lines '^unregistered ')
click_prefs 16 85
eventually more_lines_than '^unregistered ' "$unregistered" || fail "unchecking left the plugin item on the panel"
eventually grep -qF '"showMenuBar": false' "$settings" || fail "showMenuBar is not stored"
click_prefs 16 85
eventually grep -qF '"showMenuBar": true' "$settings" || fail "checking again did not store showMenuBar"

click_prefs 339 30
eventually log_has "viewDidLoad: Tavo.VxDockViewController" || fail "no Dock pane"
eventually titled "Dock" || fail "the Dock pane is not shown"
plain_icon=$(window_icon)
# Predicates read the icon at each look (an argument "$(window_icon)" would be read once).
icon_plain() { [ "$(window_icon)" = "$plain_icon" ]; }
icon_changed() { ! icon_plain; }
mini_before=$(mini_shown)

# Row 0 is None, row 1 the plugin.
click_prefs 120 175
eventually stored_dock_plugin app.tavo.test.prefs-surfaces || fail "the Dock choice is not stored"
eventually icon_changed || fail "the window icon did not become the plugin's tile"

click_prefs 120 131
eventually stored_dock_plugin app.tavo.preverved.none || fail "None is not stored"
eventually icon_plain || fail "None did not bring the plain window icon back"
sleep 1
[ "$(mini_shown)" = "$mini_before" ] || fail "choosing None changed the mini window"
kill -0 "$tavo_pid" || fail "the application ended"
echo "preferences-surfaces: menu bar row, show check box, Dock choice and None"
