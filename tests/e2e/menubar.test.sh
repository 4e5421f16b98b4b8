#!/usr/bin/env bash
# The first road end to end: a JavaScript plugin sets its menu-bar item, the
# item shows in the panel with the plugin's title as its label, and a click on
# it reaches the script, which answers by changing the title.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
watcher_bin=$(dirname "$TAVO_BIN")/../tests/sni-test-watcher
work=$(mktemp -d)
tavo_pid=""
watcher_pid=""
cleanup() {
  [ -n "$tavo_pid" ] && kill -TERM "$tavo_pid" 2>/dev/null && wait "$tavo_pid" 2>/dev/null || true
  [ -n "$watcher_pid" ] && kill -TERM "$watcher_pid" 2>/dev/null && wait "$watcher_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- watcher output" >&2; cat "$work/watcher.out" >&2 || true
  echo "--- application output" >&2; tail -n 40 "$work/tavo.out" >&2 || true
  exit 1
}

# Waits up to 20 s for a line of the watcher's output matching the pattern; prints the first.
wait_for_line() {
  for _ in $(seq 200); do
    if line=$(grep -m1 -E "$1" "$work/watcher.out"); then echo "$line"; return 0; fi
    sleep 0.1
  done
  return 1
}

# The plugin is installed before the first start: a new plugin whose manifest
# offers the menu bar starts enabled and shown there.
plugin_id=app.tavo.test.menubar-click
mkdir -p "$XDG_DATA_HOME/app.tavo.Tavo/plugins"
cp -r "$here/../fixtures/plugins/menubar-click" "$XDG_DATA_HOME/app.tavo.Tavo/plugins/$plugin_id"

mkfifo "$work/commands"
"$watcher_bin" <"$work/commands" >"$work/watcher.out" 2>&1 &
watcher_pid=$!
exec 3>"$work/commands"
wait_for_line '^ready$' >/dev/null || fail "the watcher did not start"

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!

# Find the plugin's item among the registered ones by its title, then wait for the script's label.
service=""
for _ in $(seq 200); do
  for candidate in $(grep -E '^registered ' "$work/watcher.out" | cut -d' ' -f2); do
    echo "get $candidate Title" >&3
  done
  sleep 0.1
  if line=$(grep -m1 -E "^property [^ ]+ Title Menu Bar Click$" "$work/watcher.out"); then
    service=$(echo "$line" | cut -d' ' -f2)
    break
  fi
done
[ -n "$service" ] || fail "the plugin's item did not register"

label=""
for _ in $(seq 200); do
  echo "get $service XAyatanaLabel" >&3
  sleep 0.1
  if grep -q -E "^property $service XAyatanaLabel Waiting$" "$work/watcher.out"; then label=Waiting; break; fi
done
[ "$label" = Waiting ] || fail "the item did not show the plugin's title"

echo "activate $service 10 10" >&3
wait_for_line "^label $service Clicked 1$" >/dev/null || fail "the click did not reach the script"
kill -0 "$tavo_pid" || fail "the application ended"
echo "menubar: item shown and click delivered"
