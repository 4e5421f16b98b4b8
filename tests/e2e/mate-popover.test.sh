#!/usr/bin/env bash
# A click on a plugin's item in MATE's panel opens its popover under the item. MATE's
# notification area tells the click at a point inside its applet, near the screen's
# left edge; the popover opens at the pointer instead, below the panel.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/mate-panel.sh"

require_programs xdotool xwininfo

fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$work/panel.out" >&2 || true
    tail -n 30 "$work/tavo.out" >&2 || true
    exit 1
}

start_mate_panel "$work/panel.out" || fail "the panel did not show"
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins"
cp -r "$here/../fixtures/plugins/popover-open" "$plugins/popover-open"
# The plugin's item only: the application's own item stays off the panel.
echo '{"showTavoIconMenuBar": false, "autoInstallPreloadedPluginsAtLaunch": false}' \
    >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"

# The item drawn: the notification area holds a picture.
area_x="" area_width=""
item_drawn() {
    read -r area_x area_width <<<"$(notification_area)" && [[ ${area_width:-0} -ge 16 ]]
}
patiently item_drawn || fail "the notification area shows no item: $(notification_area || true)"
x=$((area_x + area_width / 2))
xdotool mousemove "$x" 12 click 1

# The popover: a shown window of the application narrower than the mini window.
popover_geometry=""
find_popover() {
    local id info
    for id in $(xdotool search --onlyvisible --class tavo 2>/dev/null); do
        info=$(xwininfo -id "$id")
        [[ $(awk '/^  Width:/ { print $2 }' <<<"$info") -lt 600 ]] || continue
        [[ $(awk '/^  Height:/ { print $2 }' <<<"$info") -gt 100 ]] || continue
        popover_geometry=$(awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /^  Width:/ { w = $2 } END { print x, y, w }' <<<"$info")
        return 0
    done
    return 1
}
eventually find_popover || fail "the click on the item opened no popover"
read -r left top width <<<"$popover_geometry"
((left <= x && x < left + width)) || fail "the popover ($left..$((left + width))) is not under the item at x=$x"
((top >= 24 && top <= 24 + 40)) || fail "the popover's top ($top) is not just below the panel"
echo "mate-popover: the popover opens under its item (x=$x) at $left..$((left + width)), top $top"
