# Sourced by the panels' helpers (xfce-panel.sh, lxqt-panel.sh), which first set
# `panel_programs` (the programs the panel needs), `panel_class` (its window's
# class) and `menu_classes` (the classes of the windows it draws menus in). Gives
# the script a `work` folder and the list `pids`, both cleaned up at exit,
# `eventually` and `patiently`, and what it needs to find the application's items
# in the panel, read them and open their menus.

require_programs() {  # program...: skips the script (77) when one is missing
    for program in "${panel_programs[@]}" "$@"; do
        command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
    done
}

source "$(dirname "${BASH_SOURCE[0]}")/work-folder.sh"

eventually() {  # command...: polls for up to ten seconds
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# A panel just (re)started on a loaded machine can take many seconds to lay out its tray.
patiently() { for _ in $(seq 6); do eventually "$@" && return 0; done; return 1; }
source "$(dirname "${BASH_SOURCE[0]}")/within.sh"

# The panel's window shows and its tray's watcher is on the bus.
panel_ready() {
    eventually xdotool search --onlyvisible --class "$panel_class" >/dev/null 2>&1 && eventually tray_watching
}
tray_watching() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q 'boolean true'
}

# The application's items as the panel's watcher lists them: "ID ENTRIES PICTURE" (panel-items.py).
own_item_id=app.tavo.menuBar.app.tavo.preverved.none
panel_items() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/panel-items.py" 2>/dev/null | grep '^app\.tavo\.'; }
# At least `count` items of ours are status items in the panel, the application's own
# among them, and each shows its menu over the menu interface.
items_with_menus() {  # count
    local id entries picture total=0 own=0
    while read -r id entries picture; do
        [[ $entries -gt 0 ]] || return 1
        total=$((total + 1))
        [[ $id == "$own_item_id" ]] && own=1
    done < <(panel_items)
    [[ $total -ge $1 && $own -eq 1 ]]
}
# The file the application's own item names its picture by, when it is a readable PNG.
own_item_picture() { panel_items | awk -v id="$own_item_id" '$1 == id && $3 != "-" { print $3 }'; }
# No classic tray icon of ours: no window of the application of an icon's size is shown.
no_tray_icons() {
    local id
    for id in $(xdotool search --onlyvisible --class tavo 2>/dev/null); do
        xwininfo -id "$id" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { exit !(w < 64 && h < 64) }' &&
            return 1
    done
    return 0
}

# The panel asks an item for its menu over the menu interface; item_menus_watched
# records those calls, open_item_menu right-clicks the panel's pictures until the
# panel asks the given item, and shown_menu_geometry tells where the menu is drawn.
item_menus_watched() {  # output file
    dbus-monitor --session "type='method_call',interface='com.canonical.dbusmenu'" >"$1" 2>&1 &
    pids+=($!)
}

item_bus_owner() {  # end of an item's Id: the unique bus name of the item's connection
    # Waits up to ten seconds: Xfce's tray restarts after it crashes (its 4.18 does when
    # several items leave at once), and its watcher is off the bus meanwhile.
    /usr/bin/python3 - "$1" <<'PY'
import sys
import time

import dbus

bus = dbus.SessionBus()


def owner():
    watcher = bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
    for entry in watcher.Get("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
                             dbus_interface="org.freedesktop.DBus.Properties"):
        service = str(entry).partition("/")[0]
        item = bus.get_object(service, "/StatusNotifierItem")
        identifier = item.Get("org.kde.StatusNotifierItem", "Id", dbus_interface="org.freedesktop.DBus.Properties")
        if str(identifier).endswith(sys.argv[1]):
            return bus.get_name_owner(service)
    return None


for _ in range(100):
    try:
        found = owner()
    except dbus.exceptions.DBusException:
        found = None
    if found:
        print(found)
        break
    time.sleep(0.1)
PY
}

# The calls' destination is the item's unique bus name (GTK's menus) or its item name (Qt's).
menu_asked_after() {  # calls file, count of earlier calls: the newest call's destination's owner once there is a new one
    local _ destination
    for _ in $(seq 30); do
        if [[ $(grep -c 'member=AboutToShow' "$1") -gt $2 ]]; then
            destination=$(grep 'member=AboutToShow' "$1" | tail -1 | sed 's/.*destination=\([^ ]*\) .*/\1/')
            [[ $destination == :* ]] || destination=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus \
                /org/freedesktop/DBus org.freedesktop.DBus.GetNameOwner string:"$destination" | awk -F'"' '/string/ { print $2 }')
            echo "$destination"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

open_item_menu() {  # bus owner, calls file, [x]: prints the x of the picture whose right click opened the owner's menu
    local x count asked
    for x in ${3:-$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/panel-strip.py" items)}; do
        count=$(grep -c 'member=AboutToShow' "$2" || true)
        xdotool mousemove "$x" 14 click 3
        asked=$(menu_asked_after "$2" "$count") || continue
        if [[ $asked == "$1" ]]; then
            echo "$x"
            return 0
        fi
        xdotool key Escape
    done
    return 1
}

shown_menu_geometry() {  # the open menu below the panel, with the panel above it, as WIDTHxHEIGHT+X+Y
    local id
    for id in $(xdotool search --onlyvisible --class "$menu_classes" 2>/dev/null); do
        xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
            END { if (h > 40 && y < 60) { if (x < 10) x = 10; printf "%dx%d+%d+0\n", w + 20, y + h + 10, x - 10 } else exit 1 }' &&
            return 0
    done
    return 1
}
