#!/usr/bin/env bash
# Time from starting tavo to "All services intialized." with no plugins, over N
# runs, each in a fresh home. One Xvfb display and one D-Bus session serve all
# runs, so the X server's own start is not counted.
# Usage: bench/startup.sh [TAVO_BINARY] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${TAVO_BENCH_INNER:-}" ]]; then
    export TAVO_BENCH_INNER=1 QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS
    # A server that resets when its last client leaves closes connections still being set up.
    exec "$here/../tests/e2e/xvfb-session.sh" 1280x800x24 dbus-run-session -- bash "$0" "$@"
fi

binary=$(realpath "${1:-build/src/tavo}")
runs=${2:-15}
# The lines of a log that are whole: the last may still be being written.
whole_lines() { [[ -f "$1" ]] && perl -ne 'print if /\n\z/' "$1"; }
figures=()  # process start to the end of the services chain
chain=()    # logger set-up to the end of the services chain: our own launch steps
for run in $(seq "$runs"); do
    home=$(mktemp -d)
    export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
    export XDG_RUNTIME_DIR="$home/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    started=$(date +%s%N)
    "$binary" >/dev/null 2>&1 &
    pid=$!
    log=""
    for _ in $(seq 200); do
        for file in "$XDG_DATA_HOME"/app.tavo.Tavo/data/logs/*.log; do
            whole_lines "$file" | grep -F "All services intialized." >/dev/null && log=$file && break
        done
        [[ -n "$log" ]] && break
        sleep 0.05
    done
    [[ -n "$log" ]] || { echo "run $run: never initialised" >&2; kill "$pid"; exit 1; }
    # The log line's own time stamp (local time, milliseconds) marks the moment.
    stamp_of() { whole_lines "$log" | grep -F "$1" | head -1 | cut -d' ' -f1,2; }
    finished=$(date -d "$(stamp_of "All services intialized.")" +%s%N)
    logger=$(date -d "$(stamp_of "Logger setuped!")" +%s%N)
    figures+=($(( (finished - started) / 1000000 )))
    chain+=($(( (finished - logger) / 1000000 )))
    kill -TERM "$pid"
    wait "$pid" || true
    rm -rf "$home"
done
report() {  # title, figures...
    local title=$1
    shift
    local sorted=($(printf '%s\n' "$@" | sort -n))
    echo "$title over $runs runs (ms): $*"
    echo "  median: ${sorted[$((runs / 2))]} ms  min: ${sorted[0]} ms  max: ${sorted[$((runs - 1))]} ms"
}
report "process start to \"All services intialized.\"" "${figures[@]}"
report "\"Logger setuped!\" to \"All services intialized.\"" "${chain[@]}"
