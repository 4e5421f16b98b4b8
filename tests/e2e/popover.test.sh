#!/usr/bin/env bash
# A click on the status item of a plugin with popover content opens its popover:
# the script hears the popover's "show" event and answers by changing its title.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"

install_plugin popover-open app.tavo.test.popover-open
start_watcher
start_tavo
find_item "Popover Open" Closed
click_item_and_wait_for_label "Shown 3 rows"
echo "popover: opened from the status item"
