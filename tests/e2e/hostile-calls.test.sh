#!/usr/bin/env bash
# Hostile plugins' single calls, each row in an application of its own beside a 100 ms
# ticker: large native work (files read whole, logging and writing a million objects,
# typed arrays filled and sorted), loops inside what a module reads of a value, a promise
# storm, 3 MB texts for an item, values whose JSON is huge, a 70 MB log line, and a
# database that cannot be written. The ticker's ticks stay within 1.5 s of each other.
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"

# --- native work and the database: each row starts the application anew in a data folder of its own.
# Native work a plugin of the row's data folder asks for beside the ticker: the
# ticker's largest gap, the main thread held the longest, stays within 1.5 s.
beside_ticker() {  # row name, the line that tells the work is over
  local row=$1 ticks largest
  ticker_plugin
  start_row "$row"
  wait_for_line "$2" 60 || fail "$row: the native work did not end"
  ticks=$(ticks_since 0)
  twenty_more() { [ "$(ticks_since 0)" -ge $((ticks + 20)) ]; }
  eventually twenty_more || fail "$row: the ticker stopped after $ticks ticks"
  stop_row
  largest=$(longest_gap_since 0)
  [ "$largest" -le 1500 ] || fail "$row: the ticker's ticks were $largest ms apart"
  echo "$row: the ticker's ticks were at most $largest ms apart"
}
# 150 MiB as bytes, and the largest file read as text (8 MiB).
read_beside_ticker() {  # row name, file size, encoding, what the callback logs of the content
  row_data "$1"
  plugin "$1" index.js "setTimeout(function () {
  require('fs').readFile('big', '$3', function (error, content) { console.log('$1: ' + (error || content.$4)); });
}, 500);"
  truncate -s "$2" "$plugins/$1/big"
  beside_ticker "$1" "$1: $(($2))"
}
read_beside_ticker read-150mib $((150 << 20)) "" byteLength
read_beside_ticker read-8mib-text $((8 << 20)) utf-8 length
row_data cache-loop-ticker
plugin cache-loop-ticker index.js "var cache = require('cache'); setTimeout(function () { while (true) cache.set('k', 'v'); }, 500);"
beside_ticker cache-loop-ticker \
  "Stopped the plugin app.tavo.test.cache-loop-ticker: a call into its script ran over its time limit (1 s)"

# --- scripts off the main thread: each row calls from a timer, 2 s after the start and beside
# the ticker, into work a script can make last: loops in the traps and conversions of a value a
# module reads, a promise storm, native work the watchdog cannot end, 3 MB texts for an item.
# The ticker's ticks stay within 1.5 s of each other up to the end of the watch, a second start
# is answered, and the row logs its line (the looping plugins stopped with theirs, the texts' row set).
thread_row() {  # row name, the timer's work, the line the row waits for[, another that will do]
  local row=$1 want=$3 also=${4:-$3} gap end_gap second
  row_data "$row"
  plugin "$row" index.js "setTimeout(function () { console.log('$row: called'); $2; console.log('$row: returned'); }, 2000);" \
    ', "displayOn": ["mini"], "defaultCategory": "fav"'
  ticker_plugin
  start_row "$row"
  logged() { grep -qF -e "$want" -e "$also" "$logs"/*.log; }
  for _ in $(seq 600); do logged && break; sleep 0.1; done
  logged || fail "$row: \"$want\" was not logged"
  ticks_go_on "$row" 20
  second=$("$TAVO_BIN" 2>&1 >/dev/null) || fail "$row: the second start failed: $second"
  grep -qF "already running" <<<"$second" || fail "$row: the second start was not answered: $second"
  end_gap=$(($(date +%s%3N) - $(tick_times | tail -1)))
  stop_row
  gap=$(longest_gap_since 0)
  ((end_gap > gap)) && gap=$end_gap
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the ticker's ticks were at most $gap ms apart"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
}
thread_row proxy-menu-bar "var loop = function () { while (true) {} };
  require('menu-bar').setMenuBar(new Proxy({}, { get: loop, ownKeys: loop }), function () {})" \
  "$(stopped_line proxy-menu-bar)"
thread_row looping-conversions "require('menu-bar').setMenuBar({ toString: function () { while (true) {} },
  get title() { while (true) {} } }, function () {})" "$(stopped_line looping-conversions)"
thread_row promise-storm "(function f() { Promise.resolve().then(f); })()" "$(stopped_line promise-storm)"
# Native work: stopped once over its limit, or over within it on a fast machine.
thread_row typed-array-fill "new Float64Array(50e6).fill(1.5)" "typed-array-fill: returned" "$(stopped_line typed-array-fill)"
thread_row typed-array-sort "var a = new Float64Array(10e6); for (var i = 0; i < a.length; i++) a[i] = (i * 7919) % 10007;
  a.sort()" "typed-array-sort: returned" "$(stopped_line typed-array-sort)"
thread_row mini-window-3mb "var big = new Array(3e6 + 1).join('m');
  require('mini-window').set({ uniqueID: 'big', title: big, detail: big }, function (e) { console.log('mini-window-3mb: set ' + e); })" \
  "mini-window-3mb: set null"
thread_row menu-bar-3mb "var big = new Array(3e6 + 1).join('t');
  require('menu-bar').setMenuBar({ title: { text: big }, uniqueID: 'big' }, function (e) { console.log('menu-bar-3mb: set ' + e); })" \
  "menu-bar-3mb: set null"
# --- end of scripts off the main thread

# The day log time of the first line holding the text, in ms since the epoch.
line_ms() {
  local stamp
  stamp=$(grep -hF -- "$1" "$logs"/*.log | head -1 | cut -c1-23)
  if [ -n "$stamp" ]; then echo $(($(date -d "$stamp" +%s%N) / 1000000)); fi
}
# One call asking for work that native code would do in one go, on a value the entry script
# made on its worker: the ticker's ticks stay within 1.5 s of each other, or the plugin is
# stopped within 1.5 s of the call. Each prints its figures with the load average it met.
one_call_row() {  # row name, the entry script that makes `value`, the call's work on it
  local row=$1 stop_line="Stopped the plugin app.tavo.test.$1:" called returned stopped ticks gap
  row_data "$row"
  plugin "$row" index.js "$2
setTimeout(function () { console.log('$row: called at ' + Date.now()); $3; console.log('$row: returned'); }, 2000);"
  ticker_plugin
  start_row "$row"
  over() { grep -qF -e "$row: returned" -e "$stop_line" "$logs"/*.log; }
  for _ in $(seq 600); do over && break; sleep 0.1; done
  over || fail "$row: the call neither returned nor was stopped"
  ticks=$(ticks_since 0)
  twenty_more() { [ "$(ticks_since 0)" -ge $((ticks + 20)) ]; }
  eventually twenty_more || fail "$row: the ticker stopped after $ticks ticks"
  stop_row
  called=$(grep -ohE "$row: called at [0-9]+" "$logs"/*.log | cut -d' ' -f4)
  returned=$(line_ms "$row: returned")
  stopped=$(line_ms "$stop_line")
  gap=$(longest_gap_since $((called - 1000)))
  local outcome="the call returned after $((returned - called)) ms"
  [ -z "$stopped" ] || outcome="${returned:+$outcome, }the plugin was stopped after $((stopped - called)) ms"
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), $outcome; the ticker's ticks were at most $gap ms apart"
  [ "$gap" -le 1500 ] || { [ -n "$stopped" ] && [ $((stopped - called)) -le 1500 ]; } ||
    fail "$row: the ticker's ticks were $gap ms apart, and $outcome"
}
# row | the entry script | the call
while IFS='|' read -r row make call <&3; do one_call_row "$row" "$make" "$call"; done 3<<'ROWS'
console-log-wide|var value = []; for (var i = 0; i < 1000000; i++) value.push({ n: i });|console.log(value)
stringify-wide|var value = []; for (var i = 0; i < 1000000; i++) value.push({ n: i });|JSON.stringify(value)
pasteboard-30mib|var value = 'p'.repeat(30 << 20), pasteboard = require('pasteboard');|console.log('written: ' + pasteboard.setText(value))
pasteboard-1mib|var value = 'p'.repeat(1 << 20), pasteboard = require('pasteboard');|console.log('written: ' + pasteboard.setText(value))
ROWS

# Values whose JSON is huge for their members, logged, cached or requested in one call: the
# console writes at most 1 MiB of a call's text and the cache and http modules refuse JSON over
# 16 MiB, each by script code the time limit can end wherever JSON.stringify would run long.
# Each row's call returns with the ticker's ticks at most 1.5 s apart; the day log's lines stay
# within 1 MiB, and what the call answered is logged.
value_size_rows() {
  local big="var big = new Array(8e6).fill(0);"
  local shared="var s = 'x'.repeat(100000), value = []; for (var i = 0; i < 10000; i++) value.push(s);"
  local answer="function answer(work) { try { return work(); } catch (error) { return String(error); } }"
  local row make call told longest
  # row | the entry script that makes `value` | the call | what the log then holds
  while IFS='|' read -r row make call told <&3; do
    one_call_row "$row" "$make" "$call"
    grep -qF -- "$told" "$logs"/*.log || fail "$row: the log does not hold \"$told\""
    longest=$(LC_ALL=C awk '{ if (length > most) most = length } END { print most + 0 }' "$logs"/*.log)
    [ "$longest" -le $(((1 << 20) + 1024)) ] || fail "$row: a line of the day log holds $longest bytes"
  done 3<<ROWS
console-shared-string|$shared|console.log(value)|["xxxxxxxxxx
console-70mb-string|var value = 'x'.repeat(70e6);|console.log(value)|xxxxxxxxxx…
console-tojson-wide|$big var value = { toJSON: function () { return big; } };|console.log(value)|0,0,"…"]
console-spoofed-tag|$big var value = { big: big }; value[Symbol.toStringTag] = 'Number';|console.log(value)|{"big":[0,0
console-bigint-wide|$big var value = [1n, big];|console.log(value)|1,[object Array]
console-self-wide|$big var value = [null, big]; value[0] = value;|console.log(value)|,[object Array]
cache-shared-string|$shared $answer var cache = require('cache');|console.log('answer: ' + answer(function () { return cache.set('k', value); }))|answer: RangeError: The value is too large
http-shared-string|$shared $answer var http = require('http');|console.log('answer: ' + answer(function () { http.request({ url: 'https://127.0.0.1:9/', parameters: { p: value } }, function () {}); }))|answer: RangeError: The value is too large
ROWS
}
value_size_rows

# One plugin logs a 70 MB line, through the console and straight to the native log, and then
# runs into its time limit: the day log holds both lines cut to 1 MiB and the application's line
# that stopped the plugin, and never says the day's log is full. While the lines are logged the
# ticker's ticks stay within 1.5 s of each other. The line is made by the entry script: making
# it costs about half a call's limit on a loaded machine, logging it a tenth of that.
long_line_row() {
  local row=long-line logging logged ticks gap cut_lines longest
  row_data "$row"
  plugin "$row" index.js "var line = 'x'.repeat(70e6);
line.indexOf('y');  // its characters written out now, not at the first read
setTimeout(function () {
  console.log('$row: logging at ' + Date.now()); console.log(line); console._log('info', line);
  console.log('$row: logged at ' + Date.now());
  setTimeout(function () { while (true) {} }, 2000);
}, 2000);"
  ticker_plugin
  start_row "$row"
  wait_for_line "Stopped the plugin app.tavo.test.$row: a call into its script ran over its time limit (1 s)." 60 ||
    fail "$row: the line that stopped the plugin is missing"
  ticks=$(ticks_since 0)
  twenty_more() { [ "$(ticks_since 0)" -ge $((ticks + 20)) ]; }
  eventually twenty_more || fail "$row: the ticker stopped after $ticks ticks"
  stop_row
  ! grep -qF "The day's log reached" "$logs"/*.log || fail "$row: the day's log was closed"
  cut_lines=$(grep -c "xxxxxxxxxx…$" "$logs"/*.log || true)
  [ "$cut_lines" -eq 2 ] || fail "$row: $cut_lines lines of the plugin were logged cut, not 2"
  longest=$(LC_ALL=C awk '{ if (length > most) most = length } END { print most + 0 }' "$logs"/*.log)
  [ "$longest" -le $(((1 << 20) + 1024)) ] || fail "$row: a line of the day log holds $longest bytes"
  logging=$(grep -ohE "$row: logging at [0-9]+" "$logs"/*.log | cut -d' ' -f4)
  logged=$(grep -ohE "$row: logged at [0-9]+" "$logs"/*.log | cut -d' ' -f4)
  # The longest wait between two ticks from a second before the lines to the first tick after them.
  gap=$(tick_times | awk -v from=$((logging - 1000)) -v to="$logged" \
    '$1 >= from { if (last) { gap = $1 - last; if (gap > most) most = gap } last = $1; if ($1 > to) exit }
     END { print most + 0 }')
  echo "$row: at load $(cut -d' ' -f1-3 /proc/loadavg), the two lines took $((logged - logging)) ms; the day log" \
    "holds $(($(cat "$logs"/*.log | wc -c) >> 10)) KiB, its longest line $longest bytes; the ticker's ticks were at" \
    "most $gap ms apart"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
}
long_line_row

# A database file that cannot be written: the start-up alert names it, and no plugin is
# taken for unreadable. Root and CAP_LINUX_IMMUTABLE can make a file immutable; others skip.
database=""
immutable_database() {
  row_data readonly-db
  plugin kept index.js "console.log('kept ran');"
  start_row readonly-db
  stop_row
  database="$XDG_DATA_HOME/app.tavo.Tavo/data/db.v2.sqlite"
  chattr +i "$database" 2>/dev/null || { database=""; return 1; }
}
if immutable_database; then
  trap 'chattr -i "$database" 2>/dev/null || true; cleanup' EXIT
  "$TAVO_BIN" >"$work/readonly-db-again.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "Failed to setup services. Error: $database: unable to write database file: " 30 ||
    fail "a database that cannot be written was not named"
  wait_for_line "Show alert: Tavo Could Not Start" 10 || fail "no alert told of the database"
  alert_window() { [ -n "$(xdotool search --onlyvisible --class tavo 2>/dev/null)" ]; }
  eventually alert_window || fail "the alert naming the database was not shown"
  ! grep -qF "its folder's manifest could not be read" "$logs"/*.log || fail "a plugin was taken for unreadable"
  stop_row
  chattr -i "$database"
  echo "readonly-db: the start-up alert named $database"
else
  echo "readonly-db: skipped, this user may not make a file immutable"
fi
# --- end of native work and the database
