#!/usr/bin/env bash
# The Plugins pane opened on a plugin whose manifest is 830 KB, within the manifest's 1 MiB
# bound: a name and a description of 300 KB, an author line and a setting title of 100 KB,
# beside a plugin that logs the time every 100 ms. Opening the pane and selecting the plugin
# holds the main thread at most 1.5 s (the ticker's ticks stay within 1.5 s of each other),
# and the name is kept cut with "…". The longest gap is printed with the load it was measured at.
set -euo pipefail
source "$(dirname "$0")/sanitizer.sh"
# A main-thread time says nothing under AddressSanitizer, where each copy of a long text is a fresh mapping.
built_with_asan && { echo "SKIP: its time figures do not hold under AddressSanitizer"; exit 77; }
source "$(dirname "$0")/mini-session.sh"
source "$(dirname "$0")/windows.sh"
source "$(dirname "$0")/test-plugin.sh"
source "$(dirname "$0")/ticker.sh"
ticker_plugin
# Listed first by its name; its manifest's texts written out whole.
mkdir -p "$plugins/long-manifest"
perl -e 'my ($n, $d, $a, $t) = ("A" x 300000, "d" x 300000, "a" x 100000, "t" x 100000);
  print qq({"name": "$n", "version": "1.0", "identifier": "app.tavo.test.long-manifest", "script": "index.js",
  "description": "$d", "createdBy": "$a",
  "preferences": [{"title": "$t", "type": "text", "key": "k"}]}\n)' >"$plugins/long-manifest/config.json"
echo "" >"$plugins/long-manifest/index.js"
size=$(stat -c %s "$plugins/long-manifest/config.json")
((size > 800000 && size < 1048576)) || fail "the manifest is $size bytes"

# At the debug level the pane logs the plugin it selects.
echo '{"autoInstallPreloadedPluginsAtLaunch": false, "logLevel": "debug"}' >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"

now_ms() { date +%s%3N; }
start_desktop
start_tavo
wait_for_line "ticker at" 15 || fail "the ticker does not tick"

opened=$(now_ms)
prefs=$(open_plugins_pane) || fail "the Plugins pane did not open"
# The plugin's row is the first: its title selects it, showing its header and settings.
xdotool mousemove --window "$prefs" 80 125 sleep 0.2 click 1
wait_for_line "Selected ID: app.tavo.test.long-manifest" 10 || fail "the plugin was not selected"
ticks=$(ticks_since 0)
twenty_more() { [ "$(ticks_since 0)" -ge $((ticks + 20)) ]; }
eventually twenty_more || fail "the ticker stopped after $ticks ticks"
kill -0 "$tavo_pid" || fail "the application ended"
gap=$(longest_gap_since "$opened")
echo "the Plugins pane opened on an 830 KB manifest: at load $(cut -d' ' -f1-3 /proc/loadavg)," \
  "the ticker's ticks were at most $gap ms apart"
[ "$gap" -le 1500 ] || fail "the ticker's ticks were $gap ms apart"

# The name is kept at its bound, ending in "…".
kept=$(sqlite3 "$XDG_DATA_HOME/app.tavo.Tavo/data/db.v2.sqlite" \
  "select length(name) || ' ' || substr(name, -1) from WPlugin where identifier = 'app.tavo.test.long-manifest'")
[ "$kept" = "101 …" ] || fail "the name was kept as: $kept"
echo "preferences-long-manifest: opened within the bound, the name cut with \"…\""
