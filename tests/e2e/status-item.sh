# Sourced by end-to-end scripts that drive a plugin's status item through the
# test watcher: install_plugin, start_watcher, start_tavo, find_item, click_item_and_wait_for_label,
# and the checks eventually, log_has, watcher_lines and more_lines_than.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

# Installs a fixture plugin before the first start: a new plugin whose manifest
# offers the menu bar starts enabled and shown there.
install_plugin() {  # fixture name, plugin identifier
  mkdir -p "$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  cp -r "$here/../fixtures/plugins/$1" "$XDG_DATA_HOME/app.tavo.Tavo/plugins/$2"
}

start_watcher() {
  mkfifo "$work/commands"
  "$watcher_bin" <"$work/commands" >"$work/watcher.out" 2>&1 &
  watcher_pid=$!
  exec 3>"$work/commands"
  wait_for_line '^ready$' >/dev/null || fail "the watcher did not start"
}

start_tavo() {
  "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
  tavo_pid=$!
}

# Finds the plugin's item among the registered ones by its title and waits for
# the script's first label; sets $service.
find_item() {  # item title, first label
  service=""
  for _ in $(seq 200); do
    for candidate in $(grep -E '^registered ' "$work/watcher.out" | cut -d' ' -f2); do
      echo "get $candidate Title" >&3
    done
    sleep 0.1
    if line=$(grep -m1 -E "^property [^ ]+ Title $1\$" "$work/watcher.out"); then
      service=$(echo "$line" | cut -d' ' -f2)
      break
    fi
  done
  [ -n "$service" ] || fail "the plugin's item did not register"
  for _ in $(seq 200); do
    echo "get $service XAyatanaLabel" >&3
    sleep 0.1
    grep -q -E "^property $service XAyatanaLabel $2\$" "$work/watcher.out" && return 0
  done
  fail "the item did not show the plugin's title"
}

click_item_and_wait_for_label() {  # label the script shows after the click
  echo "activate $service 10 10" >&3
  wait_for_line "^label $service $1\$" >/dev/null || fail "the click did not reach the script"
  kill -0 "$tavo_pid" || fail "the application ended"
}

logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
# Polls for up to five seconds until the command succeeds.
eventually() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}
log_has() { grep -qF -- "$1" "$logs"/*.log 2>/dev/null; }
# How many lines of the watcher's output match the pattern.
watcher_lines() { grep -cE "$1" "$work/watcher.out" || true; }
more_lines_than() { [ "$(watcher_lines "$1")" -gt "$2" ]; }
