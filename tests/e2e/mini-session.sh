# Sourced by the mini window's end-to-end scripts: a work folder removed at exit
# together with the processes started here, a stand-in settings portal (light
# until "1" is written to descriptor 4), a compositor over a plain desktop when
# screenshots are taken, the application, and a look at its panel.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/log-lines.sh"

work=$(mktemp -d)
tavo_pid=""
portal_pid=""
compositor_pid=""
cleanup() {
    for pid in "$tavo_pid" "$portal_pid" "$compositor_pid"; do
        [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"

start_desktop() {
    if [[ -n "${TAVO_SCREENSHOT_DIR:-}" ]]; then
        xsetroot -solid '#5f7f9f'
        xcompmgr &
        compositor_pid=$!
    fi
    # The desktop prefers light until told otherwise.
    mkfifo "$work/portal-in"
    /usr/bin/python3 "$here/fake-settings-portal.py" 2 <"$work/portal-in" >"$work/portal.out" 2>&1 &
    portal_pid=$!
    exec 4>"$work/portal-in"
    eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"
}

start_tavo() {
    "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
    tavo_pid=$!
    wait_for_line "All services intialized." 15 || fail "no start"
}

panel=""
find_panel() { panel=$(xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null | head -1) && [[ -n "$panel" ]]; }
panel_height() { xwininfo -id "$panel" | awk '/^  Height:/ { print $2 }'; }
taller_than() { [[ $(panel_height) -gt $1 ]]; }

# The settings button sits at the header's right end (616, 20); hovering it with
# nothing typed brings back the favourites tab. A hover right after a list
# change is ignored, so it is repeated until the tab shows.
show_favourites() {
    for _ in $(seq 10); do
        xdotool mousemove 0 0 sleep 0.2 mousemove --window "$panel" 616 20 sleep 0.3
        taller_than 40 && return 0
    done
    return 1
}
