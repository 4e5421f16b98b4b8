# Sourced by end-to-end scripts (after work-folder.sh and log-lines.sh or panel-common.sh):
# start_settings_portal starts the desktop's settings portal in light; `echo 1 >&4`
# then switches it to dark.
start_settings_portal() {
    mkfifo "$work/portal-in"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/fake-settings-portal.py" 2 <"$work/portal-in" >"$work/portal.out" 2>&1 &
    pids+=($!)
    exec 4>"$work/portal-in"
    eventually grep -q '^ready$' "$work/portal.out" || fail "the settings portal did not start"
}
