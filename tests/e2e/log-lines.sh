# Sourced by end-to-end scripts: waits for the application's day log to hold a line,
# or for any command to succeed, and fails a script with the log's end.
logs="$XDG_DATA_HOME/app.tavo.Tavo/data/logs"

wait_for_line() {  # text, seconds
    for _ in $(seq $(($2 * 10))); do
        grep -qF -- "$1" "$logs"/*.log 2>/dev/null && return 0
        sleep 0.1
    done
    echo "missing log line: $1" >&2
    return 1
}

# Ends the script with the reason and the day log's last lines, each cut to 300 characters
# (a plugin's lines may be megabytes long).
fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$logs"/*.log | cut -c 1-300 >&2 || true
    exit 1
}

# Polls for up to five seconds until the command succeeds.
eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

source "$(dirname "${BASH_SOURCE[0]}")/within.sh"
