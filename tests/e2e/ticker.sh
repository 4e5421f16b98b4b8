# Sourced by end-to-end scripts: a plugin that logs the time of each 100 ms tick, so that
# how long the main thread was held shows as the gaps between its ticks. Needs the
# script's `plugin` function (folder name, script file, script text) and `logs`.
ticker_plugin() {
  plugin ticker index.js "setInterval(function () { console.log('ticker at ' + Date.now()); }, 100);"
}
# The ticker's tick times, in order.
tick_times() { grep -ohE "ticker at [0-9]+" "$logs"/*.log | cut -d' ' -f3 | sort -n; }
ticks_since() { tick_times | awk -v from="$1" '$1 >= from' | wc -l; }
# The longest wait between two ticks from the given time on, and when it ended after that time, in ms.
longest_gap_and_end_since() {
  tick_times | awk -v from="$1" '$1 >= from { if (last && $1 - last > most) { most = $1 - last; end = $1 - from } last = $1 } END { print most + 0, end + 0 }'
}
longest_gap_since() { longest_gap_and_end_since "$1" | cut -d' ' -f1; }
# Waits until the ticker has ticked `count` more times than it had, or fails.
ticks_go_on() {  # row name, count
  local wanted
  wanted=$(($(ticks_since 0) + $2))
  more_ticks() { [ "$(ticks_since 0)" -ge "$wanted" ]; }
  eventually more_ticks || fail "$1: the ticker stopped after $(ticks_since 0) ticks"
}
