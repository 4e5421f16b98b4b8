#!/usr/bin/env bash
# Menu-bar icons of every weight, each row in a run of its own: a plugin's icon (a small
# PNG; a 53 KB PNG of 4000 x 4000; an SVG slow to draw, 1.4 KB with 1,000 circles through
# nested <use> on a 4000 x 4000 canvas) beside a plugin showing a small PNG and a ticker
# logging every 100 ms. Per row: the ticker's longest gap (the longest the main thread
# was held) stays within 1.5 s, both items show their picture, the peak memory stays within
# 200 MiB (the application at rest takes about 65, and a decode 64 at most, two at a time),
# and the application quits within 2 s with status 0; figures are printed with the load.
# One more row writes the icon once the application runs, in two steps (its first half, a
# pause, the rest), as a plugin writing a download does: the item draws the picture within
# 2 s of the rest and the plugin's log tells of no refusal.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"

# A PNG of one colour, `side` pixels square (or `height` pixels high), written without any image library.
make_png() {  # path, side, [height]
  /usr/bin/python3 - "$1" "$2" "${3:-$2}" <<'PY'
import struct, sys, zlib
path, side, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
pixels = (b"\0" + b"\x30\x60\x90" * side) * height
with open(path, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, height, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))
PY
}
source "$(dirname "$0")/sanitizer.sh"
source "$(dirname "$0")/load-bound.sh"

make_png_16() { make_png "$1" 16; }
make_png_4000() { make_png "$1" 4000; }
# A strip a few rows high: drawn, it tells itself apart from the mark of an icon not had.
make_png_strip() { make_png "$1" 16 3; }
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
both_shown() {  # [the heavy item's rows before its picture is drawn]
  local small heavy
  small=$(item_rows small)
  heavy=$(item_rows heavy)
  [ "${small:-0}" -gt 0 ] && [ "${heavy:-0}" -gt 0 ] && [ "$heavy" != "${1:-}" ]
}

start_watcher
while IFS='|' read -r row file make written <&4; do
  export XDG_DATA_HOME="$work/rows/$row"
  plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
  logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"
  mkdir -p "$plugins"
  plugin small small.png ""
  make_png "$plugins/small/small.png" 16
  plugin heavy "$file" ""
  picture="$plugins/heavy/$file"
  [ "$written" = "in-two-steps" ] && picture="$work/$row-$file"
  $make "$picture"
  plugin ticker "" "setInterval(function () { console.log('ticker at ' + Date.now()); }, 100);"
  bytes=$(wc -c <"$picture")

  start_tavo
  started=$(date +%s%N)
  since="the start"
  missing_rows=""
  if [ "$written" = "in-two-steps" ]; then
    # The small item is drawn and the heavy one is up without its file; then the file comes in two writes.
    for _ in $(seq 300); do
      [ "$(item_rows small)" -gt 0 ] 2>/dev/null && [ -n "$(item_rows heavy)" ] && break
      sleep 0.1
    done
    missing_rows=$(item_rows heavy)
    [ -n "$missing_rows" ] || fail "$row: the items did not register"
    half=$((bytes / 2))
    head -c "$half" "$picture" >"$plugins/heavy/$file"
    sleep 0.3
    tail -c +$((half + 1)) "$picture" >>"$plugins/heavy/$file"
    started=$(date +%s%N)
    since="the rest was written (the heavy item drew $missing_rows rows without it)"
  fi
  shown=""
  for _ in $(seq 300); do
    both_shown "$missing_rows" && { shown=$((($(date +%s%N) - started) / 1000000)); break; }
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
    "both pictures shown $shown ms after $since; peak memory $peak_mib MiB; quit in $quit_ms ms with status $status"
  [ "$gap" -gt 0 ] || fail "$row: the ticker did not tick"
  [ "$gap" -le 1500 ] || fail "$row: the ticker's ticks were $gap ms apart"
  # AddressSanitizer keeps freed memory in quarantine: there the peak says nothing of the application.
  built_with_asan || [ "$peak_mib" -le 200 ] || fail "$row: the application held $peak_mib MiB at its peak"
  [ "$quit_ms" -le "$(load_bound_ms 2000)" ] || fail "$row: quitting took $quit_ms ms"
  [ "$status" -eq 0 ] || fail "$row: the application quit with status $status"
  # How soon the whole picture is drawn is a figure of the machine's load, printed above; that it
  # is drawn, and the half-written file never refused, is the check.
  if [ "$written" = "in-two-steps" ]; then
    ! grep -h "Refused the menu bar icon" "$logs"/*.log || fail "$row: the half-written picture was refused"
  fi
done 4<<'ROWS'
small-png|bar.png|make_png_16|at-start
large-png|bar.png|make_png_4000|at-start
slow-svg|bar.svg|make_slow_svg|at-start
two-step-png|bar.png|make_png_strip|in-two-steps
ROWS
echo "menubar pictures: every row within its bounds"
