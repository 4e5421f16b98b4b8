#!/usr/bin/env bash
# The mini window as a user meets it: shown at launch with two favourite plugin
# rows, growing with the results of a search (an application and a plugin),
# back to the tabs on the settings button, hidden by Escape, shown again by a
# second start, and opened on the clipboard history by its hot key with the
# texts another program copied. The desktop's appearance then turns dark and
# the same states are shown again.
#
# With TAVO_SCREENSHOT_DIR set, each state is saved there as
# mini-<fav|search|clipboard>-<light|dark>.png (docs/screenshots holds them).
set -euo pipefail
source "$(dirname "$0")/mini-session.sh"

mkdir -p "$plugins" "$XDG_DATA_HOME/applications"
for name in weather inbox; do
    cp -r "$here/../fixtures/plugins/mini-$name" "$plugins/com.example.mini-$name"
done
# An application the search finds beside the plugin of the same word.
printf '[Desktop Entry]\nType=Application\nName=Weather Radar\nExec=true\n' \
    >"$XDG_DATA_HOME/applications/org.example.WeatherRadar.desktop"

start_desktop
start_tavo

# Each showing may be a new X window: the panel is looked up afresh.
is_shown() { find_panel; }
is_hidden() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
height_is() { [[ $(panel_height) -eq $1 ]]; }

# The panel as a compositing desktop shows it (translucent over the desktop's
# colour), taken from the screen once its rows have settled.
shoot() {  # state, appearance
    [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]] || return 0
    sleep 0.3
    local geometry
    geometry=$(xwininfo -id "$panel" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { printf "%dx%d+%d+%d", w, h, x, y }')
    import -window root -crop "$geometry" +repage "$TAVO_SCREENSHOT_DIR/mini-$1-$2.png"
}

# An empty search is the header alone; a search with results grows, and the
# settings button with nothing typed returns to the favourites tab.
search_then_tabs() {  # appearance
    eventually height_is 40 || fail "an empty search is not the compact height ($(panel_height))"
    xdotool type --delay 20 weather
    eventually taller_than 40 || fail "the search did not list results"
    shoot search "$1"
    xdotool key ctrl+a BackSpace
    eventually height_is 40 || fail "clearing the search did not empty the list"
    show_favourites || fail "the settings button did not bring back the favourites tab"
    shoot fav "$1"
    # The pointer leaves the settings button: a later showing appears under a resting pointer,
    # whose late entry on a loaded machine would count as a hover and bring back the favourites.
    xdotool mousemove 0 0
}

escape_hides() {
    xdotool key Escape
    eventually is_hidden || fail "Escape did not hide the panel"
}

eventually find_panel || fail "the panel is not shown at launch"
search_then_tabs light
escape_hides

xdotool key alt+v
eventually is_shown || fail "the clipboard hot key did not show the panel"
# An announced active window gives the copies their source.
/usr/bin/python3 "$here/announce-active-window.py" "$panel"
store="$XDG_DATA_HOME/app.tavo.Tavo/data/db.v2.sqlite"
recorded_copies_are() {  # count
    local count
    count=$(/usr/bin/python3 -c 'import sqlite3, sys
store = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(store.execute("select count(*) from WPasteboard").fetchone()[0])' "$store" 2>/dev/null) && [[ $count -eq $1 ]]
}
rows=0
for text in "first copied text" "second copied text"; do
    printf '%s' "$text" | xclip -selection clipboard
    rows=$((rows + 1))
    # Each copy is recorded as the clipboard announces it; its row is waited for.
    eventually recorded_copies_are $rows || fail "copy $rows was not recorded"
done
shoot clipboard light

# The desktop turns dark while the panel is shown.
echo 1 >&4
wait_for_line "self.isDarkMode: true" 5 || fail "the dark preference did not reach the application"
shoot clipboard dark
escape_hides

# A second start hands over to the running application, which shows the panel again.
"$TAVO_BIN"
eventually is_shown || fail "a second start did not show the panel"
search_then_tabs dark

kill -0 "$tavo_pid" || fail "the application ended"
echo "mini window: launch, search, tabs, Escape, reopen, clipboard history, light and dark"
