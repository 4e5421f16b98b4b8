#!/usr/bin/env bash
# A plugin uses the crypto, pref, fs, cache, process and http modules in the
# real application and opens a link with the desktop (an `xdg-open` on PATH that
# records its arguments); its cache is still there after the application restarts.
set -euo pipefail
source "$(dirname "$0")/log-lines.sh"
source "$(dirname "$0")/http-server.sh"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
tavo_pid=""
server_pid=""
cleanup() {
  [ -n "$tavo_pid" ] && kill -TERM "$tavo_pid" 2>/dev/null && wait "$tavo_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  tail -n 40 "$work/tavo.out" >&2 || true
  exit 1
}

plugin="$XDG_DATA_HOME/app.tavo.Tavo/plugins/app.tavo.test.modules"
mkdir -p "$(dirname "$plugin")" "$work/www"
cp -r "$here/../fixtures/plugins/modules" "$plugin"
echo "hello from the server" >"$work/www/hello"
start_http_server "$work/www" "$work/http.out" || fail "the local HTTP server did not start"
echo "{\"url\": \"http://127.0.0.1:$port/hello?token=kept-out-of-logs\"}" >"$plugin/server.json"

mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$1" >"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
wait_for_line "modules: runs=1 stored=true" 20 || fail "first run"
wait_for_line "modules: sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" 5 || fail "crypto"
wait_for_line "modules: city=Oslo set=true now=Bergen" 5 || fail "pref"
wait_for_line "modules: file=héllo" 5 || fail "fs"
wait_for_line "modules: version=true cwd=true" 5 || fail "process"
wait_for_line "modules: http=200 hello from the server" 20 || fail "http"
if grep -qF "kept-out-of-logs" "$logs"/*.log; then fail "a query string reached the log"; fi
wait_for_line "modules: opened=true" 5 || fail "the desktop was not asked to open the link"
eventually test -s "$work/opened" || fail "xdg-open did not run"
[ "$(cat "$work/opened" 2>/dev/null)" = "1
https://example.org/a%20b?q=\$(touch%20made)&r='x'" ] || fail "xdg-open got: $(cat "$work/opened" 2>/dev/null)"
[ ! -e "$plugin/made" ] && [ ! -e made ] || fail "the link ran as a command"

cache_file="$XDG_CACHE_HOME/app.tavo.Tavo/app.tavo.test.modules"
[ "$(stat -c %a "$cache_file")" = 600 ] || fail "the cache file is readable by others"
kill -TERM "$tavo_pid"
wait "$tavo_pid" || true

PATH="$work/bin:$PATH" "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
wait_for_line "modules: runs=2 stored=true" 20 || fail "the cache did not outlive the restart"
echo "modules: six modules used, a link opened, cache kept across a restart"
