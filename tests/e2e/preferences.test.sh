#!/usr/bin/env bash
# The preferences as a keyboard user meets them: Ctrl+, in the mini window opens
# one window on General however often it is pressed; Ctrl+Space picked in the
# show/hide pop-up toggles the mini window at once and Alt+Space no longer does;
# Restore Defaults brings Alt+Space back and writes the autostart entry again.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"
source "$(dirname "$0")/windows.sh"

count_lines() { cat "$logs"/*.log | grep -cF -- "$1" || true; }
more_log_lines_than() { [ "$(count_lines "$1")" -gt "$2" ]; }  # text, count: read at each look
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
one_window_named() { [[ $(windows_named "$1") -eq 1 ]]; }

# A stored "no" to launching at login: no autostart entry until the defaults come back.
settings="$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
autostart="$XDG_CONFIG_HOME/autostart/app.tavo.Tavo.desktop"
mkdir -p "$(dirname "$settings")"
echo '{"launchAtLogin": false}' >"$settings"

"$TAVO_BIN" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
wait_for_line "All services intialized." 15 || fail "no start"
wait_for_line "Global toggle registered." 5 || fail "no show/hide key"
[[ ! -e $autostart ]] || fail "an autostart entry against the stored choice"

mini=$(shown_window Plugins) || fail "no mini window at launch"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
eventually one_window_named General || fail "Ctrl+, opened no General window"
prefs=$(shown_window General)
xdotool windowfocus --sync "$mini" 2>/dev/null || true
xdotool key ctrl+comma
sleep 0.5
one_window_named General || fail "a second Ctrl+, made another window"
[[ $(count_lines "viewDidLoad: Tavo.GeneralViewController") -eq 1 ]] || fail "the General pane was made again"

# The show/hide pop-up has the keyboard when the window opens: Down picks the next choice.
xdotool windowfocus --sync "$prefs"
toggles=$(count_lines "Global toggle registered.")
xdotool key Down
wait_for_line "saveGlobalToggle hotkey: Ctrl + Space" 5 || fail "Ctrl+Space not chosen"
eventually more_log_lines_than "Global toggle registered." "$toggles" || fail "Ctrl+Space not grabbed"
grep -qF '"toggleApp": 4' "$settings" || fail "the choice is not stored"

fired=$(count_lines "Global toggle hotkey fired.")
xdotool key ctrl+space
eventually more_log_lines_than "Global toggle hotkey fired." "$fired" || fail "Ctrl+Space does nothing"
fired=$(count_lines "Global toggle hotkey fired.")
xdotool key alt+space
sleep 1
[[ $(count_lines "Global toggle hotkey fired.") -eq $fired ]] || fail "Alt+Space still toggles"
# Ungrabbed, Alt+Space reached the focused pop-up, which opened its list: close it.
xdotool key Escape

# Restore Defaults is six Tab presses on: past the clipboard pop-up, three check boxes and
# the engine pop-up (the disabled and hidden controls take no focus).
xdotool windowfocus --sync "$prefs"
toggles=$(count_lines "Global toggle registered.")
xdotool key Tab Tab Tab Tab Tab Tab space
eventually test -e "$autostart" || fail "the restore wrote no autostart entry"
eventually more_log_lines_than "Global toggle registered." "$toggles" || fail "no key after the restore"
grep -qF '"toggleApp"' "$settings" && fail "the restore kept the chosen key"
grep -qF '"launchAtLogin": true' "$settings" || fail "launching at login is not stored again"
fired=$(count_lines "Global toggle hotkey fired.")
xdotool key alt+space
eventually more_log_lines_than "Global toggle hotkey fired." "$fired" || fail "Alt+Space is not back"
