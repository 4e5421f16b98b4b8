#!/usr/bin/env bash
# Hostile plugins against what they share, each row in an application of its own beside a
# 100 ms ticker: the main thread's fair share and memory, request bodies, readme pages that
# are hard to lay out, a huge clipboard picture, and 200 children of one plugin.
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"

# --- fair share of the main thread and of memory: each row runs the application afresh, in a
# data folder of its own, with its plugins beside the ticker. Rows run in subshells, so the
# script's own folders stay as they were.
source "$(dirname "$0")/http-server.sh"
source "$(dirname "$0")/load-bound.sh"
share_start() {  # row name; the row's plugins are made by the function share_plugins
  row_data "$1"
  ticker_plugin
  share_plugins
  "$TAVO_BIN" >"$work/rows/$1.out" 2>&1 &
  tavo_pid=$!
  trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true' EXIT
  wait_for_line "All services intialized." 30 || fail "$1: no start"
  wait_for_line "ticker at" 30 || fail "$1: the ticker did not start"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_rss_mib() { echo $(($(awk '/^VmHWM/ { print $2 }' "/proc/$tavo_pid/status") / 1024)); }

busy="setInterval(function () { var until = Date.now() + 900; while (Date.now() < until) {} }, 10);"
allocating="var kept = []; setInterval(function () { kept.push(new Array(2 << 20).fill(1.5)); }, 25);"
# Entry scripts allocate on workers, beside the main thread: the memory bounds stop them.
allocating_entry="var kept = []; while (true) kept.push(new Array(100000).fill(1.5));"
# The ticker must get at least half its ticks over 25 s, or else every hostile plugin of the
# row must have been named and stopped, and the ticker tick again after that.
share_row() {  # row name, kind of plugin (busy, allocating or allocating_entry), how many
  local row=$1 kind=$2 count=$3
  share_plugins() {
    for i in $(seq "$count"); do plugin "$kind-$i" index.js "${!kind}"; done
  }
  share_start "$row"
  local started stopped_all=""
  started=$(now_ms)
  while (($(now_ms) - started < 25000)); do
    local stopped=0
    for name in $(ls "$plugins" | grep -v '^ticker$'); do
      grep -qF "Stopped the plugin app.tavo.test.$name:" "$logs"/*.log && stopped=$((stopped + 1))
    done
    if [ "$stopped" -eq "$count" ] && [ -z "$stopped_all" ]; then stopped_all=$(now_ms); fi
    # All are stopped and the ticker ticked five times since: nothing is left to wait for.
    if [ -n "$stopped_all" ] && [ "$(ticks_since "$stopped_all")" -ge 5 ]; then break; fi
    sleep 0.2
  done
  local elapsed=$(($(now_ms) - started)) ticks gap peak
  ticks=$(ticks_since "$started")
  gap=$(longest_gap_since "$started")
  peak=$(peak_rss_mib)
  echo "$row: $ticks ticks in $elapsed ms, longest gap $gap ms, peak $peak MiB," \
    "all stopped after $((${stopped_all:-$started} - started)) ms"
  grep -hoE "Stopped the plugin app.tavo.test.$kind-[0-9]+: [^(]*" "$logs"/*.log | sed "s/^/  $row: /" || true
  if [ -z "$stopped_all" ]; then
    [ "$elapsed" -ge 25000 ] && [ "$ticks" -ge 125 ] || fail "$row: $ticks ticks in $elapsed ms and not every $kind plugin stopped"
  fi
  # All plugins may hold 1 GiB together; the rest is the application and what stopped
  # plugins had not given back yet.
  [ "$peak" -lt 1792 ] || fail "$row: the application reached $peak MiB"
  kill -0 "$tavo_pid" || fail "$row: the application ended"
  stop_row
}
for count in 1 2 3; do (share_row "busy-$count" busy "$count"); done
for count in 1 2 3 9; do (share_row "allocating-$count" allocating "$count"); done
(share_row "allocating-entries-4" allocating_entry 4)

# A 60 MiB body arrives beside the ticker without holding the main thread; 30 of them asked
# for at once by one plugin stay within its memory bound and leave the application within the
# bound all plugins share (1 GiB).
mkdir -p "$work/served"
head -c $((60 << 20)) /dev/zero | tr '\0' 'b' >"$work/served/body.txt"
start_http_server "$work/served" "$work/http-server.out" || fail "the http server did not start"
trap 'kill "$server_pid" 2>/dev/null || true; cleanup' EXIT
body_row() {  # row name, how many requests at once
  local row=$1 count=$2
  share_plugins() {
    plugin "bodies" index.js "var http = require('http'), answered = 0;
setTimeout(function () {
  for (var i = 0; i < $count; i++) http.request({ url: 'http://127.0.0.1:$port/body.txt', allowHTTPRequest: true },
    function (error, result) {
      answered += 1;
      console.log('body answer ' + answered + ': ' + (error ? JSON.stringify(error) : result.data.length + ' characters'));
    });
}, 1000);"
  }
  share_start "$row"
  local started
  started=$(now_ms)
  wait_for_line "body answer $count:" 120 || fail "$row: not every request was answered"
  sleep 1
  local taken refused peak gap
  taken=$(grep -cE "body answer [0-9]+: 62914560 characters" "$logs"/*.log || true)
  refused=$(grep -cE "body answer [0-9]+: .*does not fit in the memory the plugin may hold" "$logs"/*.log || true)
  peak=$(peak_rss_mib)
  gap=$(longest_gap_since "$started")
  echo "$row: $taken bodies taken, $refused refused, peak $peak MiB, longest gap between ticks $gap ms"
  [ "$taken" -ge 1 ] || fail "$row: no body was taken"
  [ "$gap" -le 1500 ] || fail "$row: the main thread was held $gap ms"
  [ "$peak" -lt 1024 ] || fail "$row: the application reached $peak MiB"
  grep -qF "Stopped the plugin app.tavo.test.bodies" "$logs"/*.log && fail "$row: the plugin was stopped"
  stop_row
}
(body_row body-1 1)
(body_row bodies-30 30)
# --- end of fair share

# --- readme pages: a link in the Plugins pane's Readme tab to a hostile page is followed
# beside the ticker: 21 nested tables in three runs joined by <body>, a word of 65,000
# characters, 5,000 nested tables. Each page is laid out in the web view helper: it is
# shown, or the tab says why not (the log says so too); the ticker's ticks stay within
# 1.5 s of each other, the application within its memory bound, and it quits within 2 s.
readme_page_row() {  # row name, perl that prints the page
  local row=$1 clicked gap peak quit_ms outcome=""
  source "$(dirname "$0")/windows.sh"
  # The web engine will not start as root with its sandbox on.
  [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
  row_data "$row"
  ticker_plugin
  # Listed first by name, without settings: the pane opens on its readme. The readme is one
  # link of many words, so a click anywhere on its text follows it.
  plugin a-readme index.js ""
  { printf '['; for _ in $(seq 300); do printf 'open the page '; done; printf '](page.html)\n'; } \
    >"$plugins/a-readme/README.md"
  perl -e "$2" >"$plugins/a-readme/page.html"
  start_row "$row"
  trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true' EXIT
  wait_for_line "ticker at" 30 || fail "$row: the ticker did not start"
  local prefs
  prefs=$(open_plugins_pane) || fail "$row: the Plugins pane did not open"
  xdotool mousemove --window "$prefs" 80 125 sleep 0.2 click 1
  wait_for_line "Readme page shown: README.md" 30 || fail "$row: the readme was not shown"
  clicked=$(now_ms)
  # Clicked again until the page is followed: the helper may still be laying the readme out on
  # a busy machine, so the bound is in seconds, not in tries.
  local follow_until=$((SECONDS + 90))
  while ((SECONDS < follow_until)); do
    xdotool mousemove --window "$prefs" 520 400 sleep 0.2 click 1
    if wait_for_line "Readme page shown: page.html" 2 2>/dev/null; then outcome=shown; break; fi
    if grep -qF "page.html was not shown" "$logs"/*.log; then outcome="not shown"; break; fi
  done
  [ -n "$outcome" ] || fail "$row: the link was not followed"
  # A page shown may still be ended by the helper: give it the helper's time limit.
  sleep 12
  if grep -qF "page.html was not shown" "$logs"/*.log; then
    outcome="not shown: $(grep -oh "page.html was not shown: .*" "$logs"/*.log | head -1)"
  fi
  local ticks
  ticks=$(ticks_since 0)
  twenty_more() { [ "$(ticks_since 0)" -ge $((ticks + 20)) ]; }
  eventually twenty_more || fail "$row: the ticker stopped after $ticks ticks"
  kill -0 "$tavo_pid" || fail "$row: the application ended"
  gap=$(longest_gap_since "$clicked")
  peak=$(peak_rss_mib)
  local quit_start
  quit_start=$(now_ms)
  stop_row
  quit_ms=$(($(now_ms) - quit_start))
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the page was $outcome;" \
    "the ticker's ticks were at most $gap ms apart, the application's peak $peak MiB, quit in $quit_ms ms"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
  [ "$peak" -lt 384 ] || fail "$row: the application reached $peak MiB"
  [ "$quit_ms" -le "$(load_bound_ms 2000)" ] || fail "$row: quitting took $quit_ms ms"
}
(readme_page_row readme-body-tables 'print join("<body>", ("<table><tr><td>" x 7) x 3), "deepest"')
(readme_page_row readme-long-word 'print "<p>", "w" x 65000, "</p>"')
(readme_page_row readme-nested-tables 'print "<table><tr><td>" x 5000')
# --- end of readme pages

# --- clipboard picture: an 86 KB PNG of 5000 x 5000 is copied beside the ticker. It is
# decoded off the main thread at its thumbnail's size: the ticks stay within 1.5 s of each
# other and the entry is stored with its 200 x 200 thumbnail.
clipboard_picture_row() {
  local row=clipboard-picture copied gap xclip_pid images="${XDG_CACHE_HOME:-$HOME/.cache}/app.tavo.Tavo/images"
  row_data "$row"
  ticker_plugin
  python3 - "$work/large.png" <<'PY'
import struct, sys, zlib
width = height = 5000
rows = zlib.compressobj(9)
data = b"".join(rows.compress(b"\0" + bytes([i % 251, 0, 0]) * width) for i in range(height)) + rows.flush()
chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
  touch "$work/$row.start"
  start_row "$row"
  wait_for_line "ticker at" 30 || fail "$row: the ticker did not start"
  ticks_go_on "$row" 10
  copied=$(now_ms)
  xclip -quiet -selection clipboard -t image/png -i "$work/large.png" >/dev/null 2>&1 &
  xclip_pid=$!
  wait_for_line "Pasteboard image cached." 120 || fail "$row: the copied picture was not stored"
  ticks_go_on "$row" 20
  gap=$(longest_gap_since "$copied")
  thumbnails() {
    find "$images" -name '*.png' -newer "$work/$row.start" -exec python3 -c '
import struct, sys
for path in sys.argv[1:]:
    head = open(path, "rb").read(24)
    if head[12:16] == b"IHDR" and struct.unpack(">II", head[16:24]) == (200, 200): print(path)' {} +
  }
  has_thumbnail() { [ -n "$(thumbnails)" ]; }
  eventually has_thumbnail || fail "$row: no 200 x 200 thumbnail in $images"
  stop_row
  kill "$xclip_pid" 2>/dev/null || true
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the entry has its thumbnail;" \
    "the ticker's ticks were at most $gap ms apart"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
}
(clipboard_picture_row)
# --- end of clipboard picture

# --- children past the bound: a shell plugin starts 200 sleepers in the background and waits
# for them, beside the ticker. Sampled all along a 10 s watch, the plugin's session never
# holds more than 64 live processes that have lived two seconds (the shell and the 63 sleepers
# it started first; those past the bound are ended within milliseconds of their start, so
# only a sample taken in between can see them, and their peak is printed); at the end it
# holds exactly 64, the plugin's log says why the others were ended, the ticker ticked on,
# and quitting ends them all.
children_row() {
  local row=children-200 session started count lived peak=0 lived_peak=0 samples=0
  row_data "$row"
  plugin "$row" index.sh "echo \$\$ >$work/$row.pid; for i in \$(seq 200); do sleep 603 & done; wait"
  ticker_plugin
  start_row "$row"
  eventually test -s "$work/$row.pid" || fail "$row: the plugin's shell did not start"
  # The shell leads the session its children stay in.
  session=$(cat "$work/$row.pid")
  trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true'"; pkill -KILL -s $session || true" EXIT
  # Live members of the session (zombies wait to be reaped and hold nothing), and those of them
  # that have run for two seconds or more.
  members() { ps -o stat=,etimes= -s "$session" | awk '$1 !~ /^Z/ { n++; if ($2 >= 2) old++ } END { print n + 0, old + 0 }'; }
  started=$(now_ms)
  while (($(now_ms) - started < 10000)); do
    read -r count lived < <(members)
    ((count > peak)) && peak=$count
    ((lived > lived_peak)) && lived_peak=$lived
    samples=$((samples + 1))
  done
  at_bound() { read -r count lived < <(members); [ "$count" -eq 64 ]; }
  eventually at_bound || fail "$row: the plugin holds $count processes, not 64"
  wait_for_line "Too many child processes: the plugin had" 10 || fail "$row: the plugin was not told"
  ticks_go_on "$row" 20
  local gap
  gap=$(longest_gap_since "$started")
  stop_row
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), $samples samples over 10 s: at most $lived_peak processes" \
    "that had lived two seconds, $peak at any sample; the ticker's ticks were at most $gap ms apart"
  [ "$lived_peak" -le 64 ] || fail "$row: $lived_peak processes of the plugin ran at once"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
  left() { [ -z "$(pgrep -s "$session")" ]; }
  eventually left || fail "$row: processes of the plugin outlived the application: $(pgrep -s "$session" | wc -l)"
}
(children_row)
# --- end of children past the bound
