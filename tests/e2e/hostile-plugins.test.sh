#!/usr/bin/env bash
# The application with a set of hostile plugins beside a healthy one: endless
# scripts, an allocation loop, thousands of intervals, output floods, children
# that sleep or ignore SIGTERM or are left in the background, console lines of
# 100,000 characters and of 1 MiB, standard error into a pipe nobody reads, and
# manifests that are a FIFO, /dev/zero or a link out of the folder. The healthy plugin
# keeps ticking, memory and the day log stay bounded, SIGTERM ends the application within
# 5 s and no child outlives it. Then standard error's caps and the application's reserve of
# the day log, each in an application of its own. The hostile plugins' single calls and
# shares are in hostile-calls and hostile-shares, so that the three run side by side.
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"
source "$(dirname "$0")/load-bound.sh"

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
[ "$elapsed_ms" -lt "$(load_bound_ms 5000)" ] || fail "quitting took $elapsed_ms ms"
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
echo "hostile plugins: healthy plugin ticked, $((rss_kib / 1024)) MiB held, quit in $elapsed_ms ms, no child left"
