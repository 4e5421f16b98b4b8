#!/usr/bin/python3
# Chooses an entry of a status item's menu as a panel does: finds the registered
# item whose Id ends with the given text, asks its menu to get ready, reads the
# menu's layout and sends the entry's "clicked" event. Exits 1 when the item or
# the entry is not found within ten seconds.
# Usage: item-menu.py ID_END LABEL
import sys
import time

import dbus

from watcher_items import registered_items

MENU = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"


def item_menu(bus, id_end):
    for service, item in registered_items(bus):
        if str(item.Get("org.kde.StatusNotifierItem", "Id", dbus_interface=PROPERTIES)).endswith(id_end):
            menu_path = item.Get("org.kde.StatusNotifierItem", "Menu", dbus_interface=PROPERTIES)
            return bus.get_object(service, menu_path)
    return None


def entry_id(layout, label):
    identifier, properties, children = layout
    if str(properties.get("label", "")).replace("_", "") == label:
        return int(identifier)
    for child in children:
        found = entry_id(child, label)
        if found is not None:
            return found
    return None


def main():
    id_end, label = sys.argv[1], sys.argv[2]
    bus = dbus.SessionBus()
    for _ in range(100):
        try:
            menu = item_menu(bus, id_end)
            if menu is not None:
                menu.AboutToShow(0, dbus_interface=MENU)
                _, layout = menu.GetLayout(0, -1, ["label"], dbus_interface=MENU)
                found = entry_id(layout, label)
                if found is not None:
                    menu.Event(found, "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0), dbus_interface=MENU)
                    return 0
        except dbus.exceptions.DBusException:
            pass
        time.sleep(0.1)
    print(f"no entry {label!r} in the menu of an item ending in {id_end!r}", file=sys.stderr)
    return 1


sys.exit(main())
