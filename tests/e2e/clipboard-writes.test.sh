#!/usr/bin/env bash
# A plugin writing a 1 MB text to the clipboard every 10 ms for 20 s: the clipboard history
# records every copy, so without its bound the plugin filled the disk at about 100 MB/s. The
# data and cache folders must grow by at most 256 MiB, and by some, as the writes within the
# bound are recorded. Prints the figure.
set -euo pipefail
source "$(dirname "$0")/hostile-common.sh"

row_data clipboard-writes
export XDG_CACHE_HOME="$work/rows/clipboard-writes-cache"
mkdir -p "$XDG_CACHE_HOME"
plugin writer index.js "var pb = require('pasteboard');
var base = 'c'.repeat(1000000), n = 0, written = 0, refused = 0, done = false;
setTimeout(function () {
  var started = Date.now();
  setInterval(function () {
    if (done) return;
    try { if (pb.setText(base + n++)) written++; } catch (e) { refused++; }
    if (Date.now() - started >= 20000) {
      done = true;
      console.log('clipboard writes done: ' + written + ' written, ' + refused + ' refused');
    }
  }, 10);
}, 2000);"
folders_bytes() { du -sb "$XDG_DATA_HOME" "$XDG_CACHE_HOME" | awk '{ sum += $1 } END { print sum }'; }
before=$(folders_bytes)
start_row clipboard-writes
# The plugin spends much processor time making and handing over its texts: on a loaded
# machine the bound on scripts' processor time may stop it before its 20 s are over.
finished() { grep -qE "clipboard writes done|Stopped the plugin app.tavo.test.writer" "$logs"/*.log; }
for _ in $(seq 1200); do finished && break; sleep 0.1; done
finished || fail "the plugin neither finished writing nor was stopped"
wait_for_line "Too many clipboard writes" 5 || fail "the plugin's writes were never refused"

grown_mib() { echo $((($(folders_bytes) - before) >> 20)); }
# The history stores a copy on the main thread after the clipboard announced it.
recorded() { [ "$(grown_mib)" -ge 8 ]; }
for _ in $(seq 300); do recorded && break; sleep 0.1; done
recorded || fail "the writes within the bound were not recorded: the folders grew $(grown_mib) MiB"
grep -ohE "clipboard writes done: [0-9]+ written, [0-9]+ refused|Stopped the plugin app.tavo.test.writer: [^(]*" \
  "$logs"/*.log
echo "clipboard-writes: the data and cache folders grew $(grown_mib) MiB in at most 20 s of writes"
[ "$(grown_mib)" -le 256 ] || fail "the folders grew $(grown_mib) MiB"
kill -0 "$tavo_pid" || fail "the application ended"
stop_row
echo "PASS"
