#!/usr/bin/env bash
# The console on a scaled screen under openbox, which leaves a window where the
# window manager was asked to put it: at 1280x800 with QT_SCALE_FACTOR=2 (640x400
# for the application, smaller than the console's usual size), the console opened
# from the application's item lies inside the work area, frame included, so its
# filter field and its close button are in reach.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/work-folder.sh"

for program in openbox xprop xwininfo xdotool; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

watcher_bin=$(dirname "$TAVO_BIN")/../tests/sni-test-watcher
mkfifo "$work/watcher-in"
"$watcher_bin" <"$work/watcher-in" >"$work/watcher.out" 2>&1 &
pids+=($!)
exec 3>"$work/watcher-in"
eventually grep -q '^ready$' "$work/watcher.out" || fail "the status-item watcher did not start"
openbox --sm-disable >"$work/openbox.out" 2>&1 &
pids+=($!)
wm_started || fail "the window manager did not start: $(head -c 600 "$work/openbox.out")"

QT_SCALE_FACTOR=2 "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"

# The work area, as "left top right bottom".
read -r area_left area_top area_right area_bottom <<<"$(xprop -root -notype _NET_WORKAREA |
    sed 's/.*= //; s/,//g' | awk '{ print $1, $2, $1 + $3, $2 + $4 }')"
[[ $area_right =~ ^[0-9]+$ ]] || fail "the window manager names no work area"

settled_inside() {  # window: two looks a moment apart agree, inside the work area
    local before left top right bottom
    before=$(window_frame "$1")
    sleep 0.3
    [[ $before == "$(window_frame "$1")" ]] || return 1
    read -r left top right bottom <<<"$before"
    ((left >= area_left && top >= area_top && right <= area_right && bottom <= area_bottom))
}

/usr/bin/python3 "$here/item-menu.py" preverved.none "Show Console" || fail "no Show Console in the application's menu"
console=$(shown_window Console) || fail "no console window"
# Up to 30 s for the window manager to frame and place it, on a loaded machine.
within_30s() {
    local deadline=$((SECONDS + 30))
    until "$@"; do ((SECONDS < deadline)) || return 1; done
}
within_30s settled_inside "$console" ||
    fail "the console is not inside the work area: $(window_frame "$console") in $area_left $area_top $area_right $area_bottom"
echo "console-fit: the console at a scale of 2 under openbox: $(window_frame "$console") inside $area_left $area_top $area_right $area_bottom"
