#!/usr/bin/env bash
# Side-by-side figures against the programs users would pick instead: CopyQ
# (clipboard manager) and rofi (launcher). For benchmarking only, this script
# installs CopyQ and rofi from Debian, with python3-xlib for its clipboard
# client; they are not in scripts/packages.txt and nothing else uses them.
# Runs bench/peers.py on a private Xvfb display and D-Bus session with the
# tests' status-notifier watcher; tavo and CopyQ start in turns, each run in a
# fresh home. Prints each figure, its ratio tavo/peer and the load average.
# Usage: bench/peers.sh [BUILD_DIR] [RUNS] [web-popover]   (default: build, 7 runs;
# web-popover: only tavo's memory around one web popover)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z "${TAVO_BENCH_INNER:-}" ]]; then
    missing=()
    for package in copyq rofi python3-xlib; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if ((${#missing[@]} > 0)); then
        sudo=()
        ((EUID == 0)) || sudo=(sudo)
        "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    export TAVO_BENCH_INNER=1 QT_QPA_PLATFORM=xcb
    unset DBUS_SESSION_BUS_ADDRESS
    exec xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- bash "$0" "$@"
fi
build=$(realpath "${1:-build}")
# The web engine refuses to start as root with its sandbox on.
((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1
/usr/bin/python3 "$here/peers.py" "$build" "${2:-7}" ${3:+"$3"}
[[ "${3:-}" != web-popover ]] || exit 0
# The launcher is not compared: rofi shows its results in the same drawing as the
# typed text, while tavo's mini window waits its cushion before rebuilding the
# rows, so "keystroke to results" seen from outside (the first redraw after the
# key) would time rofi's whole answer against tavo's echo of the key. Its
# in-process figure is bench/mini_search_list.cpp.
echo "keystroke -> results vs rofi: not measured (see the end of bench/peers.sh)"
