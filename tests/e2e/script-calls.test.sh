#!/usr/bin/env bash
# Calls into a plugin's script made while its entry script still runs wait for
# it: an entry script makes one call per module and keeps running 0, 300 or
# 1500 ms; afterwards every callback arrives exactly once. A click on the
# plugin's item sent while its entry script runs is delivered once it ends.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
source "$(dirname "$0")/http-server.sh"
server_pid=""
stop_server() { [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true; }
trap 'stop_server; cleanup' EXIT
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"

mkdir -p "$work/www"
printf '<?xml version="1.0"?><rss version="2.0"><channel><title>T</title><item><title>I</title></item></channel></rss>\n' \
  >"$work/www/feed.xml"
start_http_server "$work/www" "$work/http.out" || fail "the local HTTP server did not start"

busy_ms=(0 300 1500)
modules=(command battery http cpu feed cache)
for ms in "${busy_ms[@]}"; do
  mkdir -p "$plugins/calls-$ms"
  printf '{"name": "calls-%s", "version": "1.0", "identifier": "app.tavo.test.calls-%s", "script": "index.js"}\n' \
    "$ms" "$ms" >"$plugins/calls-$ms/config.json"
  cat >"$plugins/calls-$ms/index.js" <<JS
var counts = {};
function answered(name) {
  return function () {
    counts[name] = (counts[name] || 0) + 1;
    console.log('calls-$ms: ' + name + ' ' + counts[name]);
  };
}
tavo._runCommand('echo hi', 0, answered('command'));
require('pm').airPodsBatteryInfo(answered('battery'));
require('http').request({ url: 'http://127.0.0.1:$port/refused' }, answered('http'));
require('os').cpuUsage(1, answered('cpu'));
tavo._parseFeed('http://127.0.0.1:$port/feed.xml', null, answered('feed'));
if (require('cache').set('k', $ms)) answered('cache')();
var started = Date.now();
while (Date.now() - started < $ms) {}
console.log('calls-$ms: entry done');
JS
done

install_plugin menubar-click app.tavo.test.menubar-click
# The item is set first, then the entry script keeps running while the click comes.
printf '\nconsole.log("click: busy"); var until = Date.now() + 8000; while (Date.now() < until) {}\nconsole.log("click: entry done");\n' \
  >>"$plugins/app.tavo.test.menubar-click/index.js"

start_watcher
start_tavo
find_item "Menu Bar Click" Waiting
log_has "click: entry done" && fail "the entry script ended before the click could be sent"
echo "activate $service 10 10" >&3
wait_for_line "^label $service Clicked 1\$" >/dev/null || fail "the click sent during the entry script was lost"
log_has "click: entry done" || fail "the click ran before the entry script ended"

for ms in "${busy_ms[@]}"; do
  for module in "${modules[@]}"; do
    answered_once() { log_has "calls-$ms: $module 1"; }
    eventually answered_once || eventually answered_once || fail "no $module answer after $ms ms"
  done
done
# A call waiting twice would have run in the same turn as its first run, before the line above was seen.
for ms in "${busy_ms[@]}"; do
  for module in "${modules[@]}"; do
    log_has "calls-$ms: $module 2" && fail "the $module answer arrived twice after $ms ms"
  done
done
[ "$(grep -c "^label $service Clicked" "$work/watcher.out")" -eq 1 ] || fail "the click was delivered more than once"
kill -0 "$tavo_pid" || fail "the application ended"
echo "script calls: every answer arrived once after 0, 300 and 1500 ms; the click once after the entry script"
