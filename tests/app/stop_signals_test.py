#!/usr/bin/env python3
"""Ending a headless run with SIGTERM or SIGINT, or a windowed one with SIGHUP, ends it as a closed window
does: the summary line, every queued write in the save file, and the exit code 128 + the signal.

usage: stop_signals_test.py <quarro binary>
"""
import json
import os
import signal
import sqlite3
import subprocess
import tempfile
import time

from cli_checks import QUARRO, check, finish

with tempfile.TemporaryDirectory() as tmp:
    for sig in (signal.SIGTERM, signal.SIGINT):
        data = os.path.join(tmp, sig.name)
        p = subprocess.Popen([QUARRO, "--headless", "--autoplay", "--levels", "10000", "--data-dir", data],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # Until the first level is in the file, so that the run has written something to lose.
        deadline = time.time() + 120
        db = os.path.join(data, "save.db")
        while time.time() < deadline:
            time.sleep(0.2)
            try:
                con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=5)
                row = con.execute("SELECT value FROM prefs WHERE key = 'level'").fetchone()
                con.close()
                if row and row[0] >= 1:
                    break
            except sqlite3.Error:
                pass
        p.send_signal(sig)
        out, err = p.communicate(timeout=60)
        check(p.returncode == 128 + sig, f"{sig.name}: exit code {p.returncode}, stderr: {err}")
        check(f"stopped by signal {int(sig)}" in err, f"{sig.name}: stderr says why: {err}")
        lines = out.strip().splitlines()
        summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
        check("level" in summary, f"{sig.name}: the summary line is written: {out}")
        con = sqlite3.connect(db)
        stored = dict(con.execute("SELECT key, value FROM prefs").fetchall())
        con.close()
        check(stored.get("level") == summary.get("level"),
              f"{sig.name}: the file holds the level the run reached: {stored.get('level')} vs {summary}")
        check(stored.get("Coins") == summary.get("coins"),
              f"{sig.name}: the file holds the balance the run reached: {stored.get('Coins')} vs {summary}")

    # A windowed run (on SDL's offscreen driver) that a closing session hangs up.
    data = os.path.join(tmp, "windowed")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen([QUARRO, "--autoplay", "--levels", "10000", "--data-dir", data],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    time.sleep(3)
    p.send_signal(signal.SIGHUP)
    out, err = p.communicate(timeout=60)
    check(p.returncode == 128 + signal.SIGHUP, f"SIGHUP: exit code {p.returncode}, stderr: {err}")
    con = sqlite3.connect(os.path.join(data, "save.db"))
    stored = dict(con.execute("SELECT key, value FROM prefs").fetchall())
    con.close()
    check(stored.get("KEY_CURRENT_DAY") == 0 and "NEXT_REWARD" in stored,
          f"SIGHUP: the writes of the start are in the file: {stored}")

finish("stop signals")
