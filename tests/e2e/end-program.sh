# Sourced by end-to-end scripts: ends a program the script started, within 20 s of its TERM;
# one still running then is killed, its threads' stacks printed (waiting for it without end
# left a run to its test's time limit with no trace).
still_running() {  # pid: alive and not yet a zombie
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [[ -n $state && $state != Z ]]
}
end_program() {  # pid: 1 when it had to be killed
    local pid=$1 tries
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((tries = 0; tries < 200; tries++)); do
        still_running "$pid" || break
        sleep 0.1
    done
    if still_running "$pid"; then
        echo "FAIL: $(cat "/proc/$pid/comm" 2>/dev/null) ($pid) did not end within 20 s of TERM" >&2
        if command -v gdb >/dev/null; then
            timeout 60 gdb -p "$pid" -batch -ex "thread apply all bt" 2>/dev/null | grep -E '^(Thread|#)' | head -n 200 >&2 || true
        fi
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return 1
    fi
    wait "$pid" 2>/dev/null || true
}
