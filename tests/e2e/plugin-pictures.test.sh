#!/usr/bin/env bash
# Pictures plugins hand to the screen, each row in an application of its own beside a
# plugin that logs a tick every 100 ms: popover pictures (opened by a click on the
# plugin's item) and icons in the Plugins pane (opened from the item's menu), each
# with a small picture beside a heavy one: a 4000 x 4000 PNG, the same PNG downloaded
# under 80 queries (the popover scrolled to its last row, so that every row asks), an
# SVG of 1,000 circles through nested <use> on a 4000 x 4000 canvas. In every row the small picture shows, the main thread is never held more than
# 1.5 s (the longest gap between ticks), the process's peak memory stays within the
# budget docs/plugins.md states, and SIGTERM ends the application within 2 s. Each row
# prints its figures with the load average it met.
set -euo pipefail
source "$(dirname "$0")/sanitizer.sh"
if built_with_asan; then
  echo "SKIP: its time and memory figures do not hold under AddressSanitizer"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"
source "$here/http-server.sh"
source "$here/windows.sh"
source "$here/test-plugin.sh"
source "$here/load-bound.sh"
source "$here/ticker.sh"
require() { command -v "$1" >/dev/null || { echo "SKIP: $1 is missing"; exit 77; }; }
for program in convert xdotool; do require "$program"; done

work=$(mktemp -d)
tavo_pid=""
watcher_pid=""
server_pid=""
cleanup() {
  [ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true
  [ -n "$watcher_pid" ] && kill -TERM "$watcher_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The budget docs/plugins.md states for the application while pictures decode: its own
# 70 MiB or so, and two decodes at a time. A paletted PNG (as big.png is) is decoded whole
# before it is scaled, about 90 MiB each; the 80 downloads' row measured 285 MiB.
budget_mib=384
longest_gap_ms=1500
quit_ms=2000

# --- the pictures: a small one in a colour nothing else on the screen has, and the heavy ones.
small_colour='#ff00ff'
pictures="$work/pictures"
mkdir -p "$pictures"
convert -size 16x16 "xc:$small_colour" "$pictures/small.png"
convert -size 4000x4000 gradient:'#204080'-'#80c040' -depth 8 "$pictures/big.png"
slow_svg() {  # ten <use> of the level below, three levels deep above one circle
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000"><defs>'
  printf '<circle id="l0" cx="2000" cy="2000" r="1900" fill="#8a4"/>'
  for level in 1 2 3; do
    printf '<g id="l%d">' "$level"
    for _ in $(seq 10); do printf '<use href="#l%d"/>' $((level - 1)); done
    printf '</g>'
  done
  printf '</defs><use href="#l3"/></svg>'
}
slow_svg >"$pictures/slow.svg"
echo "pictures: big.png $(identify -format '%wx%h' "$pictures/big.png") of $(($(stat -c %s "$pictures/big.png") / 1024)) KB," \
  "slow.svg of $(stat -c %s "$pictures/slow.svg") bytes"
start_http_server "$pictures" "$work/http.out" || fail "the picture server did not start"

# --- the panel's watcher, for the plugin's item: clicks and its menu.
watcher_bin=$(dirname "$TAVO_BIN")/../tests/sni-test-watcher
mkfifo "$work/commands"
"$watcher_bin" <"$work/commands" >"$work/watcher.out" 2>&1 &
watcher_pid=$!
exec 3>"$work/commands"
eventually grep -q '^ready$' "$work/watcher.out" || fail "the watcher did not start"

# Points the application, the day log and the plugins at a fresh data folder for the row.
row_data() {  # row name
  export XDG_DATA_HOME="$work/rows/$1"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins" "$logs"
}
# The plugin of the row's item: its icon and its popover's rows.
pictures_plugin() {  # row name, icon file, popover rows as a script array
  plugin pictures index.js "var menuBar = require('menu-bar'), popover = require('popover');
popover.setPopover({ type: 'list', uniqueID: 'rows', data: $3 });
menuBar.setMenuBar({ title: { text: 'pictures $1' }, uniqueID: 'main' }, function () {});" \
    ", \"displayOn\": [\"menubar\", \"popover\"], \"icon\": \"$2\""
  cp "$pictures"/* "$plugins/pictures/"
}
# Popover rows showing those pictures, one after the other.
picture_rows() {  # picture addresses
  local rows="" n=0
  for url in "$@"; do
    rows+="${rows:+, }{ title: 'Row $n', uniqueID: 'r$n', accessory: { url: '$url' } }"
    n=$((n + 1))
  done
  echo "[$rows]"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_rss_mib() { echo $(($(awk '/^VmHWM/ { print $2 }' "/proc/$tavo_pid/status") / 1024)); }
# Whether the small picture's colour is on the screen, read without holding up the X server.
small_shown() { [ "$("$here/screen-colour.py" "$small_colour")" -ge 50 ]; }
# The item's service on the watcher, once it registered with the row's title.
item_of_row() {  # row name
  for _ in $(seq 200); do
    for candidate in $(grep -E '^registered ' "$work/watcher.out" | cut -d' ' -f2 | sort -u); do
      echo "get $candidate Title" >&3
    done
    sleep 0.1
    if line=$(grep -E "^property [^ ]+ Title pictures\$" "$work/watcher.out" | grep -v -F -f "$work/seen-items" | head -1) &&
      [ -n "$line" ]; then
      echo "$line" | cut -d' ' -f2 | tee -a "$work/seen-items"
      return 0
    fi
  done
  return 1
}
touch "$work/seen-items"
downloads_before=0

# Scrolls the open popover to its last row, so that every row's picture is asked for, and
# waits for the downloads.
scroll_popover() {  # downloads to wait for
  local popover
  popover=$(xdotool search --onlyvisible --class '^tavo$' | head -1) || fail "no popover window"
  xdotool mousemove --window "$popover" 160 200 click --repeat 120 --delay 30 5
  downloaded() { [ $(($(grep -ac 'GET /big.png' "$work/http.out" || true) - downloads_before)) -ge "$1" ]; }
  for _ in $(seq 200); do downloaded "$1" && return 0; sleep 0.1; done
  fail "not all $1 pictures were downloaded"
}

# One row: the application with the ticker and the row's plugins; `how` shows the
# pictures (a click on the item, or its menu's Options); `then`, when given, runs once
# the small picture shows.
row() {  # row name, how to open (popover or pane)[, then]
  local row=$1 how=$2 then=${3:-} started shown_at gap gap_end peak quit_started elapsed
  ticker_plugin
  "$TAVO_BIN" >"$work/$row.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$row: no start"
  wait_for_line "ticker at" 30 || fail "$row: the ticker did not start"
  local service
  service=$(item_of_row "$row") || fail "$row: the plugin's item did not register"
  # A first start shows the mini window: it goes, so that only what the row opens is seen.
  if shown_window Plugins >/dev/null; then
    xdotool key Escape
    hidden() { ! xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }
    eventually hidden || fail "$row: the mini window did not hide"
  fi
  ! small_shown || fail "$row: the small picture showed before the row opened anything"
  started=$(now_ms)
  if [ "$how" = popover ]; then
    echo "activate $service 10 10" >&3
  else
    /usr/bin/python3 "$here/item-menu.py" test.pictures Options || fail "$row: no Options in the item's menu"
  fi
  until small_shown; do
    (($(now_ms) - started < 20000)) || fail "$row: the small picture did not show in 20 s"
    sleep 0.2
  done
  shown_at=$(($(now_ms) - started))
  [ -z "$then" ] || $then
  # The heavy pictures may still decode: the ticker goes on beside them for a while.
  sleep 4
  read -r gap gap_end < <(longest_gap_and_end_since "$started")
  peak=$(peak_rss_mib)
  kill -0 "$tavo_pid" || fail "$row: the application ended"
  quit_started=$(now_ms)
  kill -TERM "$tavo_pid"
  wait "$tavo_pid" || true
  elapsed=$(($(now_ms) - quit_started))
  tavo_pid=""
  local downloads note=""
  downloads=$(($(grep -ac 'GET /big.png' "$work/http.out" || true) - downloads_before))
  downloads_before=$((downloads_before + downloads))
  if [ "$downloads" -gt 0 ]; then note=", $downloads pictures downloaded"; fi
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the small picture shown after $shown_at ms," \
    "longest gap between ticks $gap ms (ending $gap_end ms after the row opened its pictures), peak $peak MiB, quit in $elapsed ms$note"
  [ "$gap" -le "$longest_gap_ms" ] || fail "$row: the main thread was held $gap ms"
  [ "$peak" -lt "$budget_mib" ] || fail "$row: the application reached $peak MiB"
  [ "$elapsed" -le "$(load_bound_ms "$quit_ms")" ] || fail "$row: quitting took $elapsed ms"
}

# --- popover pictures: the small one in the first row, the heavy ones below it.
web="http://127.0.0.1:$port"
queries=()
for n in $(seq 0 79); do queries+=("$web/big.png?$n"); done
while IFS='|' read -r name then urls; do
  row_data "popover-$name"
  # shellcheck disable=SC2086 # the addresses are words
  pictures_plugin "popover-$name" small.png "$(picture_rows small.png $urls)"
  row "popover-$name" popover "$then"
done <<EOF
small||
big-png||big.png big.png big.png big.png
big-png-80-queries|scroll_popover 80|${queries[*]}
slow-svg||slow.svg slow.svg
EOF

# --- icons in the Plugins pane: the item's plugin has the small one, other plugins the heavy ones.
while IFS='|' read -r name icon count; do
  row_data "icon-$name"
  pictures_plugin "icon-$name" small.png "[]"
  for i in $(seq "$count"); do
    plugin "heavy-$i" index.js "" ", \"icon\": \"$icon\""
    cp "$pictures/$icon" "$plugins/heavy-$i/"
  done
  row "icon-$name" pane
done <<EOF
small|small.png|0
big-png|big.png|4
slow-svg|slow.svg|1
EOF
# --- a menu-bar icon written after start: the manifest names late.png, missing at start, and
# the script sets its item once. The item's picture changes within 2 s of the file appearing.
late_icon_row() {
  local row=late-menubar-icon service written shown_ms
  row_data "$row"
  plugin pictures index.js "require('menu-bar').setMenuBar({ title: { text: 'late' }, uniqueID: 'main' }, function () {});" \
    ', "displayOn": ["menubar"], "menuBarIcon": "late.png"'
  "$TAVO_BIN" >"$work/$row.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$row: no start"
  service=$(item_of_row "$row") || fail "$row: the plugin's item did not register"
  wait_for_line "No such file: " 30 || fail "$row: the missing icon was not told"
  # The item's picture changes with one NewIcon; the watcher counts change signals afresh at each "signals".
  new_icon() { echo signals >&3; sleep 0.1; grep -E '^signals' "$work/watcher.out" | tail -1 | grep -qE ' NewIcon=[1-9]'; }
  sleep 5
  new_icon || true
  cp "$pictures/small.png" "$plugins/pictures/late.png"
  written=$(now_ms)
  until new_icon; do
    (($(now_ms) - written < 20000)) || fail "$row: the late icon did not show in 20 s"
  done
  shown_ms=$(($(now_ms) - written))
  kill -TERM "$tavo_pid"
  wait "$tavo_pid" || true
  tavo_pid=""
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the item's picture changed $shown_ms ms after the file was written"
  [ "$shown_ms" -le 2000 ] || fail "$row: the late icon showed $shown_ms ms after its file"
}
late_icon_row
# --- end of the menu-bar icon written after start
echo "plugin pictures: every row within its bounds"
