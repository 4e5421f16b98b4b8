#!/usr/bin/env bash
# Runs one end-to-end script against the real application: a private home and
# XDG folders, a private Xvfb display and a private D-Bus session bus.
# Usage: run-isolated.sh SCRIPT TAVO_BINARY
set -euo pipefail
script=$1
export TAVO_BIN=$2
export E2E_HOME
E2E_HOME=$(mktemp -d)
trap 'rm -rf "$E2E_HOME"' EXIT
export HOME="$E2E_HOME"
export XDG_DATA_HOME="$E2E_HOME/data" XDG_CACHE_HOME="$E2E_HOME/cache" XDG_CONFIG_HOME="$E2E_HOME/config"
export XDG_RUNTIME_DIR="$E2E_HOME/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Scripts see only their own fixture plugins: the shipped ones stay out unless a script asks for them.
mkdir -p "$XDG_CONFIG_HOME/app.tavo.Tavo"
echo '{"autoInstallPreloadedPluginsAtLaunch": false}' >"$XDG_CONFIG_HOME/app.tavo.Tavo/settings.json"
unset DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
"$(dirname "$0")/xvfb-session.sh" 1280x800x24 dbus-run-session -- bash "$script"
