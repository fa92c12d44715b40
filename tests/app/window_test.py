#!/usr/bin/env python3
"""The desktop window on a 1366x768 X screen (run under xvfb-run): it opens whole on the screen at the
largest portrait size that fits, carries the game's icon, comes back at the size and place it had, and
falls back to fitting when the remembered place is off every screen.

usage: xvfb-run -s "-screen 0 1366x768x24" window_test.py <quarro binary>
"""
import json
import os
import re
import signal
import subprocess
import tempfile
import time

from cli_checks import QUARRO, check, finish

ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
SCREEN = (1366, 768)


def window_of(game):
    """The game's top-level window as xwininfo sees it once it is on the screen: (width, height, x, y)."""
    for _ in range(200):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
        m = re.search(r'(0x[0-9a-f]+) "Quarro": \("quarro" "quarro"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', tree)
        if m and game.poll() is None:
            state = subprocess.run(["xwininfo", "-id", m.group(1)], capture_output=True, text=True).stdout
            if "IsViewable" in state:
                return tuple(map(int, m.groups()[1:]))
        time.sleep(0.05)
    return None


def game_windows():
    """The ids of the top-level windows titled "Quarro", the front one first (xwininfo's order)."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    return re.findall(r'^\s+(0x[0-9a-f]+) "Quarro"', tree, re.M)


def open_window(data, frames=90):
    """Starts the game, reads its window while it runs, and waits for it to end."""
    game = subprocess.Popen([QUARRO, "--data-dir", data, "--frames", str(frames)], env=ENV,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(0.3)
    geometry = window_of(game)
    icon = subprocess.run(["xprop", "-name", "Quarro", "_NET_WM_ICON"], capture_output=True, text=True).stdout
    # The icon is set before the window is shown: it is there as soon as the window is.
    _, err = game.communicate(timeout=60)
    check(game.returncode == 0, f"the game exits 0: {err[-400:]}")
    return geometry, icon


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "data")
    geometry, icon = open_window(data)
    check(geometry is not None, "the window is up")
    if geometry:
        w, h, x, y = geometry
        check(x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1], f"whole on the screen: {geometry}")
        check(h == SCREEN[1] and abs(w * 16 - h * 9) <= 16, f"the largest 9:16 size that fits: {geometry}")
    check("Icon (128 x 128)" in icon, f"the window carries the icon: {icon[:80]!r}")
    with open(os.path.join(data, "window.json")) as f:
        check(json.load(f) == dict(zip(("width", "height", "x", "y"), geometry or ())),
              "the window is remembered as it was")

    # The player's size and place come back.
    with open(os.path.join(data, "window.json"), "w") as f:
        json.dump({"x": 100, "y": 50, "width": 360, "height": 640}, f)
    geometry, _ = open_window(data)
    check(geometry == (360, 640, 100, 50), f"opens where the player left it: {geometry}")

    # A place on a screen no longer there: fitted again.
    with open(os.path.join(data, "window.json"), "w") as f:
        json.dump({"x": 1500, "y": 40, "width": 540, "height": 960}, f)
    geometry, _ = open_window(data)
    check(geometry is not None and geometry[1] == SCREEN[1] and geometry[2] >= 0 and geometry[2] + geometry[0] <= SCREEN[0],
          f"fitted when the remembered place is off the screen: {geometry}")

    # A second launch on a running game's folder brings its window to the front and exits 0.
    first = subprocess.Popen([QUARRO, "--data-dir", data, "--frames", "900"], env=ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_id = None
    for _ in range(100):
        first_id = next(iter(game_windows()), None)
        if first_id:
            break
        time.sleep(0.05)
    other = subprocess.Popen([QUARRO, "--data-dir", os.path.join(tmp, "other"), "--frames", "900"], env=ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if len(game_windows()) == 2:
            break
        time.sleep(0.05)
    check(game_windows()[:1] != [first_id], f"another game's window covers the first: {game_windows()}")
    second = subprocess.run([QUARRO, "--data-dir", data], env=ENV, capture_output=True, text=True, timeout=30)
    check(second.returncode == 0 and "its window was brought to the front" in second.stderr,
          f"the second launch exits 0: {second.returncode} {second.stderr!r}")
    time.sleep(0.3)
    check(game_windows()[:1] == [first_id], f"the first game's window is in front: {game_windows()} {first_id}")
    for p in (first, other):
        p.terminate()
        p.wait(timeout=30)

    # Where no window can come forward (the folder held by a game without one), the reason in a box.
    held = os.path.join(tmp, "held")
    os.makedirs(held)
    holder = subprocess.Popen(["flock", os.path.join(held, "quarro.lock"), "sleep", "60"])
    time.sleep(0.2)
    # In a session of its own: SDL draws the box from a child process, ended with it.
    second = subprocess.Popen([QUARRO, "--data-dir", held], env=ENV, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, start_new_session=True)
    box = False
    for _ in range(100):
        if second.poll() is not None:
            break
        if game_windows():
            box = True
            break
        time.sleep(0.05)
    check(box and second.poll() is None, "a message box comes up and waits for the player")
    os.killpg(second.pid, signal.SIGTERM)
    _, err = second.communicate(timeout=30)
    check("another quarro is already running on the data folder" in err, f"and says why on stderr: {err!r}")
    holder.terminate()
    holder.wait()

    # A share from the success screen: the picture in the pictures folder, on the clipboard as image/png
    # (there after the game has gone), and opened.
    p = subprocess.run([QUARRO, "--headless", "--seed", "7", "--autoplay", "--levels", "1", "--data-dir",
                        os.path.join(tmp, "count")], capture_output=True, text=True, timeout=120)
    done = json.loads(p.stdout.strip().splitlines()[-1])["frames"]
    script = os.path.join(tmp, "share.txt")
    with open(script, "w") as f:
        f.write(f"{done + 60} click ShareButton\n")
    bin_dir = os.path.join(tmp, "bin")
    os.makedirs(bin_dir)
    opened = os.path.join(tmp, "opened.txt")
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write(f"#!/bin/sh\necho \"$1\" >> '{opened}'\n")
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    pictures = os.path.join(tmp, "Bilder")
    env = dict(ENV, XDG_PICTURES_DIR=pictures, PATH=bin_dir + os.pathsep + os.environ["PATH"])
    p = subprocess.run([QUARRO, "--seed", "7", "--autoplay", "--levels", "1", "--frames", str(done + 120),
                        "--input", script, "--data-dir", os.path.join(tmp, "share")],
                       env=env, capture_output=True, text=True, timeout=120)
    check(p.returncode == 0, f"the share run exits 0: {p.stderr[-400:]}")
    shots = sorted(os.listdir(os.path.join(pictures, "Quarro"))) if os.path.isdir(os.path.join(pictures, "Quarro")) else []
    check(len(shots) == 1 and re.fullmatch(r"screenshot-\d{4}(-\d\d){5}\.png", shots[0] if shots else ""),
          f"one dated picture in the pictures folder: {shots}")
    if shots:
        with open(os.path.join(pictures, "Quarro", shots[0]), "rb") as f:
            picture = f.read()
        targets = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], capture_output=True,
                                 text=True, timeout=10).stdout.split()
        pasted = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "image/png"], capture_output=True,
                                timeout=10).stdout
        check("image/png" in targets and pasted == picture,
              f"the picture is on the clipboard after the game exits: {targets} {len(pasted)} bytes")
        check(os.path.exists(opened) and open(opened).read().strip().endswith(shots[0]),
              "the picture is opened")

finish("window")
