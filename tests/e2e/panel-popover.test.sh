#!/usr/bin/env bash
# Pointer clicks on status items in a real panel (Xfce's) while a popover is
# open. The popover grabs nothing, so a click on a second plugin's item closes
# the first popover and still reaches the panel, which opens the second; a
# click on the open popover's item only closes it. Escape and a press outside
# close it too. Each plugin's label counts what reached its script: clicks,
# openings and closings ("c1 o1 x0").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xfce-panel.sh"

require_programs xdotool import xfwm4

fail() {
    echo "FAIL: $*" >&2
    labels >&2 || true
    tail -n 30 "$work/tavo.out" >&2 || true
    exit 1
}
labels() { /usr/bin/python3 "$here/item-pictures.py" labels; }
has_label() {  # plugin identifier, label
    labels | grep -xF "app.tavo.menuBar.$1 $2" >/dev/null
}
click_at() { xdotool mousemove "$1" 14 click 1; }

xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
pids+=($!)
start_xfce_panel "$work/panel.out" || fail "the panel did not show"
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins"
cp -r "$here/../fixtures/plugins/popover-open" "$plugins/first"
cp -r "$here/../fixtures/plugins/popover-open" "$plugins/second"
sed -i -e 's/"Popover Open"/"Popover Second"/' -e 's/test.popover-open"/test.popover-second"/' "$plugins/second/config.json"
# The two plugin items only: the application's own item stays off the panel.
mkdir -p "$XDG_CONFIG_HOME/app.tavo.Tavo"
echo '{"showTavoIconMenuBar": false, "autoInstallPreloadedPluginsAtLaunch": false}' >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)

a=app.tavo.test.popover-open b=app.tavo.test.popover-second
eventually has_label $a "c0 o0 x0" && eventually has_label $b "c0 o0 x0" || fail "the items did not show"
sleep 1
# Both items show the same picture side by side: each takes half of what is drawn.
read -r left right <<<"$(/usr/bin/python3 "$here/panel-strip.py")"
[[ -n "${right:-}" ]] || fail "nothing drawn in the panel"
x=($((left + (right - left) / 4)) $((left + 3 * (right - left) / 4)))

# The first click tells which item is which: both are looked at in each poll, so a click
# on the second does not wait out every poll of the first.
opened_by_first_click() {  # sets first and second
    local shown
    shown=$(labels)
    if grep -xF "app.tavo.menuBar.$a c1 o1 x0" <<<"$shown" >/dev/null; then
        first=$a second=$b
    elif grep -xF "app.tavo.menuBar.$b c1 o1 x0" <<<"$shown" >/dev/null; then
        first=$b second=$a
    else
        return 1
    fi
}
click_at "${x[0]}"
eventually opened_by_first_click || fail "a click on the panel did not open a popover"
second_x=${x[1]}

# Each click's outcome must hold: a label that only passes through a state does not count.
settles_at() {  # first item's label, second item's label
    eventually has_label $first "$1" && eventually has_label $second "$2" && sleep 1 &&
        has_label $first "$1" && has_label $second "$2"
}
click_at "$second_x"
settles_at "c1 o1 x1" "c1 o1 x0" || fail "a click on another item did not switch to its popover"
click_at "$second_x"
settles_at "c1 o1 x1" "c1 o1 x1" || fail "a click on the open popover's item did not only close it"
click_at "$second_x"
settles_at "c1 o1 x1" "c2 o2 x1" || fail "a third click did not open the popover again"
xdotool key Escape
settles_at "c1 o1 x1" "c2 o2 x2" || fail "Escape did not close the popover"
click_at "$second_x"
settles_at "c1 o1 x1" "c3 o3 x2" || fail "a click did not open the popover after Escape"
xdotool mousemove 640 600 click 1
settles_at "c1 o1 x1" "c3 o3 x3" || fail "a press outside did not close the popover"
echo "panel-popover: a second item's click switches popovers, the open item's click, Escape and a press outside close it"
