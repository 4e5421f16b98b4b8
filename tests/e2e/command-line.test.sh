#!/usr/bin/env bash
# --help and --version print and end without a display and without reaching a
# running instance, as does the update check's fetching child; a plain second
# start hands over and says so.
set -euo pipefail
here=$(dirname "$0")
. "$here/log-lines.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

usage=$(without_display "$TAVO_BIN" --help) || fail "--help did not exit 0"
grep -qF -- "--version" <<<"$usage" || fail "--help printed no usage"
version=$(without_display "$TAVO_BIN" --version) || fail "--version did not exit 0"
grep -qE '^Tavo [0-9]' <<<"$version" || fail "--version printed: $version"
# The update check's child reads https only, and answers its parent in one line.
answer=$(without_display "$TAVO_BIN" --fetch-appcast http://127.0.0.1:9/appcast.xml) && fail "a plain http feed was read"
[[ "$answer" == "error "* ]] || fail "the fetching child answered: $answer"

"$TAVO_BIN" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
wait_for_line "All services intialized." 60 || fail "no start"

# A start that reaches the running instance shows the mini window ("Plugins").
mini_shown() { xdotool search --onlyvisible --name '^Plugins$' >/dev/null 2>&1; }

# The first start shows the mini window; it is put away so that a reopen can be seen.
for _ in $(seq 50); do mini_shown && break; sleep 0.1; done
# On a slow machine the window shows before it takes keys: Escape again until it goes.
for _ in $(seq 10); do
  xdotool key Escape
  for _ in $(seq 10); do mini_shown || break 2; sleep 0.1; done
done
! mini_shown || fail "the mini window did not hide"

without_display "$TAVO_BIN" --version >/dev/null || fail "--version with a running instance"
sleep 1
! mini_shown || fail "--version reached the running instance"

second_err=$("$TAVO_BIN" 2>&1 >/dev/null) || fail "the second start failed"
grep -qF "already running" <<<"$second_err" || fail "the second start said nothing: $second_err"
for _ in $(seq 50); do mini_shown && break; sleep 0.1; done
mini_shown || fail "the second start did not reach the running instance"
kill -0 "$pid" || fail "the running instance ended"
echo "command line: ok"
