#!/usr/bin/python3
"""Plays the desktop's screenshot portal on the session bus for the tests.

Usage: portal-stand-in.py STATE_DIR
Each Screenshot call is appended to STATE_DIR/calls as a JSON line (the
caller, parent_window, options, the request path it answered and the mode). The answer
follows STATE_DIR/mode: "png" copies STATE_DIR/shot.png to a new file in
STATE_DIR/pictures and answers its uri (0), "cancel" answers 1, "fail" 2,
"vanish" leaves the bus without answering.
Prints "ready" once it owns the portal's name.
"""
import json
import os
import shutil
import sys

from gi.repository import Gio, GLib

STATE = sys.argv[1]
INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
count = 0


def screenshot(connection, sender, parent_window, options):
    global count
    count += 1
    token = options.get("handle_token", "t%d" % count)
    handle = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
    with open(os.path.join(STATE, "mode")) as mode_file:
        mode = mode_file.read().strip()
    with open(os.path.join(STATE, "calls"), "a") as calls:
        calls.write(json.dumps({"sender": sender, "parent_window": parent_window, "options": options,
                                "handle": handle, "mode": mode}) + "\n")
    results = {}
    if mode == "png":
        code = 0
        folder = os.path.join(STATE, "pictures")
        os.makedirs(folder, exist_ok=True)
        picture = os.path.join(folder, "Screenshot %d.png" % count)
        shutil.copyfile(os.path.join(STATE, "shot.png"), picture)
        results["uri"] = GLib.Variant("s", Gio.File.new_for_path(picture).get_uri())
    else:
        code = 1 if mode == "cancel" else 2

    def respond():
        if mode == "vanish":
            os._exit(0)
        connection.emit_signal(sender, handle, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (code, results)))
        return False

    # Like the real service: the handle first, the answer once the user is done.
    GLib.timeout_add(50, respond)
    return handle


def on_call(connection, sender, path, interface, method, parameters, invocation):
    parent_window, options = parameters.unpack()
    handle = screenshot(connection, sender, parent_window, options)
    invocation.return_value(GLib.Variant("(o)", (handle,)))


def on_get(connection, sender, path, interface, name):
    return GLib.Variant("u", int(os.environ.get("PORTAL_VERSION", "2")))


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/org/freedesktop/portal/desktop", node.interfaces[0], on_call, on_get, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    def lost(*_):
        print("lost the portal's name", file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                                   acquired, lost)
    loop.run()


main()
