# What the hostile-plugin scripts share (hostile-*.test.sh source it): the skip under
# AddressSanitizer, the log and ticker helpers, a work folder, the mark every hostile child
# carries, and helpers that make plugins and run the application for a row.
# Their bounds are main-thread time and memory figures. Under AddressSanitizer every copy of a
# large text or buffer is a fresh mapping, so one 1 MiB console line holds the main thread
# about half a second and the plugins are stopped for that before the caps it checks are met.
source "$(dirname "$0")/sanitizer.sh"
if built_with_asan; then
  echo "SKIP: its time and memory figures do not hold under AddressSanitizer"
  exit 77
fi
source "$(dirname "$0")/log-lines.sh"
source "$(dirname "$0")/end-program.sh"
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

source "$(dirname "$0")/test-plugin.sh"

# Points the application, the day log and `plugin` at a fresh data folder for the row.
row_data() {  # row name
  export XDG_DATA_HOME="$work/rows/$1"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins" "$logs"
}
stop_row() {
  local pid=$tavo_pid
  tavo_pid=""
  end_program "$pid" || fail "the application did not end within 20 s of TERM"
}
start_row() {  # row name
  "$TAVO_BIN" >"$work/$1.out" 2>&1 &
  tavo_pid=$!
  wait_for_line "All services intialized." 30 || fail "$1: no start"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_rss_mib() { echo $(($(awk '/^VmHWM/ { print $2 }' "/proc/$tavo_pid/status") / 1024)); }
stopped_line() { echo "Stopped the plugin app.tavo.test.$1: a call into its script ran over its time limit (1 s)."; }
