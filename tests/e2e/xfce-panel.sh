# Sourced by end-to-end scripts that need a real panel: Xfce's panel along the
# top, 28 pixels high, holding only its status tray (a status-notifier host).
# Skips the script (77) when one of the programs it names is missing; gives it
# a `work` folder and the list `pids`, both cleaned up at exit, and
# `eventually`. start_xfce_panel starts the panel; panel_background sets its colour.

require_programs() {  # program...
    for program in xfce4-panel xfconf-query "$@"; do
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

panel_background() {  # red green blue (0..1)
    xfconf-query -c xfce4-panel -p /panels/panel-1/background-rgba -n \
        -t double -t double -t double -t double -s "$1" -s "$2" -s "$3" -s 1
}

start_xfce_panel() {  # output file
    mkdir -p "$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    cat >"$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    xfce4-panel >"$1" 2>&1 &
    pids+=($!)
    panel_ready
}

# The panel's window shows and its tray collects status items: an application started
# before the tray's watcher is on the bus shows its items as plain tray icons instead.
panel_ready() {
    eventually xdotool search --onlyvisible --class xfce4-panel >/dev/null 2>&1 && eventually tray_watching
}
tray_watching() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q 'boolean true'
}

# Xfce's tray (4.18) can crash, or lose its whole list, when several items leave at once,
# as they do when the application quits: a user's next start meets a panel that saw no
# such exit.
restart_panel() {
    xfce4-panel -r
    sleep 1
    panel_ready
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

menu_asked_after() {  # calls file, count of earlier calls: the newest call's destination once there is a new one
    local _
    for _ in $(seq 30); do
        if [[ $(grep -c 'member=AboutToShow' "$1") -gt $2 ]]; then
            grep 'member=AboutToShow' "$1" | tail -1 | sed 's/.*destination=\([^ ]*\) .*/\1/'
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
    for id in $(xdotool search --onlyvisible --class 'Wrapper-2.0|Xfce4-panel' 2>/dev/null); do
        xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
            END { if (h > 40 && y < 60) { if (x < 10) x = 10; printf "%dx%d+%d+0\n", w + 20, y + h + 10, x - 10 } else exit 1 }' &&
            return 0
    done
    return 1
}
