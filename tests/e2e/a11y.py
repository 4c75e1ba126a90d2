#!/usr/bin/python3
# a11y.py COMMAND PID ...: the program PID as a screen reader meets it on
# the accessibility bus of this D-Bus session (AT-SPI), without the mouse or
# the keyboard, so the keyboard's focus stays where it is.
#
#   a11y.py press PID WINDOW BUTTON
#       Finds the window whose accessible name matches the regular
#       expression WINDOW, in it the push button named BUTTON, and calls its
#       action "Press", as a screen reader does; a window behind a modal
#       dialog takes it as well. Prints the window's and button's names.
#   a11y.py windows PID
#       Prints the name of each of the program's windows (frames, dialogs,
#       and windows inside the main window), one a line; the program must
#       answer to list them.
#
# The program must be registered with the bus's registry (waits up to 20 s).
# Exit status 1, with the reason on standard error, when something is not
# found or the program does not answer.
import re
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
WINDOW_ROLES = {"frame", "dialog", "window", "internal frame", "alert", "file chooser"}
TIMEOUT = 20   # seconds for each call to the program


def fail(message):
    print("a11y.py: " + message, file=sys.stderr)
    sys.exit(1)


def a11y_bus():
    launcher = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus")
    return dbus.bus.BusConnection(launcher.GetAddress(dbus_interface="org.a11y.Bus"))


def application(bus, pid):
    """The bus name of the program's application on the registry."""
    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    deadline = time.monotonic() + 20
    while True:
        for name, _path in registry.GetChildren(dbus_interface=ACCESSIBLE):
            try:
                if daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus") == pid:
                    return str(name)
            except dbus.DBusException:
                pass   # an application that has just left
        if time.monotonic() > deadline:
            fail("the program (pid %d) is not registered with the accessibility bus" % pid)
        time.sleep(0.2)


class Node:
    def __init__(self, bus, app, path):
        self.proxy = bus.get_object(app, path, introspect=False)
        self.bus, self.app, self.path = bus, app, path

    def call(self, method, interface=ACCESSIBLE, *args):
        return getattr(self.proxy, method)(*args, dbus_interface=interface, timeout=TIMEOUT)

    def name(self):
        return str(self.call("Get", "org.freedesktop.DBus.Properties", ACCESSIBLE, "Name"))

    def role(self):
        return str(self.call("GetRoleName"))

    def children(self):
        return [Node(self.bus, self.app, str(path)) for _name, path in self.call("GetChildren")]

    def walk(self):
        """This node and every one below it, depth first."""
        pending = [self]
        while pending:
            node = pending.pop()
            yield node
            pending.extend(reversed(node.children()))


def windows(root):
    return [node for node in root.walk() if node.role() in WINDOW_ROLES]


def press(root, window_pattern, button):
    pattern = re.compile(window_pattern)
    found = [w for w in windows(root) if pattern.search(w.name())]
    if not found:
        fail("no window named /%s/; windows: %s" % (window_pattern, [w.name() for w in windows(root)]))
    window = found[0]
    for node in window.walk():
        if node.role() == "push button" and node.name() == button:
            actions = node.call("GetActions", "org.a11y.atspi.Action")
            names = [str(action[0]) for action in actions]
            if "Press" not in names:
                fail("button '%s' has no action Press (it has %s)" % (button, names))
            node.call("DoAction", "org.a11y.atspi.Action", names.index("Press"))
            print("pressed '%s' in '%s'" % (button, window.name()))
            return
    fail("no push button named '%s' in window '%s'" % (button, window.name()))


def main():
    if len(sys.argv) < 3 or (sys.argv[1], len(sys.argv)) not in {("press", 5), ("windows", 3)}:
        fail("usage: a11y.py press PID WINDOW BUTTON | a11y.py windows PID")
    bus = a11y_bus()
    app = application(bus, int(sys.argv[2]))
    root = Node(bus, app, "/org/a11y/atspi/accessible/root")
    try:
        if sys.argv[1] == "press":
            press(root, sys.argv[3], sys.argv[4])
        else:
            for window in windows(root):
                print(window.name())
    except dbus.DBusException as error:
        fail("the program did not answer on the accessibility bus: %s" % error.get_dbus_message())


if __name__ == "__main__":
    main()
