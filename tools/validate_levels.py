#!/usr/bin/env python3
"""Level validation, run by tools/validate_levels.sh (see there for what it checks).

Every run is the game itself, headless, in a fresh data folder whose save file holds the level counter
(and, to replay a random level, its stored composition), so what is measured is what a player meets.
"""
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
AUTHORED = 5
RANDOM_LEVELS = range(5, 10)  # level indices: levels 6 to 10 on screen
SEEDS = range(1, 21)
# Long enough for any level to be finished by a ball that is never stopped.
SCRIPT_FRAMES = 7200
# The blind sweep: the finger goes down, then drags the hole from one side of its range to the other
# and back, 160 pixels (the whole range) in each 40 frames, starting from the middle toward the right.
SWEEP_LEG_FRAMES = 40
SWEEP_PIXELS_PER_FRAME = 4


def tap_only_script():
    return "0 down 270 720\n1 up\n"


def sweep_script():
    lines = ["0 down 270 720"]
    first = SWEEP_LEG_FRAMES // 2
    for frame in range(1, SCRIPT_FRAMES):
        leg = 0 if frame <= first else 1 + (frame - first - 1) // SWEEP_LEG_FRAMES
        dx = SWEEP_PIXELS_PER_FRAME if leg % 2 == 0 else -SWEEP_PIXELS_PER_FRAME
        lines.append(f"{frame} drag {dx} 0")
    return "\n".join(lines) + "\n"


def asset_root():
    return os.environ.get("QUARRO_ASSETS") or os.path.join(ROOT, "assets")


def load(path):
    with open(os.path.join(asset_root(), path)) as f:
        return json.load(f)


def solids(node):
    """Obstacles a group template puts on the road: every holder's positions and every hand-placed one."""
    count = sum(len(c.get("positions", [])) for c in node.get("components", []) if c["type"] == "ObstaclesHolder")
    if any(c["type"] == "NonPoolableObstacle" for c in node.get("components", [])):
        count += 1
    return count + sum(solids(child) for child in node.get("children", []))


def kinds(node):
    found = {c["obstaclesType"] for c in node.get("components", []) if c["type"] == "ObstaclesHolder"}
    for child in node.get("children", []):
        found |= kinds(child)
    return found


def standing(node):
    """Whether the group holds obstacles that stand still: a holder or hand-placed obstacle outside any turning part."""
    types = {c["type"] for c in node.get("components", [])}
    if "RotatableHolder" in types:
        return False
    if types & {"ObstaclesHolder", "NonPoolableObstacle"}:
        return True
    return any(standing(child) for child in node.get("children", []))


class Content:
    def __init__(self):
        settings = load("settings/generation.json")
        self.start = settings["startObstaclesPosition"]
        self.spacing = settings["distanceBetweenObstacles"]
        self.levels = [level["obstaclesTemplates"] for level in settings["levels"]]
        scene = load("scenes/main.json")
        generators = [c for o in scene["objects"] for c in o.get("components", []) if c["type"] == "RandomGenerator"]
        self.pool = generators[0]["allLevelInfo"]
        self.templates = {path: load(path) for path in set(self.pool) | {p for level in self.levels for p in level}}

    def length(self, groups):
        return self.start + len(groups) * self.spacing

    def solids(self, groups):
        return sum(solids(self.templates[g]) for g in groups)


class Game:
    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.scripts = {}
        for name, text in (("tap", tap_only_script()), ("sweep", sweep_script())):
            path = os.path.join(work, name + ".txt")
            with open(path, "w") as f:
                f.write(text)
            self.scripts[name] = path

    def run(self, level, mode, seed=None, composition=None):
        """One headless run at level index `level`: 'bot' plays it, 'tap' and 'sweep' play an input script.
        Returns the summary line's fields and the composition stored for the level."""
        folder = tempfile.mkdtemp(dir=self.work)
        db = sqlite3.connect(os.path.join(folder, "save.db"))
        db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
        db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('level', ?)", (level,))
        if composition is not None:
            db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", (f"{level}LvlObstacles", composition))
        db.commit()
        db.close()
        args = [self.binary, "--headless", "--data-dir", folder]
        if seed is not None:
            args += ["--seed", str(seed)]
        if mode == "bot":
            args += ["--autoplay", "--levels", "1"]
        else:
            args += ["--frames", str(SCRIPT_FRAMES), "--input", self.scripts[mode]]
        done = subprocess.run(args, capture_output=True, text=True)
        lines = done.stdout.strip().splitlines()
        summary = json.loads(lines[-1]) if lines else {}
        summary["exit"] = done.returncode
        summary["stderr"] = done.stderr.strip()
        row = sqlite3.connect(os.path.join(folder, "save.db")).execute(
            "SELECT value FROM prefs WHERE key = ?", (f"{level}LvlObstacles",)).fetchone()
        return summary, (row[0] if row else None)


def cleared(summary):
    return summary.get("exit") == 0 and summary.get("levels_completed") == 1 and summary.get("failures") == 0


def unsteered(summary):
    """What a tap-only or sweep run did: it must break the ball before the level's end."""
    if summary.get("levels_completed") == 0 and summary.get("broken") is True:
        return True, f"broke at z={summary.get('ball_z')}"
    return False, f"CLEARED ({summary.get('state', '?')})"


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/app/quarro")
    if not os.access(binary, os.X_OK):
        print(f"validate_levels: no game binary at {binary} (build it, or pass its path)", file=sys.stderr)
        return 2
    jobs = int(os.environ.get("QUARRO_VALIDATE_JOBS", "4"))
    content = Content()
    problems = []
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(jobs) as pool:
        game = Game(binary, work)

        # The bot plays each level first; its stored composition is then replayed without steering.
        levels = [(f"authored{i + 1}", i, None) for i in range(AUTHORED)]
        levels += [(f"L{k + 1}/seed{s}", k, s) for k in RANDOM_LEVELS for s in SEEDS]
        bot_runs = list(pool.map(lambda l: game.run(l[1], "bot", seed=l[2]), levels))

        def unsteered_runs(level, seed, composition):
            tap = pool.submit(game.run, level, "tap", seed, composition)
            sweep = pool.submit(game.run, level, "sweep", seed, composition) if level >= AUTHORED else None
            return tap, sweep

        pending = [unsteered_runs(l[1], l[2], comp) for l, (_, comp) in zip(levels, bot_runs)]

        # Each pool group alone in a level.
        group_runs = [{m: pool.submit(game.run, AUTHORED, m, None, str(p)) for m in ("bot", "tap", "sweep")}
                      for p in range(len(content.pool))]

        print(f"{'run':<14} {'level':>5} {'composition':<16} {'length':>6} {'solids':>6} {'bot':<22} "
              f"{'tap-only':<20} {'blind sweep':<20}")
        level_figures = []
        for (name, level, _), (bot, comp), (tap_future, sweep_future) in zip(levels, bot_runs, pending):
            groups = content.levels[level] if level < AUTHORED else [content.pool[int(p)] for p in comp.split(",")]
            length, count = content.length(groups), content.solids(groups)
            level_figures.append((level, length, count))
            ok = cleared(bot)
            bot_text = (f"{'cleared' if ok else 'NOT CLEARED'} f={bot.get('failures', '?')} "
                        f"s={bot.get('obstacles_swallowed', '?')}")
            tap_ok, tap_text = unsteered(tap_future.result()[0])
            sweep_ok, sweep_text = unsteered(sweep_future.result()[0]) if sweep_future else (True, "-")
            print(f"{name:<14} {level + 1:>5} {comp or '-':<16} {length:>6} {count:>6} {bot_text:<22} "
                  f"{tap_text:<20} {sweep_text:<20}")
            if not ok:
                problems.append(f"{name}: the bot did not clear the level without a failure")
                if bot.get("stderr"):
                    print("    " + bot["stderr"].replace("\n", "\n    "))
            if not tap_ok:
                problems.append(f"{name}: one tap without steering cleared the level")
            if not sweep_ok:
                problems.append(f"{name}: a blind sweep cleared the level")

        print()
        print(f"{'pos':>3} {'group':<28} {'kinds':<10} {'part':<9} {'solids':>6} {'bot':<12} {'tap-only':<20} "
              f"{'blind sweep':<20}")
        level4_per_group = content.solids(content.levels[3]) / len(content.levels[3])
        pool_kinds, turning_only, with_standing = set(), 0, 0
        for p, (path, runs) in enumerate(zip(content.pool, group_runs)):
            template = content.templates[path]
            count, group_kinds = solids(template), kinds(template)
            pool_kinds |= group_kinds
            part = "standing" if standing(template) else "turning"
            with_standing += part == "standing"
            turning_only += part == "turning"
            bot = runs["bot"].result()[0]
            tap_ok, tap_text = unsteered(runs["tap"].result()[0])
            sweep_ok, sweep_text = unsteered(runs["sweep"].result()[0])
            name = os.path.splitext(os.path.basename(path))[0]
            print(f"{p:>3} {name:<28} {','.join(map(str, sorted(group_kinds))):<10} {part:<9} {count:>6} "
                  f"{'cleared' if cleared(bot) else 'NOT CLEARED':<12} {tap_text:<20} {sweep_text:<20}")
            if not cleared(bot):
                problems.append(f"pool group {p} ({name}) alone: the bot did not clear it without a failure")
            if not tap_ok:
                problems.append(f"pool group {p} ({name}) alone: one tap without steering cleared it")
            if not sweep_ok:
                problems.append(f"pool group {p} ({name}) alone: a blind sweep cleared it")
            if count < level4_per_group:
                problems.append(f"pool group {p} ({name}) holds {count} solids, fewer than the fourth level's "
                                f"{level4_per_group:.1f} a group")
        if pool_kinds != set(range(8)):
            problems.append(f"the pool uses obstacle kinds {sorted(pool_kinds)}, not all eight")
        if not turning_only or not with_standing:
            problems.append(f"the pool has {turning_only} turning and {with_standing} standing groups: it needs both")

        print()
        for level in range(AUTHORED):
            _, length, count = next(f for f in level_figures if f[0] == level)
            print(f"level {level + 1}: length {length}, {count} solids")
        random_figures = [f for f in level_figures if f[0] >= AUTHORED]
        for what, index in (("length", 1), ("solids", 2)):
            values = [f[index] for f in random_figures]
            print(f"levels 6-10, seeds 1-20: {what} min {min(values)}, median {statistics.median(values):g}, "
                  f"max {max(values)}")
        counts = [solids(content.templates[p]) for p in content.pool]
        print(f"pool: {len(content.pool)} groups ({turning_only} turning, {with_standing} with a standing formation), "
              f"solids a group min {min(counts)}, mean {statistics.mean(counts):.1f} "
              f"(level 4: {level4_per_group:.1f} a group)")

    if problems:
        for p in problems:
            print(f"validate_levels: {p}", file=sys.stderr)
        print(f"validate_levels: {len(problems)} problems", file=sys.stderr)
        return 1
    print(f"validate_levels: the bot cleared all {len(levels)} levels and {len(content.pool)} pool groups without a "
          "failure; no level or group was cleared by one tap, no random level or group by a blind sweep")
    return 0


if __name__ == "__main__":
    sys.exit(main())
