#!/usr/bin/env bash
# Readme pages that move by themselves, each opened from the readme by a click on its link:
# a refresh to a web address, to another page of the plugin's folder, to the page itself,
# and two pages refreshing to each other. None of them opens the browser (a recording
# xdg-open on PATH) and each is loaded once: its refusal is logged, and the page it names
# is never shown. A last row clicks a web link, which the browser does get. Without a
# window manager the preferences window sits at the screen's top-left corner, so the
# readme's link (a picture across the view's width) is clicked at a fixed place.
set -euo pipefail
source "$(dirname "$0")/mini-session.sh"
source "$(dirname "$0")/windows.sh"
# The web engine will not start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

plugin="$plugins/readme-moves"
mkdir -p "$plugin"
cat >"$plugin/config.json" <<'JSON'
{ "name": "Moves", "version": "1.0", "identifier": "app.tavo.test.readme-moves", "script": "index.js" }
JSON
echo "" >"$plugin/index.js"
# The link is a picture as wide as the view, so a click in the tab lands on it.
python3 - "$plugin/link.png" <<'PY'
import struct, sys, zlib
width, height = 1600, 1000
raw = (b"\0" + bytes([40, 120, 160]) * width) * height
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    out.write(chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
PY
refresh() {  # page target
    printf '<meta http-equiv="refresh" content="0%s"><p>%s</p>\n' "${2:+; url=$2}" "$1" >"$plugin/$1"
}
refresh web.html https://example.org/refreshed
refresh folder.html target.html
echo "<p>target</p>" >"$plugin/target.html"
refresh self.html
refresh loop-a.html loop-b.html
refresh loop-b.html loop-a.html

log_count() { cat "$logs"/*.log 2>/dev/null | grep -cF -- "$1" || true; }
shown() { log_count "Readme page shown: $1"; }
refusals() { log_count "Refused web page navigation"; }
more_refusals_than() { [[ $(refusals) -gt $1 ]]; }
opened() { [[ -s $work/opened ]]; }

# Refused navigations are logged at the debug level.
echo '{"autoInstallPreloadedPluginsAtLaunch": false, "logLevel": "debug"}' >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
start_desktop
# Opens the plugin's readme, whose one link goes to `$1`, and clicks that link.
open_readme_and_click() {
    printf '# Moves\n\n[![the link](link.png)](%s)\n' "$1" >"$plugin/README.md"
    start_tavo
    prefs=$(open_plugins_pane) || fail "the Plugins pane did not open"
    readmes=$(shown README.md)
    # The plugin's row is the first: its title selects it and, with no settings, its readme.
    xdotool mousemove --window "$prefs" 80 125 sleep 0.2 click 1
    for _ in $(seq 600); do [[ $(shown README.md) -gt $readmes ]] && break; sleep 0.1; done
    [[ $(shown README.md) -gt $readmes ]] || fail "the readme was not shown"
    xdotool mousemove --window "$prefs" 560 360 sleep 0.2 click 1
}
stop_tavo() {
    kill -TERM "$tavo_pid" && wait "$tavo_pid" || true
    tavo_pid=""
}

# The row's page was refused a move, or it moved: to the browser, to itself or to the page it names.
moved() {
    more_refusals_than "$before" || opened || [[ $(shown "$page") -gt 1 || (-n $named && $(shown "$named") -gt 0) ]]
}

# page | the page it names (never shown)
while IFS='|' read -r page named; do
    before=$(refusals)
    open_readme_and_click "$page"
    for _ in $(seq 300); do [[ $(shown "$page") -ge 1 ]] && break; sleep 0.1; done
    [[ $(shown "$page") -ge 1 ]] || fail "$page: the click did not show the page"
    # The page's move is refused, or it went somewhere: whichever comes first.
    for _ in $(seq 300); do moved && break; sleep 0.1; done
    ! opened || fail "$page: the browser was opened with $(cat "$work/opened")"
    [[ $(shown "$page") == 1 ]] || fail "$page: shown $(shown "$page") times"
    [[ -z $named || $(shown "$named") == 0 ]] || fail "$page: $named was shown"
    [[ $(refusals) == $((before + 1)) ]] || fail "$page: $(($(refusals) - before)) refusals logged, not one"
    echo "$page: shown once, its move refused once, no browser"
    stop_tavo
done <<'ROWS'
web.html|
folder.html|target.html
self.html|
loop-a.html|loop-b.html
ROWS

# A click on a web link still goes to the browser.
open_readme_and_click https://example.org/clicked
for _ in $(seq 300); do opened && break; sleep 0.1; done
[[ $(cat "$work/opened" 2>/dev/null) == https://example.org/clicked ]] ||
    fail "the web link opened: $(cat "$work/opened" 2>/dev/null)"
echo "readme-navigation: pages that move by themselves stay; a clicked web link opens the browser"
