#!/usr/bin/python3
# Prints the status items registered with the panel's watcher, one a line:
# "ID ENTRIES PICTURE": the item's Id, how many entries its menu shows over the
# menu interface (0 without one) and the file its picture is named by (IconName:
# a path, or a name in the IconThemePath folder) when that file is a readable PNG
# in the IconThemePath folder, else "-".
import os
import sys

import dbus

from watcher_items import registered_items

bus = dbus.SessionBus()
for service, item in registered_items(bus):
    try:
        values = item.GetAll("org.kde.StatusNotifierItem", dbus_interface="org.freedesktop.DBus.Properties")
        entries = 0
        menu_path = str(values.get("Menu", "/"))
        if menu_path not in ("/", "/NO_DBUSMENU"):
            menu = bus.get_object(service, menu_path)
            _, layout = menu.GetLayout(0, 1, dbus.Array([], signature="s"), dbus_interface="com.canonical.dbusmenu")
            entries = len(layout[2])
        folder, name = str(values.get("IconThemePath", "")), str(values.get("IconName", ""))
        picture = name if os.path.isabs(name) else os.path.join(folder, name + ".png")
        try:
            with open(picture, "rb") as file:
                readable = file.read(8) == b"\x89PNG\r\n\x1a\n"
        except OSError:
            readable = False
        readable = readable and bool(folder) and os.path.dirname(picture) == os.path.normpath(folder)
        print(values["Id"], entries, picture if readable else "-", flush=True)
    except dbus.exceptions.DBusException as error:  # an item leaving while it is read
        print("unreadable", service, error.get_dbus_name(), file=sys.stderr)
