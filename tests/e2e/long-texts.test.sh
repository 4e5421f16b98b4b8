#!/usr/bin/env bash
# Plugin texts and tabs far beyond what a row or a tab strip shows, beside a plugin that
# logs the time every 100 ms: a mini-window row whose title and detail are 3 MB each,
# shown in the favourites and again as the panel opens anew; a popover whose first row's
# title is 3 MB; and a popover of 40,000 tabs, each opened by resting the pointer on its
# row. Each opening holds the main thread at most 1.5 s: the ticker's ticks stay within
# 1.5 s of each other. The longest gaps are printed with the load they were measured at.
set -euo pipefail
# Its bounds are main-thread times: under AddressSanitizer every copy of a 3 MB text is a
# fresh mapping, and the figures would measure that.
source "$(dirname "$0")/sanitizer.sh"
if built_with_asan; then
    echo "SKIP: its time figures do not hold under AddressSanitizer"
    exit 77
fi
source "$(dirname "$0")/mini-session.sh"

plugin() {  # name, extra manifest members, script text
    mkdir -p "$plugins/com.example.$1"
    printf '{"name": "%s", "version": "1.0", "identifier": "com.example.%s", "script": "index.js"%s}\n' \
        "$1" "$1" "$2" >"$plugins/com.example.$1/config.json"
    printf '%s\n' "$3" >"$plugins/com.example.$1/index.js"
}
favourite=', "displayOn": ["mini", "popover"], "defaultCategory": "fav", "keepAlive": true'
# Each popover logs its showing, naming its plugin.
shown_line() { echo "require('popover').on('show', function () { console.log('$1 popover shown'); });"; }

plugin ticker "" "setInterval(function () { console.log('ticker at ' + Date.now()); }, 100);"
# 3 MB of words; the row comes a moment after the start, while the ticker ticks.
plugin long-row "$favourite" "var big = new Array(629146).join('word ');
require('popover').setPopover({ type: 'list', uniqueID: 'long',
    data: [{ title: big, uniqueID: 'r1' }, { title: 'short', uniqueID: 'r2' }] });
$(shown_line long-row)
setTimeout(function () {
    require('mini-window').set({ uniqueID: 'long', title: big, detail: big }, function () { console.log('long-row: set'); });
}, 1500);"
plugin many-tabs "$favourite" "var tabs = [];
for (var i = 0; i < 40000; i++) tabs.push({ title: 'Tab ' + i, data: [{ title: 'Row ' + i, uniqueID: 'r' + i }] });
require('mini-window').set({ uniqueID: 'tabs', title: 'Tabs', detail: '40,000 of them' });
require('popover').setPopover({ type: 'tabs', uniqueID: 'tabs', data: tabs });
$(shown_line many-tabs)"

now_ms() { date +%s%3N; }
# The ticker's tick times and gaps (its plugin is made above, with this script's manifest).
source "$(dirname "$0")/ticker.sh"
# After an opening, ten more ticks show the main thread free again; then its longest gap is checked.
check_gap_since() {  # step name, start time
    local from=$2 ticks gap
    ticks=$(ticks_since "$from")
    ten_more() { [[ $(ticks_since "$from") -ge $((ticks + 10)) ]]; }
    eventually ten_more || fail "$1: the ticker stopped after $ticks ticks"
    gap=$(longest_gap_since "$from")
    echo "$1: at load $(cut -d' ' -f1-3 /proc/loadavg), the ticker's ticks were at most $gap ms apart"
    [[ $gap -le 1500 ]] || fail "$1: the ticker's ticks were $gap ms apart"
}
count_lines() { cat "$logs"/*.log 2>/dev/null | grep -cF -- "$1" || true; }

start_desktop
start_tavo
wait_for_line "ticker at" 15 || fail "the ticker does not tick"
started=$(now_ms)
wait_for_line "long-row: set" 15 || fail "the long row was not set"
eventually find_panel || fail "the panel is not shown at launch"
# The panel opens on an empty search; its favourites show the rows.
show_favourites || fail "the favourites tab did not show"
check_gap_since "the favourites shown with a 3 MB row title and detail" "$started"

xdotool key Escape
is_hidden() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
eventually is_hidden || fail "Escape did not hide the panel"
opened=$(now_ms)
"$TAVO_BIN"
eventually find_panel || fail "a second start did not show the panel"
show_favourites || fail "the favourites tab did not show"
check_gap_since "the mini window opened again on a 3 MB row title" "$opened"

# Rests the pointer on the row at `y` until a popover not shown before opens.
hover_row() {  # y
    local before
    before=$(count_lines "popover shown")
    for _ in $(seq 10); do
        xdotool mousemove 0 0 sleep 0.2 mousemove --window "$panel" 200 "$1" sleep 0.1 \
            mousemove --window "$panel" 220 $(($1 + 2)) sleep 0.5
        [[ $(count_lines "popover shown") -gt $before ]] && return 0
    done
    return 1
}
# The favourites' first two rows, 48 points high under the 40-point header.
for y in 64 112; do
    opened=$(now_ms)
    hover_row "$y" || fail "resting on the row at $y did not open its popover"
    check_gap_since "the popover of the row at $y opened" "$opened"
done
for name in long-row many-tabs; do
    [[ $(count_lines "$name popover shown") -ge 1 ]] || fail "the $name popover did not open"
done
[[ $(count_lines "the first 100 are shown; 39900 more are left out") -eq 1 ]] ||
    fail "the tabs left out were not logged once"

kill -0 "$tavo_pid" || fail "the application ended"
echo "long texts: a 3 MB mini-window row, a 3 MB popover row and 40,000 tabs opened within the bound"
