#!/usr/bin/env bash
# Side-by-side figures against the programs users would pick instead: CopyQ
# (clipboard manager) and rofi (launcher); both are bench-only packages listed
# in scripts/packages.txt, installed here when missing, with python3-xlib for
# the clipboard client and the screen reads. Runs bench/peers.py on a private
# Xvfb display and D-Bus session with the tests' status-notifier watcher reading
# every change back as a panel does; the subjects start in turns, each run in a
# fresh home. Prints each figure, its ratio tavo/peer and the load average.
# Usage: bench/peers.sh [BUILD_DIR] [RUNS] [web-popover|ticking|pictures|keystroke|history|builds|plugins-pane]
#   (default: build, 3 interleaved runs; a last argument takes that figure alone)
# TAVO_BASELINE_BUILD=<another build folder> takes the single figures for both
# builds in turns, as "before" and "after"; "builds" takes those that compare two
# builds (start to all items with 20 and 50 ticking plugins, unique pages, CPU, the
# hot key to the launcher's first pixel with 50) and prints after/before ratios:
#   TAVO_BASELINE_BUILD=../baseline-build bench/peers.sh build 3 builds
# "plugins-pane" compares two builds' Plugins pane under a window manager
# (bench/plugins_pane_builds.py: opening it, a readme shown, memory with it open).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${TAVO_BENCH_INNER:-}" ]]; then
    missing=()
    for package in copyq rofi python3-xlib xdotool x11-utils xfwm4; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if ((${#missing[@]} > 0)); then
        sudo=()
        ((EUID == 0)) || sudo=(sudo)
        "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    export TAVO_BENCH_INNER=1 QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS
    # A server that resets when its last client leaves closes connections still being set up.
    exec "$here/../tests/e2e/xvfb-session.sh" 1280x800x24 dbus-run-session -- bash "$0" "$@"
fi
build=$(realpath "${1:-build}")
# The web engine refuses to start as root with its sandbox on.
((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1
script=peers.py
[[ ${3:-} != plugins-pane ]] || script=plugins_pane_builds.py
/usr/bin/python3 "$here/$script" "$build" "${2:-3}" ${3:+"$3"}
