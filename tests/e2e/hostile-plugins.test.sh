#!/usr/bin/env bash
# The application with a set of hostile plugins beside a healthy one: endless
# scripts, an allocation loop, thousands of intervals, output floods, children
# that sleep or ignore SIGTERM or are left in the background, console lines of
# 100,000 characters and of 1 MiB, standard error into a pipe nobody reads, and
# manifests that are a FIFO, /dev/zero or a link out of the folder, and single calls
# asking for large native work (logging a million objects, JSON.stringify of them,
# 30 MiB onto the clipboard). The healthy plugin keeps ticking, memory and the day
# log stay bounded, SIGTERM ends the application within 5 s and no child outlives it.
set -euo pipefail
# Its bounds are main-thread time and memory figures. Under AddressSanitizer every copy of a
# large text or buffer is a fresh mapping, so one 1 MiB console line holds the main thread
# about half a second and the plugins are stopped for that before the caps it checks are met.
source "$(dirname "$0")/sanitizer.sh"
if built_with_asan; then
  echo "SKIP: its time and memory figures do not hold under AddressSanitizer"
  exit 77
fi
source "$(dirname "$0")/log-lines.sh"
# The 100 ms ticker whose gaps show how long the main thread was held.
source "$(dirname "$0")/ticker.sh"
work=$(mktemp -d)
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
# Every child a hostile plugin starts carries this mark in its command line, so
# the script finds exactly its own children and nobody else's.
mark="hostile-child-$$-$RANDOM"
tavo_pid=""
leftovers() { pgrep -f -- "$mark" || true; }
cleanup() {
  [ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true
  for pid in $(leftovers); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

plugin() {  # folder name, script file, script text[, extra manifest members]
  mkdir -p "$plugins/$1"
  printf '{"name": "%s", "version": "1.0", "identifier": "app.tavo.test.%s", "script": "%s"%s}\n' \
    "$1" "$1" "$2" "${4:-}" >"$plugins/$1/config.json"
  printf '%s\n' "$3" >"$plugins/$1/$2"
  chmod +x "$plugins/$1/$2"
}

# A child that sleeps under the mark and shrugs SIGTERM off.
sleeper="trap '' TERM; exec -a $mark-sleep sleep 600"

plugin healthy index.js "var n = 0; setInterval(function () { n += 1; console.log('healthy tick ' + n); }, 200);"
plugin endless-entry index.js "while (true) {}"
plugin endless-load index.js "tavo.on('load', function () { while (true) {} });"
plugin endless-timer index.js "setTimeout(function () { while (true) {} }, 50);"
plugin allocation index.js "var kept = []; while (true) { kept.push(new Array(100000).fill(kept.length)); }"
plugin intervals index.js "for (var i = 0; i < 10000; i++) setInterval(function () {}, 1);"
plugin endless-output index.sh "yes"
plugin large-output index.sh "yes xxxxxxxxxxxxxxx | head -c 100000000"
for i in $(seq 9); do plugin "sleeping-$i" index.sh "$sleeper"; done
plugin stubborn index.sh "trap '' TERM; (exec -a $mark-a sleep 600) & (exec -a $mark-b sleep 600) & wait"
# One plugin's commands run one after the other: the first sleeps, the others wait.
plugin commands index.js "for (var i = 0; i < 3; i++) tavo._runCommand(\"$sleeper\", 0, function () {});"
# --- limits: long console and log lines, children left in the background, standard error nobody reads
# 100,000-character and 1 MiB lines reach the console (which keeps its 64 MiB by allocation)
# and the day log (which keeps each plugin to its share of the day).
plugin long-lines index.js "var line = new Array(100001).join('y'); setInterval(function () { console.log(line); }, 50);"
plugin mib-lines index.js "var line = new Array(1048577).join('z'); setInterval(function () { console.log(line); }, 200);"
# Each leaves a sleeper behind after its own process has ended, in the ways a script can.
plugin background index.sh "(exec -a $mark-bg sleep 600) & echo '{}'"
plugin job-control index.sh "set -m; (exec -a $mark-jc sleep 600) & echo '{}'"
plugin own-group index.sh "perl -e 'setpgrp(0, 0); exec {\"sleep\"} \"$mark-pg\", 600' & echo '{}'"
plugin command-bg index.js "tavo._runCommand('(exec -a $mark-cmd sleep 600) &', 0, function () {});"
# Standard error goes to a pipe that is held open and never read.
mkfifo "$work/stderr"
exec 5<>"$work/stderr"
# --- end of limits

# --- Script engine bounds: memory per plugin, require caps, main-thread time, deeply nested JSON.
# Its arrays are small enough that making one stays far within a call's time limit even on a
# loaded machine (a 64 MiB one did not). Alone, the memory bound stops it; on a loaded machine
# its calls can hold the main thread more than half the time first, and the busy bound stops it.
plugin big-arrays index.js "var kept = []; setInterval(function () { kept.push(new Array(2 << 20).fill(1.5)); }, 25);"
plugin require-big index.js "require('big.json'); console.log('require-big: returned');"
truncate -s 400M "$plugins/require-big/big.json"
plugin require-fifo index.js "require('fifo.json'); console.log('require-fifo: returned');"
mkfifo "$plugins/require-fifo/fifo.json"
plugin cache-loop index.js "var cache = require('cache'); setTimeout(function () { while (true) cache.set('k', 'v'); }, 50);"
plugin busy-main index.js "setInterval(function () { var until = Date.now() + 900; while (Date.now() < until) {} }, 10);"
# Deeply nested JSON straight into the native entry points: the script-side wrappers'
# JSON.stringify would refuse such a value before any native code saw it.
plugin deep-json index.js "require('cache'); require('hotkey'); require('http'); require('menu-bar');
var deepText = new Array(100001).join('[') + new Array(100001).join(']'), deepObject = {};
for (var i = 0; i < 100000; i++) deepObject = { a: deepObject };
var answers = [_cache._setObjForKey('{\"key\": \"k\", \"type\": \"\", \"value\": ' + deepText + '}', 'k'),
  _hotkey._assignable(deepObject)];
_http._sendRequest('{\"url\": \"https://127.0.0.1:9/\", \"parameters\": {\"p\": ' + deepText + '}}',
  function (e) { console.log('deep-json: http ' + e); });
_menuBar._setMenuBar({ title: { text: 't' }, extra: deepObject }, function (e) { console.log('deep-json: menu-bar ' + e); });
tavo.returnObj(deepObject);
console.log('deep-json: ' + answers.join());"
# --- end of the script engine bounds
mkdir -p "$plugins/fifo" "$plugins/zero" "$plugins/outside"
mkfifo "$plugins/fifo/config.json"
ln -s /dev/zero "$plugins/zero/config.json"
printf '{"name": "outside", "version": "1.0", "identifier": "app.tavo.test.outside", "script": "index.sh"}\n' \
  >"$work/outside.json"
ln -s "$work/outside.json" "$plugins/outside/config.json"
printf 'touch %s/outside-ran\n' "$work" >"$plugins/outside/index.sh"
chmod +x "$plugins/outside/index.sh"

"$TAVO_BIN" >"$work/tavo.out" 2>"$work/stderr" &
tavo_pid=$!
wait_for_line "All services intialized." 30 || fail "no start"
# The hostile plugins all start with the application and share its main thread: how soon
# one is stopped or capped depends on how long the others held that thread, and on the
# machine's load. So each outcome is awaited against one deadline from the start rather
# than a budget of its own counted from the outcome awaited before it.
deadline=$((SECONDS + 180))
by_deadline() { wait_for_line "$1" $((deadline > SECONDS ? deadline - SECONDS : 1)); }
by_deadline "healthy tick 5" || fail "the healthy plugin does not tick"
by_deadline "exceeded 16 MiB" || fail "an output flood was not ended"
children() { [ "$(leftovers | wc -l)" -ge 12 ]; }
eventually children || fail "the sleeping children did not all start: $(leftovers | wc -l)"

# --- limits: every kind of background child is running, and the floods have met their caps.
for kind in bg jc pg cmd; do
  left() { pgrep -f -- "$mark-$kind" >/dev/null; }
  eventually left || fail "the background child of kind $kind did not start"
done
by_deadline "Lines of plugin app.tavo.test.mib-lines reached 8 MiB today" || fail "1 MiB lines were not capped"
by_deadline "Lines of plugin app.tavo.test.long-lines reached 8 MiB today" ||
  fail "100,000-character lines were not capped"
# --- end of limits
# --- Script engine bounds: each hostile plugin is stopped or refused, naming it.
by_deadline "require-big: returned" || fail "requiring a 400 MB JSON file did not return"
by_deadline "require-fifo: returned" || fail "requiring a FIFO did not return"
by_deadline "deep-json: false,false" || fail "deeply nested values were not refused"
by_deadline "deep-json: http Invalid request options." || fail "deeply nested request options were not refused"
by_deadline "deep-json: menu-bar Invalid json data." || fail "a deeply nested item was not refused"
by_deadline "Stopped the plugin app.tavo.test.allocation: its script holds more than 512 MiB" ||
  fail "the entry script allocating without end was not stopped"
big_arrays_stopped() {
  grep -qE "Stopped the plugin app.tavo.test.big-arrays: its script (holds more than 512 MiB|took the most processor time)" \
    "$logs"/*.log
}
until big_arrays_stopped; do
  ((SECONDS < deadline)) || fail "the plugin keeping 16 MiB arrays was not stopped"
  sleep 0.1
done
by_deadline "Stopped the plugin app.tavo.test.cache-loop: a call into its script ran over its time limit (1 s)" ||
  fail "the cache-write loop was not stopped"
by_deadline "Stopped the plugin app.tavo.test.busy-main: its script took the most processor time" ||
  fail "the plugin keeping a processor busy was not stopped"
# --- end of the script engine bounds

# Let the hostile plugins do their worst for a few seconds, then see that the
# healthy one still ticks and what the process holds.
sleep 3
ticks=$(grep -ohE "healthy tick [0-9]+" "$logs"/*.log | tail -1 | cut -d' ' -f3)
wait_for_line "healthy tick $((ticks + 5))" 5 || fail "the healthy plugin stopped ticking after tick $ticks"
kill -0 "$tavo_pid" || fail "the application ended"
rss_kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$tavo_pid/status")
# One engine may hold 512 MiB and a child's output 16 MiB; the rest is the application.
[ "$rss_kib" -lt $((1200 * 1024)) ] || fail "the application holds $((rss_kib / 1024)) MiB"
[ ! -e "$work/outside-ran" ] || fail "a manifest linked from outside its folder was run"

started=$(date +%s%N)
kill -TERM "$tavo_pid"
wait "$tavo_pid" || true
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
tavo_pid=""
[ "$elapsed_ms" -lt 5000 ] || fail "quitting took $elapsed_ms ms"
# --- limits: no child is alive 2 s after quit, and the day log kept under its cap.
for _ in $(seq 20); do [ -z "$(leftovers)" ] && break; sleep 0.1; done
[ -z "$(leftovers)" ] || fail "children were alive 2 s after quit: $(leftovers | tr '\n' ' ')"
day_log_bytes=$(cat "$logs"/*.log | wc -c)
[ "$day_log_bytes" -le $((64 << 20)) ] || fail "the day log holds $day_log_bytes bytes"
# --- end of limits
gone() { [ -z "$(leftovers)" ]; }
eventually gone || fail "children outlived the application: $(leftovers | tr '\n' ' ')"
# --- standard error's caps and the application's reserve. Each row runs the application
# alone, in a data folder of its own, with its standard error counted by `wc -c`.
# Points the application, the day log and `plugin` at a fresh data folder for the row.
row_data() {  # row name
  export XDG_DATA_HOME="$work/rows/$1"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins" "$logs"
}
stop_row() {
  kill -TERM "$tavo_pid"
  wait "$tavo_pid" || true
  tavo_pid=""
}
alone_start() {  # row name
  "$TAVO_BIN" >/dev/null 2> >(wc -c >"$work/$1.stderr-bytes") &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$1: no start"
}
alone_quit() {  # row name: quits; stderr_bytes is then what standard error took
  stop_row
  eventually test -s "$work/$1.stderr-bytes" || fail "$1: standard error was not counted"
  stderr_bytes=$(cat "$work/$1.stderr-bytes")
}
# A plugin's script that logs a 1 MiB line every given number of ms.
mib_lines_every() { echo "var line = new Array(1048577).join('z'); setInterval(function () { console.log(line); }, $1);"; }
mib_lines=$(mib_lines_every 200)
# A row that missed its cap, in a few lines: the load, what the day log holds, and which
# plugins were stopped for what.
flood_summary() {  # row name
  echo "$1: at load $(cut -d' ' -f1-3 /proc/loadavg) the day log holds $(($(cat "$logs"/*.log | wc -c) >> 20)) MiB;" \
    "plugins stopped: $(grep -ohE "Stopped the plugin [^ ]+" "$logs"/*.log | sort -u | wc -l)"
  grep -ohE "Stopped the plugin [^ ]+ [^(]{0,60}" "$logs"/*.log | sed "s/^/  /" | sort -u | head -n 9 || true
}

# Plugins logging 1 MiB lines: standard error takes no more than the day file's caps allow,
# the lines offered for two seconds after the cap included. Each line holds the main thread
# while it is copied and written to the day file, for hundreds of ms where the disk is busy:
# nine plugins logging one every 200 ms, under a full parallel test run, kept it busy more
# than half the time, and the fair share stopped them before the plugins' cap. Twelve
# plugins, one line every 6 s each: the 60 MiB take 30 s, within the fair share while a line
# holds the main thread up to 250 ms, and four plugins stopped still leave enough for the cap.
# row | plugins | ms between a plugin's lines | the note that tells the cap was met | most bytes standard error may take
while IFS='|' read -r row count every note most <&3; do
  row_data "$row"
  for i in $(seq "$count"); do plugin "$row-$i" index.js "$(mib_lines_every "$every")"; done
  alone_start "$row"
  wait_for_line "$note" 90 || { flood_summary "$row" >&2; fail "$row: the day file's cap was not met"; }
  sleep 2
  alone_quit "$row"
  [ "$stderr_bytes" -le "$most" ] || fail "$row: standard error took $stderr_bytes bytes, more than $most"
  [ "$stderr_bytes" -ge $((1 << 20)) ] || fail "$row: standard error took only $stderr_bytes bytes"
  echo "$row: standard error took $((stderr_bytes >> 10)) KiB"
done 3<<ROWS
stderr-one-plugin|1|200|Lines of plugin app.tavo.test.stderr-one-plugin-1 reached 8 MiB today|$((9 << 20))
stderr-twelve-plugins|12|6000|Plugins' lines reached 60 MiB today|$((64 << 20))
ROWS

# Plugins stopped once the plugins' part of the day is used up (an earlier run of the day
# wrote 56 MiB, a flood adds the rest): the application's lines that say so are kept,
# also for the flooding plugin itself.
# plugin | its script
row_data reserve
today_log="$logs/$(date +%F).log"
perl -e 'print(("e" x 1023 . "\n") x (56 * 1024))' >"$today_log"
stop_when_told="var fs = require('fs'); setInterval(function () { if (fs.existsSync('go')) while (true) {} }, 100);"
reserve_rows=$(cat <<ROWS
late-quiet|$stop_when_told
late-flood|$mib_lines $stop_when_told
ROWS
)
while IFS='|' read -r name script <&3; do plugin "$name" index.js "$script"; done 3<<<"$reserve_rows"
alone_start reserve
wait_for_line "Plugins' lines reached 60 MiB today" 60 || fail "reserve: the plugins' part was not used up"
while IFS='|' read -r name _ <&3; do
  touch "$plugins/$name/go"
  wait_for_line "Stopped the plugin app.tavo.test.$name: a call into its script ran over its time limit (1 s)." 30 ||
    fail "reserve: the line that stopped $name is missing"
done 3<<<"$reserve_rows"
alone_quit reserve
log_bytes=$(wc -c <"$today_log")
[ "$log_bytes" -le $((64 << 20)) ] || fail "reserve: the day log holds $log_bytes bytes"
# --- end of standard error's caps and the application's reserve

# --- native work and the database: each row starts the application anew in a data folder of its own.
start_row() {  # row name
  "$TAVO_BIN" >"$work/$1.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$1: no start"
}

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
stopped_line() { echo "Stopped the plugin app.tavo.test.$1: a call into its script ran over its time limit (1 s)."; }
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
# ticker's ticks stay within 1.5 s of each other (the endless loop holds the main thread for its
# time limit after that).
long_line_row() {
  local row=long-line logging logged ticks gap cut_lines longest
  row_data "$row"
  plugin "$row" index.js "setTimeout(function () {
  var line = 'x'.repeat(70e6);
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
echo "hostile plugins: healthy plugin ticked, $((rss_kib / 1024)) MiB held, quit in $elapsed_ms ms, no child left"

# --- fair share of the main thread and of memory: each row runs the application afresh, in a
# data folder of its own, with its plugins beside the ticker. Rows run in subshells, so the
# script's own folders stay as they were.
source "$(dirname "$0")/http-server.sh"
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
  # Without a window manager the windows sit at the screen's top-left corner: the mini
  # window's settings button, hovered, shows its footer, which opens the Plugins pane.
  local mini prefs=""
  mini=$(shown_window Plugins) || fail "$row: no mini window"
  for _ in $(seq 10); do
    xdotool mousemove 0 0 sleep 0.2 mousemove --window "$mini" 616 20 sleep 0.3
    [ "$(xwininfo -id "$mini" | awk '/^  Height:/ { print $2 }')" -gt 40 ] && break
  done
  xdotool mousemove --window "$mini" 320 77 sleep 0.3 click 1
  wait_for_line "viewDidLoad: Tavo.VxPluginsViewController" 10 || fail "$row: the Plugins pane did not open"
  for window in $(xdotool search --onlyvisible --name '^Plugins$'); do [ "$window" != "$mini" ] && prefs=$window; done
  [ -n "$prefs" ] || fail "$row: no preferences window"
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
  [ "$quit_ms" -le 2000 ] || fail "$row: quitting took $quit_ms ms"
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
