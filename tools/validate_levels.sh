#!/usr/bin/env bash
# Level validation: the autoplay bot plays each authored level and 20 random compositions (seeds 1 to
# 20) headless, each in a fresh data folder, and a table shows what happened. Each level is then tried
# again with one tap and no steering at all, on the same composition: a level that needs the player
# must break that ball. Exits non-zero when any bot run fails once or does not complete its level, or
# when a tap-only attempt clears a level.
#
#   tools/validate_levels.sh [path/to/quarro]     (default: build/release/app/quarro)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/app/quarro}
[[ -x "$bin" ]] || { echo "validate_levels: no game binary at $bin (build it, or pass its path)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prepares a data folder whose stored level counter is $2, as the game's save file would hold it, and
# with the composition $3 stored for that level when one is given.
seed_level() {
    python3 - "$1/save.db" "$2" "${3:--}" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")
db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('level', ?)", (int(sys.argv[2]),))
if sys.argv[3] != "-":
    db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", (sys.argv[2] + "LvlObstacles", sys.argv[3]))
db.commit()
PY
}

# One tap in the play area, then nothing: the hole stays where the reset put it.
tap_only="$work/tap-only.txt"
printf '0 down 270 720\n1 up\n' >"$tap_only"
# Long enough for any level to be finished by a ball that is never stopped.
tap_frames=7200

# The stored composition of a random level, or "-" for an authored one.
composition() {
    python3 - "$1/save.db" "$2" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT value FROM prefs WHERE key = ?", (sys.argv[2] + "LvlObstacles",)).fetchone()
print(row[0] if row else "-")
PY
}

field() { python3 -c 'import json, sys; print(json.loads(sys.argv[1]).get(sys.argv[2], "?"))' "$2" "$1"; }

bad=0
unsteered=0
printf '%-10s %-6s %-18s %-9s %-9s %-10s %-7s %s\n' run level composition completed failures swallowed frames \
    "tap-only"
play() {  # name, level index, extra arguments
    local name=$1 level=$2
    shift 2
    local dir="$work/$name"
    mkdir -p "$dir"
    seed_level "$dir" "$level"
    local line rc=0
    line=$("$bin" --headless --autoplay --levels 1 --data-dir "$dir" "$@" 2>"$dir/stderr") || rc=$?
    local completed failures swallowed frames
    completed=$(field levels_completed "$line")
    failures=$(field failures "$line")
    swallowed=$(field obstacles_swallowed "$line")
    frames=$(field frames "$line")
    local comp
    comp=$(composition "$dir" "$level")

    local tapdir="$work/$name-tap" tapline tapstate
    mkdir -p "$tapdir"
    seed_level "$tapdir" "$level" "$comp"
    tapline=$("$bin" --headless --frames "$tap_frames" --input "$tap_only" --data-dir "$tapdir" "$@" \
        2>"$tapdir/stderr") || true
    if [[ $(field levels_completed "$tapline") == 0 && $(field broken "$tapline") == True ]]; then
        tapstate="broke at z=$(field ball_z "$tapline")"
    else
        tapstate="CLEARED ($(field state "$tapline"))"
    fi

    printf '%-10s %-6s %-18s %-9s %-9s %-10s %-7s %s\n' "$name" "$((level + 1))" "$comp" \
        "$completed" "$failures" "$swallowed" "$frames" "$tapstate"
    if [[ $rc -ne 0 || "$completed" != 1 || "$failures" != 0 ]]; then
        bad=$((bad + 1))
        if [[ -s "$dir/stderr" ]]; then sed 's/^/    /' "$dir/stderr"; fi
    fi
    if [[ $tapstate == CLEARED* ]]; then
        unsteered=$((unsteered + 1))
    fi
}

for level in 0 1 2 3 4; do play "authored$((level + 1))" "$level"; done
for seed in $(seq 1 20); do play "seed$seed" 5 --seed "$seed"; done

status=0
if [[ $bad -ne 0 ]]; then
    echo "validate_levels: $bad of 25 runs did not clear their level without a failure" >&2
    status=1
fi
if [[ $unsteered -ne 0 ]]; then
    echo "validate_levels: $unsteered of 25 levels were cleared by one tap without steering" >&2
    status=1
fi
[[ $status -ne 0 ]] && exit $status
echo "validate_levels: all 25 runs cleared their level without a failure; no level was cleared by one tap"
