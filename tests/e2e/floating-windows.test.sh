#!/usr/bin/env bash
# The floating windows and what opens over them, under Xfce's window manager:
# with the preferences open, an item's "Check for Update" alert is stacked above
# them, has the focus, is titled with the product's name and skips the task bar;
# "Show in File Manager" opens the desktop's window above them (the preferences
# float again once the user is back in them); and after a package install
# the mini window that asked goes, so that it covers none of the Plugins pane.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/work-folder.sh"

for program in xfwm4 xprop xdotool xmessage; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

# The desktop's program for folders: a plain window, as a file manager's (or its chooser) is.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<'SH'
#!/bin/sh
exec xmessage -name desktop-folder -timeout 60 "$1"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

watcher_bin=$(dirname "$TAVO_BIN")/../tests/sni-test-watcher
mkfifo "$work/watcher-in"
"$watcher_bin" <"$work/watcher-in" >"$work/watcher.out" 2>&1 &
pids+=($!)
exec 3>"$work/watcher-in"
eventually grep -q '^ready$' "$work/watcher.out" || fail "the status-item watcher did not start"
xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
# Activating a window before the window manager says it can is refused (xdotool checks).
activates_windows() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_ACTIVE_WINDOW; }
wm_started && eventually activates_windows || fail "the window manager did not start"

mkdir -p "$XDG_DATA_HOME/app.tavo.Tavo/plugins"
cp -r "$here/../fixtures/plugins/menubar-text" "$XDG_DATA_HOME/app.tavo.Tavo/plugins/menubar-text"
"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"

mini=$(shown_window Plugins) || fail "no mini window"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
prefs=$(shown_window General) || fail "no preferences window"
mini_gone() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
mini_gone || xdotool windowfocus --sync "$mini" key Escape 2>/dev/null || true
eventually mini_gone || fail "Escape left the mini window shown"

active_window() { printf '%d\n' "$(xprop -root -notype _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')"; }
states() { xprop -id "$1" -notype _NET_WM_STATE; }

# The user works in another program, and the alert comes from the item's menu, as a panel sends the click.
xmessage -name other-program -timeout 120 "another program" &
pids+=($!)
other=""
other_shown() { other=$(xdotool search --onlyvisible --classname '^other-program$' 2>/dev/null | head -1) && [[ -n $other ]]; }
eventually other_shown || fail "the other program did not show"
xdotool windowactivate --sync "$other"
/usr/bin/python3 "$here/item-menu.py" menubar-text "Check for Update" || fail "no Check for Update in the item's menu"
alert=$(shown_window Tavo) || fail "no alert titled Tavo"
eventually above "$alert" "$prefs" || fail "the alert is under the preferences window: $(stacking | tr '\n' ' ')"
has_focus() { [[ $(active_window) == "$1" ]]; }
eventually has_focus "$alert" || fail "the alert ($alert) has not the focus: $(active_window)"
[[ $(states "$alert") == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the alert is in the task bar: $(states "$alert")"
xdotool key Return
alert_gone() { ! xdotool search --onlyvisible --name '^Tavo$' >/dev/null 2>&1; }
eventually alert_gone || fail "Return did not answer the alert"

# The desktop's window for the plugin's folder opens above the preferences.
/usr/bin/python3 "$here/item-menu.py" menubar-text "Show in File Manager" || fail "no Show in File Manager in the item's menu"
folder=""
folder_shown() { folder=$(xdotool search --onlyvisible --classname '^desktop-folder$' 2>/dev/null | head -1) && [[ -n $folder ]]; }
eventually folder_shown || fail "the desktop was not asked to open the plugin's folder"
eventually above "$folder" "$prefs" || fail "the folder's window is under the preferences window: $(stacking | tr '\n' ' ')"
# A click in the preferences, and they float again.
xdotool mousemove --window "$prefs" 20 60 click 1
floats() { [[ $(states "$prefs") == *_NET_WM_STATE_ABOVE* ]]; }
eventually floats || fail "the preferences do not float again: $(states "$prefs")"
xdotool windowkill "$folder"

# A package opened with the preferences shown: the mini window asks, then goes once it is installed.
/usr/bin/python3 - "$work/floating.tavoplugin" <<'PY'
import json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("floating/config.json", json.dumps({
        "name": "Floating Package", "version": "1.0", "identifier": "com.example.floating",
        "script": "index.js", "displayOn": ["menubar"]}))
    z.writestr("floating/index.js", "require('menu-bar').setMenuBar({ title: { text: 'F' }, uniqueID: 'f' });")
PY
"$TAVO_BIN" "$work/floating.tavoplugin"
alert=$(shown_window Tavo) || fail "no install confirmation"
xdotool windowfocus --sync "$alert" key Return
wait_for_line "Installed new plugin. All plugins Reloaded." 10 || fail "the package was not installed"
plugins_pane() { [[ $(xdotool getwindowname "$prefs") == Plugins ]] 2>/dev/null; }
eventually plugins_pane || fail "the installed plugin's settings did not show"
mini_covers() { xdotool search --onlyvisible --name '^Plugins$' | grep -qvx "$prefs"; }
! mini_covers || { sleep 1; ! mini_covers; } || fail "the mini window stays over the Plugins pane"
echo "floating windows: the alert above the preferences and focused, the desktop's window above them, no mini window over the pane"
