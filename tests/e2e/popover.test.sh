#!/usr/bin/env bash
# Clicks on the status items of two plugins with popover content: a click opens
# the plugin's popover and reaches its script; a click on a second item closes
# the first popover and opens the second; a click on the item whose popover is
# open only closes it. Each plugin's title counts clicks, openings and closings.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"

install_plugin popover-open app.tavo.test.popover-open
install_plugin popover-open app.tavo.test.popover-second
sed -i -e 's/"Popover Open"/"Popover Second"/' -e 's/test.popover-open"/test.popover-second"/' \
    "$XDG_DATA_HOME/app.tavo.Tavo/plugins/app.tavo.test.popover-second/config.json"
start_watcher
start_tavo
find_item "Popover Second" "c0 o0 x0"
second=$service
find_item "Popover Open" "c0 o0 x0"
first=$service

click_and_wait() {  # item service, label the item shows afterwards
    echo "activate $1 10 10" >&3
    wait_for_line "^label $1 $2\$" >/dev/null || fail "after a click on $1 the label is not '$2'"
}
click_and_wait "$first" "c1 o1 x0"
click_and_wait "$second" "c1 o1 x0"
wait_for_line "^label $first c1 o1 x1\$" >/dev/null || fail "the first popover did not close"
# A click on the open popover's item closes it and is no click for the script.
click_and_wait "$second" "c1 o1 x1"
click_and_wait "$second" "c2 o2 x1"
kill -0 "$tavo_pid" || fail "the application ended"
echo "popover: opened, switched to a second item's popover, closed by its own item"
