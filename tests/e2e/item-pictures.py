#!/usr/bin/python3
# Reads the status items registered with the panel's watcher and prints, for each,
# its Id and how many pixel rows of its 22-pixel picture hold something drawn:
# "ID ROWS". A text squeezed into a thin strip has two or three; readable text seven or more.
# With the argument "labels" it prints "ID LABEL" instead; with "halves", "ID UPPER LOWER":
# the rows drawn in the picture's upper and lower half (an icon above a figure draws in both).
import sys

import dbus

from watcher_items import registered_items

bus = dbus.SessionBus()
for _, item in registered_items(bus):
    properties = dbus.Interface(item, "org.freedesktop.DBus.Properties")
    identifier = str(properties.Get("org.kde.StatusNotifierItem", "Id"))
    if sys.argv[1:] == ["labels"]:
        print(identifier, str(properties.Get("org.kde.StatusNotifierItem", "XAyatanaLabel")), flush=True)
        continue
    pixmaps = properties.Get("org.kde.StatusNotifierItem", "IconPixmap")
    rows = []
    for width, height, data in pixmaps:
        if width != 22 or height != 22:
            continue
        data = bytes(data)
        rows = [y for y in range(height) if any(data[(y * width + x) * 4] > 128 for x in range(width))]
    if sys.argv[1:] == ["halves"]:
        print(identifier, sum(y < 11 for y in rows), sum(y >= 11 for y in rows), flush=True)
    else:
        print(identifier, len(rows), flush=True)
