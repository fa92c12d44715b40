#!/usr/bin/env python3
"""The skin store through the command line: click lines buy with exactly enough and with one coin too
few, the analytics file records the purchase by the skin's index, and --ui-dump shows the cells (none
beyond the shorter hole tab) and the info line.

usage: store_cli_test.py <quarro binary>
"""
import json
import os
import sqlite3
import subprocess
import tempfile

from cli_checks import QUARRO, check, finish


def with_coins(folder, coins):
    """A save file holding only a balance, as the game writes it."""
    os.makedirs(folder)
    db = sqlite3.connect(os.path.join(folder, "save.db"))
    db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
    db.execute("INSERT INTO prefs VALUES ('Coins', ?)", (coins,))
    db.commit()
    db.close()
    return folder


def run(data, script_lines, frames):
    script = os.path.join(data, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    dump = os.path.join(data, "ui.json")
    p = subprocess.run([QUARRO, "--headless", "--data-dir", data, "--frames", str(frames), "--input", script,
                        "--ui-dump", dump], capture_output=True, text=True, timeout=300)
    lines = p.stdout.strip().splitlines()
    summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else {}
    nodes = json.load(open(dump)) if os.path.exists(dump) else []
    return p, summary, {n["path"]: n for n in nodes}


def purchases(data):
    path = os.path.join(data, "analytics.jsonl")
    if not os.path.exists(path):
        return []
    return [e for e in map(json.loads, open(path)) if e["event"] == "ItemBuy "]


CELLS = "Canvas/Store/Cells/"

with tempfile.TemporaryDirectory() as tmp:
    # The fourth ball skin costs 500 and has the index 4; the balance is exactly that.
    data = with_coins(os.path.join(tmp, "exact"), 500)
    p, summary, ui = run(data, ["10 click StoreButton", "40 click Cell3"], 80)
    check(p.returncode == 0, f"the exact purchase exits 0, got {p.returncode}: {p.stderr}")
    check(summary.get("coins") == 0, f"exactly enough leaves 0: {summary.get('coins')}")
    bought = purchases(data)
    check(len(bought) == 1, f"one ItemBuy record: {bought}")
    check(bought and bought[0]["params"] == {"ItemIndex": 4}, f"the record names the skin's index: {bought}")
    check(ui.get(CELLS + "Cell3/Check") is not None, "the bought cell is marked worn")
    check(ui.get(CELLS + "Cell3/Lock") is None, "the bought cell has no lock")
    check(ui.get("Canvas/Store/Info", {}).get("text") == "Skin unlocked!", "the info line says so")
    check(ui.get("Canvas/Store/Balance/Amount", {}).get("text") == "0", "the balance shows 0")

    # One coin short: nothing changes, nothing is recorded; the hole tab shows six cells of nine.
    data = with_coins(os.path.join(tmp, "short"), 499)
    p, summary, ui = run(data, ["10 click StoreButton", "40 click Cell3", "50 click HoleTab"], 60)
    check(p.returncode == 0, f"the refused purchase exits 0, got {p.returncode}: {p.stderr}")
    check(summary.get("coins") == 499, f"the balance is unchanged: {summary.get('coins')}")
    check(purchases(data) == [], "no ItemBuy record")
    check(ui.get("Canvas/Store/Info", {}).get("text") == "Not enough money!", "the info line refuses")
    check(ui.get("Canvas/Store/Info", {}).get("alpha", 0) > 0.5, "and is showing")
    shown = [k for k in range(9) if CELLS + f"Cell{k}" in ui]
    check(shown == [0, 1, 2, 3, 4, 5], f"the hole tab's cells: {shown}")
    check(ui.get(CELLS + "Cell1/Label", {}).get("text") == "300", "a locked hole skin shows its price")

    # Closing goes back to the start screen.
    data = with_coins(os.path.join(tmp, "close"), 0)
    p, summary, ui = run(data, ["10 click StoreButton", "40 click CloseButton"], 90)
    check(summary.get("screens") == ["Start"], f"closing shows Start: {summary.get('screens')}")

finish("store command line")
