#!/usr/bin/env bash
# The translations, pasteboard and Dock modules in the real application: a
# plugin run under a German desktop reads its German texts, puts text on the
# clipboard that another program reads, hears another program's copy, and as
# the plugin chosen for the Dock tile sets its title to "7": the mini window's
# icon changes and a launcher listening on the session bus sees the badge 7.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/log-lines.sh"

work=$(mktemp -d)
tavo_pid=""
monitor_pid=""
cleanup() {
    for pid in "$tavo_pid" "$monitor_pid"; do
        [[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    tail -n 30 "$logs"/*.log >&2 || true
    exit 1
}

identifier=app.tavo.test.system
plugins="$XDG_DATA_HOME/app.tavo.Tavo/plugins"
mkdir -p "$plugins" "$XDG_CONFIG_HOME/app.tavo.Tavo"
cp -r "$here/../fixtures/plugins/modules-system" "$plugins/$identifier"
echo "{\"dockPluginID\": \"$identifier\"}" >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"

dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" >"$work/launcher.out" 2>&1 &
monitor_pid=$!

LANGUAGE=de LANG=en_US.UTF-8 "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
tavo_pid=$!
wait_for_line "system: greeting=Guten Tag lang=de" 20 || fail "the German texts"
wait_for_line "system: setText=true" 10 || fail "the clipboard write"
[[ $(xclip -selection clipboard -o) == "from the plugin" ]] || fail "another program reads the plugin's text"

panel=""
find_panel() { panel=$(xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null | head -1) && [[ -n "$panel" ]]; }
eventually find_panel || fail "the mini window is not shown"
icon_before=$(xprop -id "$panel" _NET_WM_ICON | md5sum)

printf 'copied elsewhere' | xclip -selection clipboard
wait_for_line "system: outside copy, error=null" 10 || fail "the plugin did not hear another program's copy"
wait_for_line "system: dock=null" 10 || fail "the Dock update"
icon_changed() { [[ $(xprop -id "$panel" _NET_WM_ICON | md5sum) != "$icon_before" ]]; }
eventually icon_changed || fail "the mini window's icon did not change"
eventually grep -q "int64 7" "$work/launcher.out" || fail "no launcher badge 7: $(cat "$work/launcher.out")"
echo "modules-system: translations, clipboard and Dock tile used"
