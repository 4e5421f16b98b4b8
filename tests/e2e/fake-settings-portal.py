#!/usr/bin/python3
# The desktop settings portal's colour-scheme preference on the session bus, for
# end-to-end scripts: starts with the value given (1 dark, 2 light), prints
# "ready" once the bus name is owned, then reads new values, one a line, from
# standard input and announces each with SettingChanged.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

GROUP = "org.freedesktop.appearance"
KEY = "color-scheme"
INTERFACE = "org.freedesktop.portal.Settings"


class Settings(dbus.service.Object):
    def __init__(self, bus, scheme):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.scheme = scheme

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def ReadOne(self, group, key):
        if (group, key) != (GROUP, KEY):
            raise dbus.exceptions.DBusException("no such setting", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.scheme)

    @dbus.service.signal(INTERFACE, signature="ssv")
    def SettingChanged(self, group, key, value):
        pass

    def change(self, scheme):
        self.scheme = scheme
        self.SettingChanged(GROUP, KEY, dbus.UInt32(scheme, variant_level=1))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    settings = Settings(bus, int(sys.argv[1]))
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    loop = GLib.MainLoop()

    def read_line(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        settings.change(int(line))
        print("changed", int(line), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, read_line)
    print("ready", flush=True)
    loop.run()
    del name


main()
