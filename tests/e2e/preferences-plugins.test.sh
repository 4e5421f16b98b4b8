#!/usr/bin/env bash
# The Plugins pane against the running application: the mini window's footer opens
# it; unchecking a menu-bar plugin takes its item off the panel and checking brings
# it back; "12" and Return in its number setting is stored and the plugin runs again
# with it. Without a window manager the preferences window sits at the screen's
# top-left corner, so its controls are clicked at fixed places.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
source "$(dirname "$0")/windows.sh"

install_plugin prefs-menubar app.tavo.test.prefs-menubar
start_watcher
start_tavo
find_item Interval "Every 5"

prefs=$(open_plugins_pane) || fail "the footer did not open the Plugins pane"
click_prefs() { xdotool mousemove --window "$prefs" "$1" "$2" sleep 0.2 click 1; }

# The plugin's row is the first; its check box sits at the list's right edge.
click_prefs 268 125
eventually more_lines_than '^unregistered ' 0 || fail "unchecking left the item on the panel"
registered=$(watcher_lines '^registered ')
click_prefs 268 125
eventually more_lines_than '^registered ' "$registered" || fail "checking did not bring the item back"

# The title selects the plugin; its one setting is the number field of the settings tab.
click_prefs 80 125
click_prefs 600 217
xdotool key ctrl+a type 12
xdotool key Return
wait_for_line '^label [^ ]+ Every 12$' >/dev/null || fail "the plugin did not run again with 12"
sqlite3 "$XDG_DATA_HOME/app.tavo.Tavo/data/db.v2.sqlite" .dump | grep -q '\\"value\\":\\"12\\"\|"value":"12"' ||
  fail "12 is not stored in the plugin's settings"
kill -0 "$tavo_pid" || fail "the application ended"
echo "preferences-plugins: footer, check box and number setting"
