#!/usr/bin/env bash
# A readme in the Plugins pane is readable in light and dark, under Xfce's window manager
# without a compositor (nothing of the pane shows through the web view helper's window):
# started light, started dark (at scales 1 and 2) and switched to dark while the readme
# is shown, its text contrasts with its page at least 4.5:1, and the page is light or dark
# as the pane around it is. Read off the screen; each look is waited for.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Each case on a display of its own, with fresh folders.
if [[ -z ${README_CASE:-} ]]; then
    printf '%-14s %-6s %-8s %-8s %-8s %s\n' case scale page text pane contrast
    for case in light dark dark@2 switched; do
        export XDG_DATA_HOME="$E2E_HOME/$case/data" XDG_CONFIG_HOME="$E2E_HOME/$case/config"
        mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME/app.tavo.Tavo"
        cp "$E2E_HOME/config/app.tavo.Tavo/settings.json" "$XDG_CONFIG_HOME/app.tavo.Tavo/"
        scale=1
        [[ $case == *@* ]] && scale=${case#*@}
        README_CASE=${case%@*} README_SCALE=$scale QT_SCALE_FACTOR=$scale \
            "$here/xvfb-session.sh" 1280x800x24 bash "$0" || exit $?
    done
    exit 0
fi

source "$here/log-lines.sh"
source "$here/windows.sh"
source "$here/work-folder.sh"
source "$here/settings-portal.sh"
source "$here/readme-plugin.sh"
for program in xfwm4 xdotool xwininfo python3; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done
scale=$README_SCALE
fail() {
    echo "FAIL ($README_CASE at a scale of $scale): $*" >&2
    tail -n 30 "$logs"/*.log | cut -c 1-300 >&2 || true
    exit 1
}

start_settings_portal
if [[ $README_CASE == dark ]]; then
    echo 1 >&4
    eventually grep -q '^changed 1$' "$work/portal.out" || fail "the settings portal did not turn dark"
fi
xfwm4 --compositor=off >"$work/xfwm4.out" 2>&1 &
pids+=($!)
wm_started || fail "the window manager did not start: $(cat "$work/xfwm4.out")"

write_readme_plugin <<'MD'
# Readme plugin

Shows how a readme looks in light and dark.

## Usage

Turn the **switch** on, then pick a city from the list.
MD

"$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
pids+=("$tavo_pid")
wait_for_line "All services intialized." 30 || fail "no start"
open_preferences || fail "no preferences window"
open_plugins_pane 0 "$scale" || fail "no Plugins pane"
wait_for_line "Readme page shown: README.md" 60 || fail "the readme was not shown"

# The helper's window the page is drawn in: its largest shown one.
page_window() {
    local pid window best=0 area
    pid=$(web_view_helper | head -1) || return 1
    page=""
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        area=$(xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w * h }')
        ((area > best)) && best=$area && page=$window
    done
    [[ -n $page ]]
}
# Whether the page reads as `scheme` wants: its text contrasts enough, and it and the pane
# are light (luminance above 0.4) or dark (below 0.2) together.
measured=""
readable_in() {  # light|dark
    page_window || return 1
    measured=$(/usr/bin/python3 "$here/page-colours.py" "$page" "$prefs") || return 1
    awk -v m="$measured" -v scheme="$1" 'BEGIN {
        n = split(m, fields, " ")
        for (i = 1; i <= n; i++) { split(fields[i], kv, "="); v[kv[1]] = kv[2] }
        ok = v["contrast"] >= 4.5
        if (scheme == "light") ok = ok && v["page_luminance"] > 0.4 && v["pane_luminance"] > 0.4
        else ok = ok && v["page_luminance"] < 0.2 && v["pane_luminance"] < 0.2
        exit !ok
    }'
}
# Looks until the page reads so, for up to 30 seconds: pictures and repaints come late on a loaded machine.
look() {  # scheme, case name
    for _ in $(seq 60); do
        readable_in "$1" && break
        sleep 0.5
    done
    readable_in "$1" || fail "the readme is not readable in $1: ${measured:-no page window}"
    awk -v m="$measured" -v name="$2" -v scale="$scale" 'BEGIN {
        n = split(m, fields, " ")
        for (i = 1; i <= n; i++) { split(fields[i], kv, "="); v[kv[1]] = kv[2] }
        printf "%-14s %-6s %-8s %-8s %-8s %s\n", name, scale, v["page"], v["text"], v["pane"], v["contrast"]
    }'
}

case $README_CASE in
light) look light "started light" ;;
dark) look dark "started dark" ;;
switched)
    look light "light, then"
    echo 1 >&4
    wait_for_line "self.isDarkMode: true" 10 || fail "the dark preference did not reach the application"
    look dark "switched dark"
    ;;
esac
