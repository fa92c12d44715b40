#!/usr/bin/env python3
"""The headless command line around the screens: --input with --autoplay, --levels with --frames, the
click line, --ui-dump, the platform lines of --trace and the summary's screens.

usage: screens_cli_test.py <quarro binary>
"""
import json
import os
import subprocess
import tempfile

from cli_checks import QUARRO, check, finish


def run(args, data_dir):
    p = subprocess.run([QUARRO, "--headless", "--seed", "7", "--data-dir", data_dir, *args],
                       capture_output=True, text=True, timeout=600)
    lines = p.stdout.strip().splitlines()
    summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
    return p, lines, summary


def fresh(tmp, name):
    path = os.path.join(tmp, name)
    os.makedirs(path)
    return path


with tempfile.TemporaryDirectory() as tmp:
    # How long the bot takes to clear the first level (the run stops there).
    p, _, first = run(["--autoplay", "--levels", "1"], fresh(tmp, "a"))
    check(p.returncode == 0, f"autoplay of level 1 exits 0, got {p.returncode}: {p.stderr}")
    check("Succeed" in first.get("screens", []), f"the success screen shows after the level: {first.get('screens')}")
    done = first.get("frames", 0)

    # The same run with a frame count goes on without the bot; the script shares from the success screen.
    script = os.path.join(tmp, "share.txt")
    with open(script, "w") as f:
        f.write(f"# share once the success screen is up\n{done + 60} click ShareButton\n")
    dump = os.path.join(tmp, "ui.json")
    data = fresh(tmp, "b")
    p, lines, summary = run(["--autoplay", "--levels", "1", "--frames", str(done + 120), "--input", script,
                             "--trace", "--ui-dump", dump], data)
    check(p.returncode == 0, f"the shared run exits 0, got {p.returncode}: {p.stderr}")
    check(summary.get("frames") == done + 120, f"the run lasts its frames: {summary.get('frames')}")
    check(summary.get("levels_completed") == 1, f"the bot stopped after its level: {summary}")
    check(summary.get("screens") == ["Succeed"], f"screens at exit: {summary.get('screens')}")
    shares = [l for l in lines if l.startswith("platform share ")]
    check(len(shares) == 1, f"one share line in the trace, got {shares}")
    if shares:
        path, message, subject = shares[0][len("platform share "):].split(" | ")
        check(path == os.path.join(data, "screenshot.png"), f"shared picture path: {path}")
        check(message != "" and subject == "", f"message and empty subject: {shares[0]!r}")
    check(any(l == "event GameSucceed" for l in lines), "event lines are traced alongside")
    with open(dump) as f:
        nodes = json.load(f)
    paths = {n["path"]: n for n in nodes}
    check("Canvas/Succeed/PassedLevel" in paths, "the dump holds the level line")
    check("1" in paths.get("Canvas/Succeed/PassedLevel", {}).get("text", ""), "the level line names level 1")
    check("Canvas/Succeed/ShareButton" not in paths, "the share button is gone after sharing")
    check(len(paths) == len(nodes), "paths are unique")
    for n in nodes:
        check(len(n["rect"]) == 4, f"{n['path']} has a rectangle")

    # A click on nothing stops the run with exit 2 naming the line.
    with open(script, "w") as f:
        f.write("3 down 270 700\n5 click NoSuchButton\n")
    p, _, _ = run(["--frames", "20", "--input", script], fresh(tmp, "c"))
    check(p.returncode == 2, f"a click on nothing exits 2, got {p.returncode}")
    check(f"{script}:2:" in p.stderr and "NoSuchButton" in p.stderr, f"the message names the line: {p.stderr!r}")

finish("screens command line")
