#!/usr/bin/env python3
"""Reminders on a desktop session, against a notification server that records every call, on a private
session bus started here: the reminders that fell due while the game was closed make one notification,
later ones replace it (replaces_id), leaving the daily screen again and again gives one forgot-to-claim
reminder, nothing is erased while no bus answers, and a server that takes 2 s per call does not slow the
frames. The game runs in a window of SDL's offscreen driver, on a clock of its own (--clock: no timer of
the user's service manager is booked).

usage: desktop_notifications_test.py <quarro binary>
"""
import json
import os
import sqlite3
import statistics
import subprocess
import tempfile
import time

from cli_checks import QUARRO, check, finish

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "support", "notification_server.py")
BASE_ENV = dict(os.environ, TZ="UTC0", LC_ALL="C", SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
REWARD = ("Vantellor", "Come to claim your reward", "You have a new reward for claiming")
FORGOT_BODY = "you forgot to claim your reward\nForgot to claim your daily reward, go back to claim it!"


class Bus:
    """A private session bus with the recording server on it."""

    def __init__(self, tmp, delay=0.0):
        self.log = os.path.join(tmp, f"calls-{time.monotonic_ns()}.jsonl")
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={tmp}/bus-{time.monotonic_ns()}"],
            stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.server = subprocess.Popen(["/usr/bin/python3", SERVER, "--log", self.log, "--delay", str(delay)],
                                       stdout=subprocess.PIPE, text=True,
                                       env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address))
        check(self.server.stdout.readline().strip() == "ready", "the recording server starts")

    def calls(self, method="Notify"):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [c for c in map(json.loads, f) if c["method"] == method]

    def close(self):
        for p in (self.server, self.daemon):
            p.terminate()
            p.wait(timeout=10)


def play(data, clock, lines, frames, address):
    script = os.path.join(data, "..", "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(BASE_ENV, DBUS_SESSION_BUS_ADDRESS=address)
    started = time.monotonic()
    p = subprocess.run([QUARRO, "--data-dir", data, "--clock", clock, "--input", script, "--frames", str(frames)],
                       capture_output=True, text=True, timeout=120, env=env)
    check(p.returncode == 0, f"the run exits 0: {p.returncode} {p.stderr[-600:]}")
    return time.monotonic() - started, p


def reminders(data):
    with sqlite3.connect(os.path.join(data, "save.db")) as db:
        return db.execute("select due, title, subtitle, body from notifications order by due").fetchall()


def fresh_with_overdue(tmp, name, days=(2, 4, 7)):
    """A save file with next-reward reminders due at 08:00 on these days of June 2026."""
    data = os.path.join(tmp, name)
    p = subprocess.run([QUARRO, "--headless", "--frames", "1", "--data-dir", data, "--clock", "2026-06-01 00:00:00"],
                       capture_output=True,
                       text=True, timeout=60, env=BASE_ENV)
    check(p.returncode == 0, f"the save file is made: {p.stderr}")
    with sqlite3.connect(os.path.join(data, "save.db")) as db:
        for day in days:
            db.execute("insert into notifications (due, title, subtitle, body) values (?, ?, ?, ?)",
                       (f"2026-06-{day:02d} 08:00:00", *REWARD))
    return data


with tempfile.TemporaryDirectory() as tmp:
    bus = Bus(tmp)
    try:
        # Three reminders fell due while the game was closed: one notification. Later, leaving the daily
        # screen three times within five seconds (coming back in between) gives one forgot-to-claim
        # reminder, in place of the first notification.
        data = fresh_with_overdue(tmp, "overdue")
        play(data, "2026-06-10 20:15:00",
             ["10 click DailyButton", "20 focus 0", "21 focus 1", "80 focus 0", "81 focus 1", "140 focus 0"],
             420, bus.address)
        calls = bus.calls()
        check(len(calls) == 2, f"two notifications in the run: {calls}")
        if len(calls) == 2:
            first, forgot = calls
            check((first["summary"], first["body"], first["replaces_id"]) ==
                  ("Vantellor", "Come to claim your reward\nYou have a new reward for claiming", 0),
                  f"one for the three overdue reminders: {first}")
            check(forgot["body"] == FORGOT_BODY, f"then the forgot-to-claim reminder: {forgot}")
            check(forgot["replaces_id"] == first["id"], f"replacing the first: {forgot}")
            check(first["app"] == "Quarro", f"named after the game: {first['app']}")
        # Closing the window with the reward waiting is leaving too: one more, for after the game has gone.
        left = reminders(data)
        check([r[2] for r in left] == ["you forgot to claim your reward"],
              f"every shown reminder is erased; the one booked on closing waits: {left}")
        play(data, "2026-06-10 20:20:00", [], 30, bus.address)
        play(data, "2026-06-10 20:21:00", [], 30, bus.address)
        check(len(bus.calls()) == 3, f"that one is shown at the next start, and nothing twice: {bus.calls()[2:]}")

        # No session bus: nothing is erased; the next run with a server shows them, once.
        data = fresh_with_overdue(tmp, "nobus")
        play(data, "2026-06-10 09:00:00", [], 60, f"unix:path={tmp}/no-such-bus")
        check(len(reminders(data)) == 3, f"kept while no bus answers: {reminders(data)}")
        before = len(bus.calls())
        play(data, "2026-06-10 09:01:00", [], 60, bus.address)
        check(len(bus.calls()) == before + 1, f"shown as one once a server answers: {bus.calls()[before:]}")
        check(reminders(data) == [], "and then erased")
    finally:
        bus.close()

    # A server that takes 2 s per call: the frames go on at their pace. Runs of 240 frames (4 s at 60 a
    # second) with it and with a quick one, alternately; a call made in the frame would add 2 s a call.
    times = {0.0: [], 2.0: []}
    for _ in range(2):
        for delay in (0.0, 2.0):
            bus = Bus(tmp, delay)
            try:
                data = fresh_with_overdue(tmp, f"slow-{delay}-{time.monotonic_ns()}")
                took, _ = play(data, "2026-06-10 09:00:00", [], 240, bus.address)
                times[delay].append(took)
                check(len(bus.calls()) == 1, f"the {delay} s server got the notification: {bus.calls()}")
            finally:
                bus.close()
    # A game closed while the server still works on its answer takes that answer before it goes: the
    # reminder is erased, not shown again at the next start.
    bus = Bus(tmp, 2.0)
    try:
        data = fresh_with_overdue(tmp, "closing")
        play(data, "2026-06-10 09:00:00", [], 2, bus.address)
        check(len(bus.calls()) == 1 and reminders(data) == [],
              f"the answer after the last frame is kept: {bus.calls()} {reminders(data)}")
    finally:
        bus.close()

    quick, slow = statistics.median(times[0.0]), statistics.median(times[2.0])
    print(f"240 frames: {quick:.2f} s with a quick server, {slow:.2f} s with a 2 s one (medians of {times})")
    check(slow - quick < 1.0, f"a 2 s server slows the run by {slow - quick:.2f} s")

finish("desktop notifications")
