#!/usr/bin/env bash
# Menu-bar icons of every weight, each row in a run of its own: a plugin's icon (a small
# PNG; a 53 KB PNG of 4000 x 4000; an SVG slow to draw, 1.4 KB with 1,000 circles through
# nested <use> on a 4000 x 4000 canvas) beside a plugin showing a small PNG and a ticker
# logging every 100 ms. Per row: the ticker's longest gap (the longest the main thread
# was held) stays within 1.5 s, both items show their picture, the peak memory stays within
# 200 MiB (the application at rest takes about 65, and a decode 64 at most, two at a time),
# and the application quits within 2 s with status 0; figures are printed with the load.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"

# A PNG of one colour, `side` pixels square, written without any image library.
make_png() {  # path, side
  /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
path, side = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
pixels = (b"\0" + b"\x30\x60\x90" * side) * side
with open(path, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))
PY
}
source "$(dirname "$0")/sanitizer.sh"

make_png_16() { make_png "$1" 16; }
make_png_4000() { make_png "$1" 4000; }
# 1,000 circles: three levels of ten <use> each.
make_slow_svg() {  # path
  {
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000">'
    printf '<defs><circle id="l0" cx="2000" cy="2000" r="1900" fill="#8a4"/>'
    for level in 1 2 3; do
      printf '<g id="l%d">' "$level"
      for _ in $(seq 10); do printf '<use href="#l%d"/>' $((level - 1)); done
      printf '</g>'
    done
    printf '</defs><use href="#l3"/></svg>'
  } >"$1"
}

plugin() {  # identifier's last part, menu-bar icon file (none: no item), script
  local folder="$plugins/$1"
  mkdir -p "$folder"
  local item=""
  [ -z "$2" ] || item=", \"displayOn\": [\"menubar\"], \"menuBarIcon\": \"$2\""
  printf '{"name": "%s", "version": "1.0", "identifier": "app.tavo.test.%s", "script": "index.js"%s}\n' \
    "$1" "$1" "$item" >"$folder/config.json"
  printf '%s\n' "$3" >"$folder/index.js"
}

# The ticker's longest wait between two ticks, in ms.
longest_gap() {
  grep -ohE "ticker at [0-9]+" "$logs"/*.log | cut -d' ' -f3 | sort -n |
    awk '{ if (last) { gap = $1 - last; if (gap > most) most = gap } last = $1 } END { print most + 0 }'
}
# Pixel rows drawn in the 22-pixel picture of the plugin's item; nothing before it registered.
item_rows() {  # identifier's last part
  /usr/bin/python3 "$here/item-pictures.py" | awk -v id="app.tavo.menuBar.app.tavo.test.$1" '$1 == id { print $2 }'
}
both_shown() {
  local small heavy
  small=$(item_rows small)
  heavy=$(item_rows heavy)
  [ "${small:-0}" -gt 0 ] && [ "${heavy:-0}" -gt 0 ]
}

start_watcher
while IFS='|' read -r row file make <&4; do
  export XDG_DATA_HOME="$work/rows/$row"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins"
  plugin small small.png ""
  make_png "$plugins/small/small.png" 16
  plugin heavy "$file" ""
  $make "$plugins/heavy/$file"
  plugin ticker "" "setInterval(function () { console.log('ticker at ' + Date.now()); }, 100);"
  bytes=$(wc -c <"$plugins/heavy/$file")

  start_tavo
  started=$(date +%s%N)
  shown=""
  for _ in $(seq 300); do
    both_shown && { shown=$((($(date +%s%N) - started) / 1000000)); break; }
    kill -0 "$tavo_pid" 2>/dev/null || fail "$row: the application ended"
    sleep 0.1
  done
  [ -n "$shown" ] || fail "$row: the items did not show their pictures (small: $(item_rows small), heavy: $(item_rows heavy))"
  sleep 2  # the ticker goes on beside the items
  peak_mib=$(($(awk '/^VmHWM/ { print $2 }' "/proc/$tavo_pid/status") / 1024))
  started=$(date +%s%N)
  kill -TERM "$tavo_pid"
  status=0
  wait "$tavo_pid" || status=$?
  quit_ms=$((($(date +%s%N) - started) / 1000000))
  tavo_pid=""
  gap=$(longest_gap)
  echo "$row ($bytes bytes): at load $(cut -d' ' -f1-3 /proc/loadavg) the ticker's ticks were at most $gap ms apart;" \
    "both pictures shown $shown ms after the start; peak memory $peak_mib MiB; quit in $quit_ms ms with status $status"
  [ "$gap" -gt 0 ] || fail "$row: the ticker did not tick"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
  # AddressSanitizer keeps freed memory in quarantine: there the peak says nothing of the application.
  built_with_asan || [ "$peak_mib" -le 200 ] || fail "$row: the application held $peak_mib MiB at its peak"
  [ "$quit_ms" -le 2000 ] || fail "$row: quitting took $quit_ms ms"
  [ "$status" -eq 0 ] || fail "$row: the application quit with status $status"
done 4<<'ROWS'
small-png|bar.png|make_png_16
large-png|bar.png|make_png_4000
slow-svg|bar.svg|make_slow_svg
ROWS
echo "menubar pictures: every row within its bounds"
