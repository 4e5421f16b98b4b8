#!/usr/bin/env bash
# The web engine stays out of the running application until a web page is
# shown: while idle none of its libraries is mapped; a click on a plugin's item
# opens its web popover, which loads the web view module late and still shows
# the page on screen, under a compositing window manager where one is installed.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

wm_pid=""
trap '[ -n "$wm_pid" ] && kill -TERM "$wm_pid" 2>/dev/null; cleanup' EXIT
if command -v xfwm4 >/dev/null; then
  xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
  wm_pid=$!
fi

engine_mapped() { grep -qE 'libQt6WebEngine|tavo_webview\.so' "/proc/$tavo_pid/maps"; }
# How many pixels on screen have the page's own background colour.
page_pixels() {
  import -window root png:- | convert png:- -format %c histogram:info:- |
    awk '/ #1E90FF / { sub(":", "", $1); count += $1 } END { print count + 0 }'
}

install_plugin web-popover-open app.tavo.test.web-popover-open
start_watcher
start_tavo
find_item "Web Page" ready
sleep 1
! engine_mapped || fail "the web engine is loaded before any web page was shown"

echo "activate $service 10 10" >&3
shown=0
for _ in $(seq 60); do
  shown=$(page_pixels)
  [ "$shown" -gt 20000 ] && break
  sleep 0.5
done
[ -z "${TAVO_SCREENSHOT_DIR:-}" ] || import -window root "$TAVO_SCREENSHOT_DIR/web-popover-desktop.png"
[ "$shown" -gt 20000 ] || fail "the page did not show on screen ($shown pixels of its colour)"
engine_mapped || fail "the page showed without the web view module"
kill -0 "$tavo_pid" || fail "the application ended"
echo "web popover: engine loaded only when the page was shown; $shown pixels of the page on screen"
