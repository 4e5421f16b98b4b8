#!/usr/bin/env bash
# Runs the application for N minutes with 20 plugins that retitle their panel
# item every second and a clipboard copy every 2 s, and prints the process's
# resident and unique memory every 30 s, then the growth after the first ten
# minutes (the warm-up: caches, the clipboard history and the console store
# fill to their caps there). A test status-notifier watcher on a private bus
# takes the items and reads every change back, so the panel path is the real one.
# Usage: bench/soak.sh [MINUTES] [TAVO_BINARY] [ARGUMENTS...]   (default: 60, build/src/tavo)
#   e.g. bench/soak.sh 60 build/src/tavo --login-launch   (as started at login: no window open)
# SOAK_COPIES=0 leaves the clipboard alone and SOAK_PLUGINS=0 runs no plugin, to tell the two
# loads apart; SOAK_LOAD=ticks gives plugins whose timer only builds the item's data and calls
# no module, to measure the script engines alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${TAVO_SOAK_INNER:-}" ]]; then
    export TAVO_SOAK_INNER=1 QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS
    # A server that resets when its last client leaves closes connections still being set up.
    exec "$here/../tests/e2e/xvfb-session.sh" 1280x800x24 dbus-run-session -- bash "$0" "$@"
fi

minutes=${1:-60}
binary=$(realpath "${2:-build/src/tavo}")
shift $(($# < 2 ? $# : 2))
watcher=$(dirname "$binary")/../tests/sni-test-watcher
home=$(mktemp -d)
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/app.tavo.Tavo" && chmod 700 "$XDG_RUNTIME_DIR"
echo '{"autoInstallPreloadedPluginsAtLaunch": false}' >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
    rm -rf "$home"
}
trap cleanup EXIT

plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
for i in $(seq "${SOAK_PLUGINS:-20}"); do
    folder="$plugins/app.tavo.soak.tick$i"
    mkdir -p "$folder"
    printf '{"name": "Tick %d", "version": "1.0", "identifier": "app.tavo.soak.tick%d", "script": "index.js", "displayOn": ["menubar"]}\n' \
        "$i" "$i" >"$folder/config.json"
    if [[ "${SOAK_LOAD:-menubar}" == ticks ]]; then
        cat >"$folder/index.js" <<'JS'
var n = 0;
var last;
setInterval(function () {
    n += 1;
    last = { title: { text: 'T ' + n, useMonospaceFont: false } };
}, 1000);
JS
    else
        cat >"$folder/index.js" <<'JS'
var menuBar = require('menu-bar');
var n = 0;
setInterval(function () {
    n += 1;
    menuBar.setMenuBar({ title: { text: 'T ' + n, useMonospaceFont: false } }, function () {});
}, 1000);
JS
    fi
done

if [[ -x "$watcher" ]]; then
    mkfifo "$home/commands"
    "$watcher" <"$home/commands" >/dev/null 2>&1 &
    pids+=($!)
    exec 3>"$home/commands"
    echo follow >&3  # read each change back, as a panel does
fi
"$binary" "$@" >/dev/null 2>&1 &
tavo=$!
pids+=("$tavo")

memory_kib() {  # resident and unique (private) KiB of the application
    awk '/^Rss:/ { rss = $2 } /^Private_(Clean|Dirty):/ { uss += $2 } END { print rss, uss }' \
        "/proc/$tavo/smaps_rollup"
}

echo "minute rss_kib uss_kib"
started=$(date +%s)
copies=0
next_sample=$started
baseline=""
while (($(date +%s) - started < minutes * 60)); do
    kill -0 "$tavo" 2>/dev/null || { echo "the application ended" >&2; exit 1; }
    now=$(date +%s)
    if ((now >= next_sample)); then
        read -r rss uss < <(memory_kib)
        minute=$(awk -v s=$((now - started)) 'BEGIN { printf "%.1f", s / 60 }')
        echo "$minute $rss $uss"
        ((now - started >= 600)) && [[ -z "$baseline" ]] && baseline="$rss $uss"
        next_sample=$((next_sample + 30))
    fi
    if [[ "${SOAK_COPIES:-1}" != 0 ]]; then
        copies=$((copies + 1))
        # xclip serves the selection until the next copy takes it over, then ends.
        printf 'soak copy %d %s' "$copies" "$RANDOM$RANDOM" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
    fi
    sleep 2
done
read -r rss uss < <(memory_kib)
echo "copies: $copies"
if [[ -n "$baseline" ]]; then
    read -r rss10 uss10 <<<"$baseline"
    awk -v a="$rss10" -v b="$rss" -v c="$uss10" -v d="$uss" 'BEGIN {
        printf "growth after minute 10: rss %d -> %d KiB (%+.2f %%), unique %d -> %d KiB (%+.2f %%)\n",
            a, b, (b - a) * 100 / a, c, d, (d - c) * 100 / c }'
fi
