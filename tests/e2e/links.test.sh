#!/usr/bin/env bash
# tavo:// links and package files handed to the running application by later
# starts: the debug information, the logs folder (with and without a program to
# open it), an unknown link, a package confirmed and one declined, and hostile
# packages refused.
set -euo pipefail
here=$(dirname "$0")
. "$here/log-lines.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
# The desktop's opener: records what it was given and exits with the status in xdg-status.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
exit \$(cat "$work/xdg-status")
SH
chmod +x "$work/bin/xdg-open"
echo 0 >"$work/xdg-status"
PATH="$work/bin:$PATH" "$TAVO_BIN" >"$work/tavo.out" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
wait_for_line "All services intialized." 15 || fail "no start"
data="$XDG_DATA_HOME/app.tavo.Tavo"
events="$data/data/reporting/events.json"

# Alerts are the visible windows of ours other than the mini window ("Plugins").
alert_windows() {
    local id
    for id in $(xdotool search --onlyvisible --class tavo 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" != Plugins ]] && echo "$id"
    done
    return 0
}
alerts_fewer_than() { [[ $(alert_windows | wc -l) -lt $1 ]]; }
alert_shown() { [[ -n "$(alert_windows)" ]]; }
no_alert() { ! alert_shown; }
# Modal alerts stack and only the top one takes keys: each is tried until one closes.
answer_alert() {  # key
    eventually alert_shown || fail "no alert shown"
    local before window
    before=$(alert_windows | wc -l)
    for window in $(alert_windows | tac); do
        xdotool windowfocus --sync "$window" key "$1" 2>/dev/null || true
        for _ in $(seq 20); do alerts_fewer_than "$before" && return 0; sleep 0.1; done
    done
    fail "no alert took the key $1"
}

# A package built on the spot; extra Python adds hostile entries.
make_package() {  # path identifier [python lines]
    python3 - "$1" "$2" "${3:-}" <<'PY'
import json, sys, zipfile
path, identifier, extra = sys.argv[1:4]
with zipfile.ZipFile(path, "w") as z:
    z.writestr(identifier + "/config.json", json.dumps(
        {"name": "Linked", "version": "1.2", "identifier": identifier, "script": "index.sh"}))
    z.writestr(identifier + "/index.sh", "echo '{}'")
    exec(extra)
PY
}

# Debug information replaces the clipboard; a later start hands the link over as written.
printf 'before' | xclip -selection clipboard
"$TAVO_BIN" tavo://copyDebugInfo
wait_for_line "Handle url: tavo://copyDebugInfo" 10 || fail "the link was not handled"
eventually bash -c 'xclip -o -selection clipboard | grep -q "\"bundleID\": \"app.tavo.Tavo\""' ||
    fail "no debug information on the clipboard: $(xclip -o -selection clipboard)"

"$TAVO_BIN" "tavo://noSuchCommand?token=secret"
wait_for_line "Unknown url." 10 || fail "an unknown link was not refused"
eventually grep -q handleURLFailed "$events" || fail "no handleURLFailed event"
! grep -rqF secret "$logs" || fail "a link's query reached the log"

# A declined package leaves nothing; a confirmed one lands in plugins/<id> with its row.
# The toast of the copied debug information, a window of ours too, fades first.
eventually no_alert || fail "the toast of the copied debug information stayed"

# The logs folder goes to the desktop; with no program to open it, an alert names it.
"$TAVO_BIN" tavo://revealLogsFolder
eventually grep -q URLCmd "$events" || fail "no revealLogsDir event from the link"
eventually grep -qxF "$logs" "$work/opened" || fail "the desktop was not handed the logs folder"
sleep 0.5
no_alert || fail "an alert though the desktop opened the folder"
echo 3 >"$work/xdg-status"
"$TAVO_BIN" tavo://revealLogsFolder
wait_for_line "Show alert: Could not open $logs" 10 || fail "no alert naming the folder the desktop did not open"
answer_alert Return
! grep -F "QIODevice::read" "$work/tavo.out" || fail "a hand-off's output was read"
echo 0 >"$work/xdg-status"
make_package "$work/linked.tavoplugin" com.example.linked
"$TAVO_BIN" "$work/linked.tavoplugin"
answer_alert Escape
sleep 0.5
[[ ! -e "$data/plugins/com.example.linked" ]] || fail "a declined package was installed"

"$TAVO_BIN" "$work/linked.tavoplugin"
answer_alert Return
eventually test -f "$data/plugins/com.example.linked/config.json" || fail "the package was not installed"
wait_for_line "Installed new plugin. All plugins Reloaded." 10 || fail "the plugin was not reloaded"
sqlite3 "$data/data/db.v2.sqlite" .dump | grep -q "com.example.linked" ||
    fail "the plugin has no row"

# Hostile packages: an entry climbing out, and a link. One alert each, nothing lands.
make_package "$work/climb.tavoplugin" com.example.climb 'z.writestr("../../escaped.txt", "x")'
make_package "$work/link.tavoplugin" com.example.link '
info = zipfile.ZipInfo("com.example.link/passwd"); info.external_attr = 0o120777 << 16
z.writestr(info, "/etc/passwd")'
for package in climb link; do
    "$TAVO_BIN" "$work/$package.tavoplugin"
    answer_alert Return   # "Failed to Install Plugin"
    [[ ! -e "$data/plugins/com.example.$package" ]] || fail "the hostile package $package was installed"
done
[[ ! -e "$XDG_DATA_HOME/escaped.txt" && ! -e "$data/escaped.txt" ]] || fail "an entry was written outside"
[[ $(grep -o failedToInstallPlugin "$events" | wc -l) -ge 2 ]] || fail "failedToInstallPlugin not sent for each"
# Reported, each failure has shown everything it shows: one alert, answered above.
if alert_shown; then fail "a failed install showed a second alert"; fi
