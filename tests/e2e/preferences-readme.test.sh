#!/usr/bin/env bash
# A normal readme in the Plugins pane at 1024x600, under Xfce's window manager and its
# panel along the top: headings, code, a list, links, a 1200x800 screenshot and a
# 4000x4000 PNG of 16 bits a channel. The plugin has no settings, so the pane opens on
# its Readme tab: the page is shown (not refused) by the web view helper, read once,
# and its pictures fit the view's width (the page's style sheet; the unit tests measure
# it, this script saves the window for a look). With TAVO_SCREENSHOT_DIR the window is
# saved there as prefs-readme-1024x600.png, e.g.
#   TAVO_SCREENSHOT_DIR=/tmp/shots tests/e2e/run-isolated.sh tests/e2e/preferences-readme.test.sh build/src/tavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${README_SCREEN:-} ]]; then
    README_SCREEN=1 exec "$here/xvfb-session.sh" 1024x600x24 bash "$0"
fi

source "$here/log-lines.sh"
# The web engine will not start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
source "$here/windows.sh"
source "$here/xfce-panel.sh"
require_programs xfwm4 xprop xwininfo xdotool import python3
fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}

xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
start_xfce_panel "$work/panel.out" || fail "the panel did not start"

# The plugin: its readme and pictures, no settings.
plugin="$XDG_DATA_HOME/app.tavo.Tavo/plugins/readme"
mkdir -p "$plugin"
cat >"$plugin/config.json" <<'JSON'
{ "name": "Readme", "version": "1.0", "identifier": "app.tavo.test.readme", "script": "index.js" }
JSON
echo "" >"$plugin/index.js"
python3 - "$plugin" <<'PY'
import struct, sys, zlib
def png(path, width, height, depth, colour):
    channels = 3
    row = b"\0" + bytes(colour) * width
    raw = row * height
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))
png(sys.argv[1] + "/shot.png", 1200, 800, 8, [40, 120, 160])
png(sys.argv[1] + "/deep.png", 4000, 4000, 16, [0x80, 0, 0x20, 0, 0x20, 0])
PY
cat >"$plugin/README.md" <<'MD'
# Readme plugin

Shows how a readme looks.

## Usage

```
let city = "Oslo";
```

- one item
- another item

See [the site](https://example.org) or [the notes](notes.md).

![screenshot](shot.png)

![deep picture](deep.png)
MD

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pids+=($!)
wait_for_line "All services intialized." 15 || fail "no start"
mini=$(shown_window Plugins) || fail "no launcher"
xdotool windowfocus --sync "$mini"
xdotool key ctrl+comma
general_shown() { prefs=$(xdotool search --onlyvisible --name '^General$' | head -1) && [[ -n $prefs ]]; }
eventually general_shown || fail "no preferences window"
width=$(xwininfo -id "$prefs" | awk '/^  Width:/ { print $2 }')
for _ in 1 2 3; do
    xdotool mousemove --window "$prefs" $((width / 2 + 78 - 195)) 30 sleep 0.2 click 1
    wait_for_line "viewDidLoad: Tavo.VxPluginsViewController" 5 2>/dev/null && break
done
wait_for_line "Readme page shown: README.md" 60 || fail "the readme was not shown"
# Pictures come after the page: give them a moment before the look.
sleep 3
! grep -qE "readme page .* was not shown" "$logs"/*.log ||
    fail "a readme page was not shown: $(grep -hE "readme page .* was not shown" "$logs"/*.log)"
! grep -qF "could not be shown" "$logs"/*.log || fail "the readme was refused"
shown=$(cat "$logs"/*.log | grep -cF "Readme page shown: README.md" || true)
[[ $shown == 1 ]] || fail "the readme was shown $shown times"
read -r left top w h <<<"$(xwininfo -id "$prefs" | awk '/Absolute upper-left X/ { l = $4 } /Absolute upper-left Y/ { t = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print l, t, w, h }')"
shot="${TAVO_SCREENSHOT_DIR:-$work}/prefs-readme-1024x600.png"
mkdir -p "$(dirname "$shot")"
import -window root -crop "${w}x${h}+${left}+${top}" +repage "$shot"
echo "a normal readme at 1024x600: shown once, not refused; the window saved as $shot"
