#!/usr/bin/env bash
# The launcher and the preferences on Xfce's panel and window manager: both float
# above ordinary windows, yet the preferences the user opens from the application's
# item, or clicks into, are not covered by the launcher, which closes as it does
# when the application loses the keyboard (it is not pinned).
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

mini_shown() { xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null | grep -qx "$mini"; }
uncovered() { ! mini_shown || above "$prefs" "$mini"; }
launcher_state() { echo "launcher $(mini_shown && echo shown || echo gone), stacking $(stacking | tr '\n' ' ')"; }

# The launcher a first start shows stays up while the preferences open from the item's menu.
mini=$(shown_window Plugins) || fail "no launcher at start"
/usr/bin/python3 "$here/item-menu.py" "$own" "Preferences…" || fail "no Preferences… in the application's menu"
prefs=$(shown_window General) || fail "no preferences window"
eventually uncovered || fail "the launcher covers the preferences opened from the menu: $(launcher_state)"

# The launcher again (a second start asks for it), then a click into the preferences.
"$TAVO_BIN" >>"$work/tavo.out" 2>&1
eventually mini_shown || fail "a second start did not show the launcher"
xdotool mousemove --window "$prefs" 10 10 click 1
eventually uncovered || fail "the launcher covers the preferences clicked into: $(launcher_state)"
echo "launcher-front: the preferences opened from the menu and clicked into are not covered by the launcher"
