#!/usr/bin/env python3
"""The headless command line around the daily rewards and the settings: --clock, the clock and click
lines, the notify and sound lines of --trace, and what a restart keeps.

usage: daily_cli_test.py <quarro binary>
"""
import json
import os
import subprocess
import tempfile

from cli_checks import QUARRO, check, finish

ENV = dict(os.environ, TZ="UTC0", LC_ALL="C")


def run(tmp, data, clock, lines, frames, extra=()):
    script = os.path.join(tmp, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    dump = os.path.join(tmp, "ui.json")
    p = subprocess.run([QUARRO, "--headless", "--data-dir", data, "--clock", clock, "--input", script,
                        "--frames", str(frames), "--trace", "--ui-dump", dump, *extra],
                       capture_output=True, text=True, timeout=300, env=ENV)
    out = p.stdout.strip().splitlines()
    summary = json.loads(out[-1]) if out and out[-1].startswith("{") else {}
    nodes = {}
    if os.path.exists(dump):
        with open(dump) as f:
            nodes = {n["path"]: n for n in json.load(f)}
        os.remove(dump)
    return p, out, summary, nodes


def notify_lines(out):
    return [l for l in out if l.startswith("platform notify ")]


REMINDER = "Vantellor | Come to claim your reward | You have a new reward for claiming"

with tempfile.TemporaryDirectory() as tmp:
    # A fresh install's first claim (a second into the run, at 23:30) pays day 0 and books five reminders at 08:00 on days D+1, +3, +6, +11, +16.
    data = os.path.join(tmp, "a")
    p, out, summary, nodes = run(tmp, data, "2026-06-01 23:29:59", ["30 click DailyButton", "60 click ClaimButton"], 62)
    check(p.returncode == 0, f"the claim run exits 0: {p.stderr}")
    check(summary.get("coins") == 50, f"day 0 pays 50: {summary.get('coins')}")
    expected = [f"platform notify 2026-06-{d:02d} 08:00:00 {REMINDER}" for d in (2, 4, 7, 12, 17)]
    check(notify_lines(out) == expected, f"five reminders: {notify_lines(out)}")
    timer = nodes.get("Canvas/Daily/Timer", {}).get("text")
    check(timer in (" 08:29:59", " 08:30:00"), f"a claim at 23:30 locks for 8 h 30 min: {timer!r}")

    # Moving the clock past the stored time makes the reward claimable in the next frame it is shown.
    p, out, summary, nodes = run(tmp, data, "2026-06-02 07:59:00",
                                 ["30 click DailyButton", "50 clock 2026-06-02 08:00:00"], 51)
    check("Canvas/Daily/ClaimButton" in nodes and "Canvas/Daily/Timer" not in nodes,
          f"claimable after the clock moved: {sorted(k for k in nodes if k.startswith('Canvas/Daily/'))[:4]}")

    # A claim at 00:10 shows 07:50:00 although 31 h 50 min remain.
    data = os.path.join(tmp, "b")
    p, out, summary, nodes = run(tmp, data, "2026-06-01 00:09:59", ["30 click DailyButton", "60 click ClaimButton"], 62)
    timer = nodes.get("Canvas/Daily/Timer", {}).get("text")
    check(timer in (" 07:49:59", " 07:50:00"), f"the timer shows no days: {timer!r}")

    # Focus lost with a reward waiting: one forgot-to-claim reminder 5 s later; more losses book nothing twice.
    data = os.path.join(tmp, "c")
    p, out, summary, nodes = run(tmp, data, "2026-06-01 20:15:00",
                                 ["10 click DailyButton", "20 focus 0", "21 focus 1", "22 focus 0", "23 focus 1"], 30)
    check(notify_lines(out) == ["platform notify 2026-06-01 20:15:05 Vantellor | you forgot to claim your reward | "
                                "Forgot to claim your daily reward, go back to claim it!"],
          f"one forgot-to-claim reminder: {notify_lines(out)}")

    # Sound off, then a restart, keeps it off: closing the screen clicks only while sound is on.
    data = os.path.join(tmp, "d")
    p, out, summary, nodes = run(tmp, data, "2026-06-01 12:00:00",
                                 ["10 click SettingsButton", "40 click CloseButton"], 50)
    check("platform sound click" in out, "closing the settings clicks")
    run(tmp, data, "2026-06-01 12:00:00", ["10 click SettingsButton", "40 click SoundToggle"], 50)
    p, out, summary, nodes = run(tmp, data, "2026-06-01 12:00:00",
                                 ["10 click SettingsButton", "40 click CloseButton"], 50)
    check(not [l for l in out if l.startswith("platform sound")], "no sound after the restart")

    # The privacy button asks for its page.
    p, out, summary, nodes = run(tmp, data, "2026-06-01 12:00:00",
                                 ["10 click SettingsButton", "40 click PrivacyButton"], 50)
    check(any(l.startswith("platform open-url https://") for l in out), "the privacy page is opened")

    # A malformed time names the option or the line, exit 2.
    p = subprocess.run([QUARRO, "--headless", "--clock", "2026-06-01"], capture_output=True, text=True, env=ENV)
    check(p.returncode == 2 and "--clock" in p.stderr, f"a malformed --clock exits 2: {p.returncode} {p.stderr}")
    script = os.path.join(tmp, "bad.txt")
    with open(script, "w") as f:
        f.write("1 up\n5 clock 2026-02-30 08:00:00\n")
    p = subprocess.run([QUARRO, "--headless", "--input", script], capture_output=True, text=True, env=ENV)
    check(p.returncode == 2 and "bad.txt:2:" in p.stderr, f"a malformed clock line exits 2: {p.stderr}")

finish("daily command line")
