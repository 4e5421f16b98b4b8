#!/usr/bin/env bash
# The first road end to end: a JavaScript plugin sets its menu-bar item, the
# item shows in the panel with the plugin's title as its label, and a click on
# it reaches the script, which answers by changing the title.
set -euo pipefail
source "$(dirname "$0")/status-item.sh"

install_plugin menubar-click app.tavo.test.menubar-click
start_watcher
start_tavo
find_item "Menu Bar Click" Waiting
click_item_and_wait_for_label "Clicked 1"
echo "menubar: item shown and click delivered"
