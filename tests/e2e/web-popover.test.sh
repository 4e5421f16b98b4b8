#!/usr/bin/env bash
# The web engine never enters the application: a click on a plugin's item
# starts the web view helper, whose page shows inside the popover on screen
# (under a compositing window manager where one is installed); a click on the
# page's text field lets typing reach it, and Escape closes the popover; once the
# popover is closed and its page dropped, the helper ends, and it never
# outlives the application, even one killed outright.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"
source "$(dirname "$0")/windows.sh"
# The web engine refuses to start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

wm_pid=""
trap '[ -n "$wm_pid" ] && kill -TERM "$wm_pid" 2>/dev/null; cleanup' EXIT
if command -v xfwm4 >/dev/null; then
  xfwm4 --compositor=on >"$work/xfwm4.out" 2>&1 &
  wm_pid=$!
  # Started after the window manager, the application's windows get the keyboard from it as
  # they show; one that starts late, under load, hands it out in an order of its own.
  wm_started || fail "the window manager did not start: $(head -c 600 "$work/xfwm4.out")"
fi

engine_mapped() { grep -qE 'libQt6WebEngine' "/proc/$tavo_pid/maps"; }
# The application's web view helper (other test programs may run helpers of their own).
helpers() { pgrep -P "$tavo_pid" -f -- "tavo-webview --channel=" || true; }
no_helper() { [ -z "$(helpers)" ]; }
# Gone, or only waiting to be reaped.
ended() { [ ! -e "/proc/$1" ] || grep -q ') Z' "/proc/$1/stat" 2>/dev/null; }
# How many pixels on screen have the colour (as ImageMagick writes it, #RRGGBB).
pixels() {
  import -window root png:- | convert png:- -format %c histogram:info:- |
    awk -v colour=" $1 " 'index($0, colour) { sub(":", "", $1); count += $1 } END { print count + 0 }'
}
# The page's own background colour, and the one it turns when "tavo" is typed into its field.
page_pixels() { pixels '#1E90FF'; }
typed_pixels() { pixels '#FF8C00'; }
# The middle of what the page shows on screen, as "x y".
page_middle() {
  import -window root png:- | convert png:- -fill black +opaque '#1E90FF' -format '%@' info: |
    awk -F'[x+]' '{ print int($3 + $1 / 2), int($4 + $2 / 2) }'
}
page_on_screen() {
  shown=0
  for _ in $(seq 60); do
    shown=$(page_pixels)
    [ "$shown" -gt 20000 ] && return 0
    sleep 0.5
  done
  return 1
}

# Pages of two plugins: one page going leaves the helper to the other.
install_plugin web-popover-open app.tavo.test.web-popover-open
install_plugin web-popover-open app.tavo.test.web-popover-other
sed -i 's/"Web Page"/"Other Page"/; s/web-popover-open"/web-popover-other"/' \
  "$XDG_DATA_HOME/app.tavo.Tavo/plugins/app.tavo.test.web-popover-other/config.json"
start_watcher
start_tavo
find_item "Other Page" ready
other=$service
find_item "Web Page" ready
sleep 1
no_helper || fail "a web view helper runs before any web page was shown"
# The mini window shows at first launch, and takes the keyboard before any popover opens.
mini=$(shown_window Plugins) || fail "the mini window did not show at first launch"
eventually has_keyboard "$mini" || fail "the mini window did not take the keyboard"

# Opens the item's popover, checks its page is on screen, and closes it again.
show_and_close() {  # item service
  echo "activate $1 10 10" >&3
  page_on_screen || fail "the page did not show on screen ($shown pixels of its colour)"
  echo "activate $1 10 10" >&3  # a click on the open popover's item closes it
  sleep 1
}
# The item's menu (the plugin's name, Options, Refresh, ...): Refresh reloads
# the plugin, which drops its cached page.
refresh_plugin() {  # item service
  local reloads
  reloads=$(grep -c "Reloaded." "$logs"/*.log 2>/dev/null || true)
  echo "menu $1 10 10" >&3
  sleep 1
  xdotool key Down Down Down Return
  for _ in $(seq 50); do
    [ "$(grep -c "Reloaded." "$logs"/*.log 2>/dev/null || true)" -gt "$reloads" ] && return 0
    sleep 0.1
  done
  fail "the plugin was not reloaded from its item's menu"
}

echo "activate $service 10 10" >&3
page_on_screen || fail "the page did not show on screen ($shown pixels of its colour)"
[ -z "${TAVO_SCREENSHOT_DIR:-}" ] || import -window root "$TAVO_SCREENSHOT_DIR/web-popover-desktop.png"
helper=$(helpers)
[ -n "$helper" ] || fail "the page showed without the web view helper"
! engine_mapped || fail "the web engine was loaded into the application"

# Typing reaches the page once its field is clicked, even after another window took the
# keyboard from the popover (here the mini window); Escape still closes the popover.
# (Polled: xdotool's --sync goes on also when the focus never came.)
xdotool windowfocus "$mini" 2>/dev/null || true
eventually has_keyboard "$mini" || fail "the mini window did not take the keyboard from the popover"
read -r x y < <(page_middle)
xdotool mousemove "$x" "$y" click 1
sleep 0.5
xdotool type --delay 50 tavo
typed=0
for _ in $(seq 40); do
  typed=$(typed_pixels)
  [ "$typed" -gt 20000 ] && break
  sleep 0.25
done
[ "$typed" -gt 20000 ] || fail "typing did not reach the page's field ($typed pixels of its typed colour)"
xdotool key Escape
for _ in $(seq 20); do [ "$(typed_pixels)" -lt 100 ] && break; sleep 0.25; done
[ "$(typed_pixels)" -lt 100 ] || fail "Escape did not close the popover"
sleep 1
show_and_close "$other"
[ "$(helpers)" = "$helper" ] || fail "the pages kept for reopening are not in the one helper"

refresh_plugin "$service"
sleep 1
[ "$(helpers)" = "$helper" ] || fail "the helper did not stay for the page still kept"
show_and_close "$other"
refresh_plugin "$other"
for _ in $(seq 100); do no_helper && break; sleep 0.1; done
no_helper || fail "the web view helper still runs after the last page was dropped"

# Shown again, from a new helper; the helper ends with an application killed outright.
echo "activate $service 10 10" >&3
page_on_screen || fail "the page did not show again ($shown pixels of its colour)"
helper=$(helpers)
[ -n "$helper" ] || fail "the page showed again without a web view helper"
kill -KILL "$tavo_pid"
wait "$tavo_pid" 2>/dev/null || true
tavo_pid=""
for _ in $(seq 100); do ended "$helper" && break; sleep 0.1; done
ended "$helper" || fail "the web view helper outlived the application"
echo "web popover: typing reached the page; pages of two plugins on screen from one helper ($shown pixels of the page's colour); helper gone with the last page and with the application"
