#!/usr/bin/python3
# a11y_listener.py ADDRESS COUNT_FILE
#
# Listens on the accessibility bus at ADDRESS as a screen reader does: it
# registers with the bus's registry for every object, window and focus
# event, so that the applications on the bus send them (a toolkit sends only
# the events somebody registered for), and receives them. The number of
# events received so far is written to COUNT_FILE every 100 ms. Runs until
# it is ended by a signal or the bus goes.
import os
import signal
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

KINDS = ("Object", "Window", "Focus")


def main():
    address, count_file = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    bus.set_exit_on_disconnect(True)   # the bus ends with the bench's session
    count = [0]

    def received(*_args, **_kwargs):
        count[0] += 1

    for kind in KINDS:
        bus.add_signal_receiver(received, dbus_interface="org.a11y.atspi.Event." + kind)
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
    for kind in KINDS:
        registry.RegisterEvent(kind.lower() + ":", dbus.Array([], signature="s"), "",
                               dbus_interface="org.a11y.atspi.Registry")

    def write():
        with open(count_file + ".part", "w") as f:
            f.write("%d\n" % count[0])
        os.replace(count_file + ".part", count_file)
        return True

    write()
    GLib.timeout_add(100, write)
    loop = GLib.MainLoop()
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, number, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
