#!/usr/bin/env python3
"""A session played in a real X window (Xvfb) with mouse events from xdotool records itself, and its
replay is the same game: headless, the same checkpoints, trace and summary; in a window, the same
picture. A recording whose assets were edited afterwards (one obstacle moved) stops replaying at the
first checkpoint that the change makes differ, naming the values. A save file's pending reminders are
part of the recording.

usage: record_replay_test.py <quarro binary>
"""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import pictures
from cli_checks import QUARRO, check, finish

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(args, env=None, timeout=300):
    return subprocess.run([QUARRO] + args, capture_output=True, text=True, env=env, timeout=timeout)


def trace_lines(text):
    return [l for l in text.splitlines() if l.startswith("event ") or l.startswith("platform ")]


def recording_lines(path, kind):
    pattern = re.compile(r"^(\d+) " + kind + r"(?: (.*))?$")
    with open(path) as f:
        return [(int(m.group(1)), m.group(2)) for m in map(pattern.match, f.read().splitlines()) if m]


def start_xvfb():
    """An X server on a free display; returns (process, display)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        display += chunk
    os.close(read)
    return xvfb, ":" + display.decode().strip()


def xdotool(*args, env):
    return subprocess.run(["xdotool", *map(str, args)], env=env, capture_output=True, text=True, timeout=30).stdout


def windowed_session(tmp):
    for tool in ("Xvfb", "xdotool", "xwd"):
        if not shutil.which(tool):
            check(False, f"{tool} is missing: run tools/setup.sh")
            return
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    try:
        data = os.path.join(tmp, "windowed")
        live = subprocess.Popen([QUARRO, "--data-dir", data, "--trace"], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        window = xdotool("search", "--sync", "--name", "^Quarro$", env=env).split()[0]
        time.sleep(1.5)
        # A press starts the level; drags of uneven length at uneven moments steer.
        xdotool("mousemove", "--window", window, 270, 700, "mousedown", 1, env=env)
        for i in range(14):
            xdotool("mousemove", "--window", window, 270 + (i % 5) * 13 - 20, 700 - i, env=env)
            time.sleep(0.01 + (i % 4) * 0.03)
        xdotool("mouseup", 1, env=env)
        time.sleep(1.0)
        # Frozen, the window shows the last frame it was given: that picture is the session's end.
        live.send_signal(signal.SIGSTOP)
        time.sleep(0.3)
        shot = os.path.join(tmp, "live.xwd")
        subprocess.run(["xwd", "-id", window, "-silent", "-out", shot], env=env, check=True, timeout=30)
        live.send_signal(signal.SIGTERM)
        live.send_signal(signal.SIGCONT)
        out, err = live.communicate(timeout=60)
        check(live.returncode == 128 + signal.SIGTERM, f"the windowed session: exit {live.returncode}: {err}")

        recordings = sorted(os.listdir(os.path.join(data, "recordings")))
        check(len(recordings) == 1, f"one recording in the data folder: {recordings}")
        if len(recordings) != 1:
            return
        recording = os.path.join(data, "recordings", recordings[0])
        deltas = {d for _, d in recording_lines(recording, "dt")}
        check(len(deltas) >= 3, f"uneven frame times are recorded: {sorted(deltas)[:5]}")
        for kind in ("down", "drag", "up", "check"):
            check(recording_lines(recording, kind), f"the recording has {kind} lines")
        ends = recording_lines(recording, "end")
        check(len(ends) == 1, "the recording ends with an end line")
        if len(ends) != 1:
            return
        frames, recorded_summary = ends[0][0], json.loads(ends[0][1])
        check(recorded_summary["state"] != "ready", f"the mouse started the level: {recorded_summary}")

        # Headless: every checkpoint met (else exit 3), the session's trace and summary.
        headless = run(["--replay", recording, "--headless", "--trace"])
        check(headless.returncode == 0, f"the headless replay: exit {headless.returncode}: {headless.stderr}")
        lines = headless.stdout.strip().splitlines()
        check(lines and json.loads(lines[-1]) == recorded_summary,
              f"the headless replay's summary {lines[-1:]} is the session's {recorded_summary}")
        check(trace_lines(headless.stdout) == trace_lines(out), "the headless replay's trace is the session's")

        # In the window: the picture the session showed last. The frozen session may have finished one
        # more frame after the picture was taken (it was waiting for that frame's time when it stopped).
        wanted = pictures.read_xwd(shot)
        matches = []
        for n in (frames, frames - 1):
            png = os.path.join(tmp, f"replay{n}.png")
            windowed = run(["--replay", recording, "--frames", str(n), "--screenshot", png], env=env)
            check(windowed.returncode == 0, f"the windowed replay of {n} frames: exit {windowed.returncode}: "
                  f"{windowed.stderr}")
            if os.path.exists(png) and pictures.read_png(png) == wanted:
                matches.append(n)
        check(len(matches) == 1, f"the session's last picture is the windowed replay's at frame {frames} or "
              f"{frames - 1}: matched {matches}")
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=30)


def edited_asset(tmp):
    assets = os.path.join(tmp, "assets")
    shutil.copytree(os.path.join(SOURCE, "assets"), assets)
    env = dict(os.environ, QUARRO_ASSETS=assets)
    recording = os.path.join(tmp, "bot.txt")
    made = run(["--headless", "--autoplay", "--levels", "1", "--record", recording, "--data-dir",
                os.path.join(tmp, "bot")], env=env)
    check(made.returncode == 0, f"the recorded bot run: exit {made.returncode}: {made.stderr}")
    same = run(["--replay", recording, "--headless"], env=env)
    check(same.returncode == 0, f"the replay with the same assets: exit {same.returncode}: {same.stderr}")

    # The first level's first group: its last cube moves six units further along the road (to the side
    # it would not do: the hole's magnet pulls it in all the same).
    group = os.path.join(assets, "prefabs", "groups", "first_steps.json")
    with open(group) as f:
        content = json.load(f)
    holder = next(c for c in content["components"] if c["type"] == "ObstaclesHolder")
    check(holder["positions"][-1] == [0.0, 0.45, 6.0], f"the cube to move: {holder['positions'][-1]}")
    holder["positions"][-1] = [0.0, 0.45, 12.0]
    with open(group, "w") as f:
        json.dump(content, f, indent=2)

    refused = run(["--replay", recording, "--headless"], env=env)
    check(refused.returncode == 2 and "recorded with other assets" in refused.stderr,
          f"other assets are refused: exit {refused.returncode}: {refused.stderr}")
    departed = run(["--replay", recording, "--headless", "--replay-anyway"], env=env)
    check(departed.returncode == 3, f"the edited replay departs: exit {departed.returncode}: {departed.stderr}")
    m = re.search(r"departs from the recording after frame (\d+): (.*)", departed.stderr)
    check(m is not None, f"the message names the frame and the values: {departed.stderr}")
    if not m:
        return
    frame, values = int(m.group(1)), m.group(2)
    check(re.fullmatch(r"\w+ expected \S+, found \S+(; \w+ expected \S+, found \S+)*", values) is not None,
          f"each value that differs, expected and found: {values}")
    checkpoints = [f for f, _ in recording_lines(recording, "check")]
    check(frame in checkpoints, f"frame {frame} is a checkpoint's")
    check(departed.stdout == "", f"a replay that departs prints no summary: {departed.stdout}")
    # Up to that checkpoint the edited replay is the recording: the change shows first there.
    before = run(["--replay", recording, "--headless", "--replay-anyway", "--frames", str(frame)], env=env)
    check(before.returncode == 0, f"the checkpoints before frame {frame} agree: exit {before.returncode}: "
          f"{before.stderr}")


def pending_reminders(tmp):
    """A claim two days after another books one reminder already pending, which is not booked (nor
    traced) again: the recording keeps the save file's reminders, so its replay does the same."""
    data = os.path.join(tmp, "daily")
    script = os.path.join(tmp, "claim.txt")
    with open(script, "w") as f:
        f.write("30 click DailyButton\n60 click ClaimButton\n")
    first = run(["--headless", "--data-dir", data, "--clock", "2026-06-01 10:00:00", "--input", script, "--frames", "70"])
    check(first.returncode == 0, f"the first claim: {first.stderr}")
    recording = os.path.join(tmp, "claim-again.txt")
    live = run(["--headless", "--data-dir", data, "--clock", "2026-06-03 10:00:00", "--input", script, "--frames", "70",
                "--trace", "--record", recording])
    with open(recording) as f:
        check("\nreminder 2026-06-04 08:00:00 " in f.read(), "the recording holds the pending reminders")
    booked = [l for l in trace_lines(live.stdout) if l.startswith("platform notify ")]
    check(len(booked) == 4, f"the second claim books four new reminders: {booked}")
    replay = run(["--replay", recording, "--headless", "--trace"])
    check(replay.returncode == 0, f"the claim's replay: exit {replay.returncode}: {replay.stderr}")
    check(trace_lines(replay.stdout) == trace_lines(live.stdout), "the claim's replay has the session's trace")


with tempfile.TemporaryDirectory() as tmp:
    windowed_session(tmp)
    edited_asset(tmp)
    pending_reminders(tmp)
finish("record_replay")
