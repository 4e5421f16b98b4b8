#!/usr/bin/env bash
# Runaway plugins beside the 100 ms ticker, each row run RUNAWAY_RUNS times (once unless set;
# twice for a table whose figures can be compared), each run in an application of
# its own: plugins that allocate without end, calls that cannot be ended (a promise storm, a
# WebAssembly loop), a plugin whose stuck runs are reloaded 20 times, and 30 or 60 busy
# plugins. The checks are those that hold on any machine: every runaway plugin is stopped,
# the application lives on, the ticker ticks on, the memory stays within its bound. The
# figures the bounds aim at depend on the machine: they are printed, one line per row with
# the load average each run met, beside their targets.
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/figures"

# Starts the application of one run in a data folder of its own with the ticker and the
# plugins the function run_plugins makes, and waits for the ticker.
start_run() {  # run name
  row_data "$1"
  ticker_plugin
  run_plugins
  start_row "$1"
  trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true' EXIT
  wait_for_line "ticker at" 30 || fail "$1: the ticker did not start"
}
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
# How many of the plugins named <kind>-<n> were stopped.
stopped_count() {  # kind
  { grep -ohE "Stopped the plugin app\.tavo\.test\.$1-[0-9]+:" "$logs"/*.log || true; } | sort -u | wc -l
}
all_stopped() { [ "$(stopped_count "$1")" -ge "$2" ]; }  # kind, count
log_count() { { grep -ohF -- "$1" "$logs"/*.log || true; } | wc -l; }
alive() { kill -0 "$tavo_pid" 2>/dev/null || fail "$1: the application ended"; }
# The ticker ticks five more times within 30 s.
ticker_goes_on() {  # run name
  local wanted=$(($(ticks_since 0) + 5))
  more_ticks() { [ "$(ticks_since 0)" -ge "$wanted" ]; }
  within 30 more_ticks || fail "$1: the ticker stopped after $(ticks_since 0) ticks"
}
# Runs a row RUNAWAY_RUNS times and prints its line: the name, each run's load average and
# figures (what the run function wrote to $figures), the target.
row() {  # row name, target, run function, its arguments...
  local name=$1 target=$2 run=$3
  shift 3
  local line
  line=$(printf '%-20s' "$name")
  for n in $(seq "${RUNAWAY_RUNS:-1}"); do
    figures="$work/figures/$name.$n"
    ("$run" "$name-$n" "$@")
    line+=$(printf ' | %-50s' "$(cat "$figures")")
  done
  echo "$line | target $target"
}
record() { echo "load $(load_average): $*" >"$figures"; }

# --- memory: plugins that allocate without end, in their entry scripts or in a timer. The
# peak is read once every plugin was stopped; all plugins may hold 1 GiB together, the rest is
# the application and what stopped plugins had not given back yet.
allocating_entry="var kept = []; while (true) kept.push(new Array(100000).fill(1.5));"
allocating_timer="var kept = []; setInterval(function () { kept.push(new Array(2 << 20).fill(1.5)); }, 25);"
memory_run() {  # run name, kind, how many
  local run=$1 kind=$2 count=$3
  run_plugins() { for i in $(seq "$count"); do plugin "$kind-$i" index.js "${!kind}"; done; }
  start_run "$run"
  within 120 all_stopped "$kind" "$count" || fail "$run: $(stopped_count "$kind") of $count plugins stopped"
  ticker_goes_on "$run"
  local peak
  peak=$(peak_rss_mib)
  alive "$run"
  stop_row
  record "peak $peak MiB"
  [ "$peak" -lt 1792 ] || fail "$run: the application reached $peak MiB"
}
for kind in allocating_entry allocating_timer; do
  row "${kind/_/-}-1" "peak < 768 MiB" memory_run "$kind" 1
  for count in 4 8; do row "${kind/_/-}-$count" "peak < 1280 MiB" memory_run "$kind" "$count"; done
done

# --- calls that cannot be ended: once the plugin is stopped, the thread its call still runs on
# gets a processor only when nothing else wants one. 3 s after the stop, for 2 s, the threads
# of the application at normal scheduling (not SCHED_IDLE, policy 5) take what they take.
storm="setTimeout(function () { (function f() { Promise.resolve().then(f); })(); }, 500);"
# A module whose exported f is "loop br 0 end".
wasm_loop="if (typeof WebAssembly === 'undefined') console.log('no WebAssembly in the engine');
else setTimeout(function () {
  var bytes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 5, 1, 1, 102, 0, 0,
    10, 9, 1, 7, 0, 3, 64, 12, 0, 11, 11]);
  new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports.f();
}, 500);"
# The processor time (clock ticks) of each thread at normal scheduling: "tid ticks". The name
# in parentheses may hold spaces; the fields after it are counted from the state (field 3).
normal_thread_ticks() {
  local stat
  for stat in /proc/"$tavo_pid"/task/*/stat; do
    awk -v tid="$(basename "$(dirname "$stat")")" '{ sub(/^.*\) /, ""); if ($39 != 5) print tid, $12 + $13 }' \
      "$stat" 2>/dev/null || true
  done
}
normal_cores() {  # seconds to sample
  local before after started elapsed
  before=$(normal_thread_ticks)
  started=$(now_ms)
  sleep "$1"
  after=$(normal_thread_ticks)
  elapsed=$(($(now_ms) - started))
  awk -v hz="$(getconf CLK_TCK)" -v ms="$elapsed" 'NR == FNR { was[$1] = $2; next } { used += $2 - was[$1] }
    END { printf "%.2f", used / hz / (ms / 1000) }' <(echo "$before") <(echo "$after")
}
unending_run() {  # run name, kind
  local run=$1 kind=$2 first stopped cores
  run_plugins() { plugin "$kind" index.js "${!kind}"; }
  start_run "$run"
  first=$(tick_times | head -1)
  stopped_or_cannot() { grep -qE "Stopped the plugin app.tavo.test.$kind:|no WebAssembly in the engine" "$logs"/*.log; }
  within 60 stopped_or_cannot || fail "$run: the plugin was not stopped"
  if grep -qF "no WebAssembly in the engine" "$logs"/*.log; then
    stop_row
    record "skipped: the engine has no WebAssembly"
    return
  fi
  stopped=$(now_ms)
  ticker_goes_on "$run"
  local rest_ms=$((stopped + 3000 - $(now_ms)))
  ((rest_ms <= 0)) || sleep "$((rest_ms / 1000)).$(printf '%03d' $((rest_ms % 1000)))"
  cores=$(normal_cores 2)
  ticker_goes_on "$run"
  alive "$run"
  record "$cores cores, longest gap $(longest_gap_since "$first") ms"
  stop_row
}
row promise-storm "< 0.3 cores, gap <= 1500 ms" unending_run storm
row wasm-loop "< 0.3 cores, gap <= 1500 ms" unending_run wasm_loop

# --- reloads: the storm plugin's runs stay stuck; while two of them still run the plugin is
# not run again, and says so once. All plugins are reloaded from the application's menu, as a
# panel chooses the entry (a watcher on the bus gives the application its status items).
# The count it names is 2 or more: a third run may be stopped before the second one counts as stuck.
not_running="Not running the plugin app.tavo.test.storm: "
reload_run() {  # run name
  local run=$1 watcher_pid threads_before rss_before
  /usr/bin/python3 "$here/status-watcher.py" >"$work/$run.watcher" 2>&1 &
  watcher_pid=$!
  within 30 grep -q '^ready$' "$work/$run.watcher" || fail "$run: the status-notifier watcher did not start"
  run_plugins() { plugin storm index.js "$storm"; }
  start_run "$run"
  trap '[ -n "$tavo_pid" ] && kill -KILL "$tavo_pid" 2>/dev/null || true; kill '"$watcher_pid"' 2>/dev/null || true' EXIT
  within 60 grep -qF "Stopped the plugin app.tavo.test.storm:" "$logs"/*.log || fail "$run: the plugin was not stopped"
  threads_before=$(ls "/proc/$tavo_pid/task" | wc -l)
  rss_before=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$tavo_pid/status")
  local i reloads stops
  for i in $(seq 20); do
    reloads=$(log_count "Reloaded.")
    stops=$(log_count "Stopped the plugin app.tavo.test.storm:")
    /usr/bin/python3 "$here/item-menu.py" preverved.none "Reload All Plugins" || fail "$run: no Reload All Plugins"
    reloaded() { [ "$(log_count "Reloaded.")" -gt "$reloads" ]; }
    within 60 reloaded || fail "$run: reload $i did not end"
    # A run of the storm is stopped before the next reload, unless the plugin is no longer run.
    settled() { [ "$(log_count "Stopped the plugin app.tavo.test.storm:")" -gt "$stops" ] || grep -qF "$not_running" "$logs"/*.log; }
    within 30 settled || true
  done
  sleep 5
  alive "$run"
  local threads rss told_times
  threads=$(ls "/proc/$tavo_pid/task" | wc -l)
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$tavo_pid/status")
  told_times=$(log_count "$not_running")
  record "$(printf "%+d threads, %+d MiB resident" $((threads - threads_before)) $((rss - rss_before))), told $told_times time(s)," \
    "$(log_count "Stopped the plugin app.tavo.test.storm:") stops"
  stop_row
  kill "$watcher_pid" 2>/dev/null || true
  [ "$told_times" -le 1 ] || fail "$run: the plugin said $told_times times that it is not run"
}
row reloads-20 "threads <= +8, resident <= +64 MiB, told once" reload_run

# --- busy plugins beside the ticker: each loops from 1 s after its entry script, which logs
# when. The ticker's longest gap is taken from the first of those times on.
busy="console.log('armed at ' + Date.now()); setTimeout(function () { while (true) {} }, 1000);"
busy_run() {  # run name, how many
  local run=$1 count=$2 armed
  run_plugins() { for i in $(seq "$count"); do plugin "busy-$i" index.js "$busy"; done; }
  start_run "$run"
  within 180 all_stopped busy "$count" || fail "$run: $(stopped_count busy) of $count busy plugins stopped"
  ticker_goes_on "$run"
  alive "$run"
  armed=$(grep -ohE "armed at [0-9]+" "$logs"/*.log | cut -d' ' -f3 | sort -n | head -1)
  record "longest gap $(longest_gap_since "$armed") ms"
  stop_row
}
for count in 30 60; do row "busy-$count" "gap <= 1500 ms" busy_run "$count"; done
