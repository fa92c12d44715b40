#!/usr/bin/python3
"""A notification server for tests: owns org.freedesktop.Notifications on the session bus it is given
(DBUS_SESSION_BUS_ADDRESS), answers every call after --delay seconds, and appends one JSON line per call
to --log: {"method", "time", and for Notify "app", "replaces_id", "summary", "body", "id"}. Prints
"ready" on stdout once it owns the name.

usage: notification_server.py --log FILE [--delay SECONDS]
"""
import argparse
import json
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log, delay):
        super().__init__(bus, PATH)
        self.log = log
        self.delay = delay
        self.next_id = 1

    def record(self, method, **fields):
        time.sleep(self.delay)  # a slow server holds the caller this long
        with open(self.log, "a") as f:
            f.write(json.dumps(dict(method=method, time=time.time(), **fields)) + "\n")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces_id, icon, summary, body, actions, hints, timeout):
        given = int(replaces_id) or self.next_id
        if not replaces_id:
            self.next_id += 1
        self.record("Notify", app=str(app), replaces_id=int(replaces_id), summary=str(summary),
                    body=str(body), id=given)
        return dbus.UInt32(given)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        self.record("GetCapabilities")
        return ["body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        self.record("GetServerInformation")
        return ("recording", "quarro-tests", "1", "1.2")

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, id):
        self.record("CloseNotification", id=int(id))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--delay", type=float, default=0.0)
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    server = Server(bus, args.log, args.delay)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, server


if __name__ == "__main__":
    sys.exit(main())
