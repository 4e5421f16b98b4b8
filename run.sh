#!/usr/bin/env bash
# Sets up this machine, builds the application alone (./test.sh builds everything) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" tavo
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display; starting tavo on a private Xvfb display"
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$root/build/src/tavo" "$@"
fi
exec "$root/build/src/tavo" "$@"
