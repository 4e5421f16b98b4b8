# The status items registered with the panel's watcher, as (service, item object)
# pairs; an entry without an object path names the item's usual one.
import dbus


def registered_items(bus):
    watcher = bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
    entries = watcher.Get("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
                          dbus_interface="org.freedesktop.DBus.Properties")
    for entry in entries:
        service, _, path = str(entry).partition("/")
        yield service, bus.get_object(service, "/" + (path or "StatusNotifierItem"))
