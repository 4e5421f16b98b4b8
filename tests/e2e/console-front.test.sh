#!/usr/bin/env bash
# The console opened with the preferences shown, on Xfce's panel and window manager:
# the preferences are kept above other windows, yet Debug › Show Console (from the
# application's item, as the panel sends the click) puts the console above them with
# the keyboard, so what the user types goes where it can be seen. A click in the
# preferences brings them back above the console, floating again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/xfce-panel.sh"
source "$here/windows.sh"

require_programs xdotool xprop xfwm4

fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$work/tavo.out" >&2 || true
    exit 1
}

start_tavo_on_xfce

floats() { [[ $(xprop -id "$1" -notype _NET_WM_STATE) == *_NET_WM_STATE_ABOVE* ]]; }

# The mini window a first start shows goes; the preferences come from the item's menu.
mini=$(shown_window Plugins) && { xdotool windowfocus --sync "$mini" key Escape 2>/dev/null || true; }
/usr/bin/python3 "$here/item-menu.py" "$own" "Preferences…" || fail "no Preferences… in the application's menu"
prefs=$(shown_window General) || fail "no preferences window"
eventually floats "$prefs" || fail "the preferences are not kept above: $(xprop -id "$prefs" _NET_WM_STATE)"
xdotool windowactivate --sync "$prefs" 2>/dev/null || true

/usr/bin/python3 "$here/item-menu.py" "$own" "Show Console" || fail "no Show Console in the application's menu"
console=$(shown_window Console) || fail "no console window"
eventually above "$console" "$prefs" || fail "the console is under the preferences: $(stacking | tr '\n' ' ')"
eventually has_keyboard "$console" || fail "the console has not the keyboard: $(xdotool getwindowfocus)"
# It stays so: the preferences do not float back over it by themselves.
sleep 1
above "$console" "$prefs" || fail "the preferences came back over the console"
has_keyboard "$console" || fail "the console lost the keyboard"

# Back in the preferences, they float again, above the console.
xdotool mousemove --window "$prefs" 20 60 click 1
eventually floats "$prefs" || fail "the preferences do not float again: $(xprop -id "$prefs" _NET_WM_STATE)"
eventually above "$prefs" "$console" || fail "the preferences stay under the console after a click in them"
echo "console-front: the console opens above the floating preferences with the keyboard; a click in them floats them again"
