#!/usr/bin/env bash
# A first launch on an empty profile installs the shipped plugins, lists them,
# starts them as the onboarding lists say (CPU and Memory in the menu bar,
# Debug Info disabled), and the next launch has nothing to do.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
store="$XDG_DATA_HOME/app.tavo.Tavo/data/db.v2.sqlite"
shipped="app.tavo.battery app.tavo.clock app.tavo.cpu app.tavo.debug app.tavo.memory app.tavo.network app.tavo.news"

wait_for_log() {  # text, seconds
  for _ in $(seq $(($2 * 10))); do
    grep -qF -- "$1" "$logs"/*.log 2>/dev/null && return 0
    sleep 0.1
  done
  fail "missing log line: $1"
}

# identifier enabled selectedOn-has-menubar, one line per plugin row, by identifier.
rows() {
  /usr/bin/python3 -c 'import sqlite3, sys
store = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for identifier, enabled, selected in store.execute("select identifier, enabled, selectedOn from WPlugin order by identifier"):
    print(identifier, enabled, 1 if selected & 2 else 0)' "$store"
}

rm -f "$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"  # the runner keeps the shipped plugins out
# A folder of the user's own, there before the first launch, starts as the user's plugins do.
install_plugin menubar-text app.tavo.test.menubar-text
start_watcher
start_tavo
wait_for_log "All services intialized." 20
wait_for_log "Brand new install." 1

listed=$(/usr/bin/python3 -c 'import json, sys; print(" ".join(sorted(json.load(open(sys.argv[1]))["installedList"])))' \
  "$plugins/installedList.json")
[ "$listed" = "$shipped app.tavo.test.menubar-text" ] || fail "installedList.json holds: $listed"
for identifier in $shipped; do
  [ -f "$plugins/${identifier#app.tavo.}/config.json" ] || fail "$identifier was not installed"
done
ls -A "$plugins" | grep -q '^\.' && fail "a staging folder was left: $(ls -A "$plugins")"

expected="app.tavo.battery 1 0
app.tavo.clock 1 0
app.tavo.cpu 1 1
app.tavo.debug 0 0
app.tavo.memory 1 1
app.tavo.network 1 0
app.tavo.news 1 0
app.tavo.test.menubar-text 1 1"
actual=$(rows)
[ "$actual" = "$expected" ] || fail "plugin rows are:
$actual"

# The two pre-selected plugins show their load in the panel; no other plugin has an item.
find_item CPU '[0-9]+%'
find_item Memory '[0-9]+%'
grep -qE '^property [^ ]+ Title (Network|Battery|News|World Clock|Debug Info)$' "$work/watcher.out" &&
  fail "an item the lists did not select is in the panel"
grep -qF "exception: " "$logs"/*.log && fail "a plugin threw: $(grep -F 'exception: ' "$logs"/*.log | head -3)"

kill -TERM "$tavo_pid"
wait "$tavo_pid" || true
tavo_pid=""
before=$(cd "$plugins" && find . -type f -exec md5sum {} + | sort)

start_tavo
wait_for_log "Nothing to do." 20
wait_for_log "All services intialized." 20
after=$(cd "$plugins" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the second launch changed the plugins folder"
[ "$(rows)" = "$expected" ] || fail "the second launch changed the plugin rows"
echo "first launch: shipped plugins installed and started as listed; next launch nothing to do"
