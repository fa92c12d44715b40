#!/usr/bin/env bash
# The executable refuses bad input with exit 2 and a message naming the problem, and a data folder
# another game process holds with exit 1. Usage: refusals_test.sh <quarro>
set -u
quarro=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <code> <text in stderr> <quarro arguments...>
expect() {
    local code=$1 text=$2
    shift 2
    local err
    err=$("$quarro" "$@" 2>&1 >/dev/null)
    local got=$?
    if [ "$got" -ne "$code" ] || [[ "$err" != *"$text"* ]]; then
        echo "FAIL: quarro $* -> exit $got (want $code), stderr: $err (want: $text)"
        failures=$((failures + 1))
    fi
}

mkdir -p "$work/data" "$work/folder"
printf '0 down 270 800\n5 drag nan 3\n' >"$work/nan.txt"

expect 2 "--data-dir needs a folder" --headless --frames 1 --data-dir ""
expect 2 "is a folder, not an input script" --headless --frames 1 --data-dir "$work/data" --input "$work/folder"
expect 2 "nan.txt:2: coordinates must be finite" --headless --frames 1 --data-dir "$work/data" --input "$work/nan.txt"
expect 0 "" --headless --frames 1 --data-dir "$work/data"
expect 0 "" --headless --frames=1 --data-dir="$work/data" --
expect 2 'unknown option "--head" (options are not abbreviated: did you mean --headless?)' --head --frames 1
expect 2 'unexpected argument "--trace"' --headless --frames 1 -- --trace
# A replay takes its input, seed, clock and save file from the recording, and only a recording.
printf '0 down 270 800\n' >"$work/script.txt"
expect 2 "--replay-anyway only applies with --replay" --headless --replay-anyway
expect 2 "--seed does not go with --replay" --headless --replay "$work/script.txt" --seed 3
expect 2 "--data-dir does not go with --replay" --headless --replay "$work/script.txt" --data-dir "$work/data"
expect 2 "script.txt: it names no version" --headless --replay "$work/script.txt"
expect 2 "missing.txt: cannot open input script" --headless --replay "$work/missing.txt"
expect 0 "" --headless --replay "$work/script.txt" --replay-anyway
# --help and --version are answered whatever else the line holds.
expect 0 "" --help --fast --frames=x
expect 0 "" --headless --screenshot a.png --version
# Standard output that cannot be written fails the run.
"$quarro" --headless --frames 1 --data-dir "$work/data" >/dev/full 2>"$work/full.err"
got=$?
if [ "$got" -ne 1 ] || ! grep -q "^quarro: cannot write to standard output" "$work/full.err"; then
    echo "FAIL: a headless run >/dev/full -> exit $got, stderr: $(cat "$work/full.err")"
    failures=$((failures + 1))
fi
for question in --help --version; do
    err=$("$quarro" "$question" 2>&1 >/dev/full)
    got=$?
    if [ "$got" -eq 0 ] || [[ "$err" != "quarro: cannot write to standard output"* ]]; then
        echo "FAIL: quarro $question >/dev/full -> exit $got, stderr: $err"
        failures=$((failures + 1))
    fi
done
# Every diagnostic names the program, the store's log lines too.
mkdir "$work/damaged"
head -c 4096 /dev/zero | tr '\0' x >"$work/damaged/save.db"
"$quarro" --headless --frames 1 --data-dir "$work/damaged" 2>"$work/damaged.err" >/dev/null
if [ ! -s "$work/damaged.err" ] || grep -v '^quarro: ' "$work/damaged.err"; then
    echo "FAIL: a diagnostic without the program's name: $(cat "$work/damaged.err")"
    failures=$((failures + 1))
fi
# A script with no end, and one that cannot be read.
expect 2 "/dev/zero: input script is larger than 16 MiB" --headless --frames 1 --data-dir "$work/data" --input /dev/zero
expect 2 "/proc/self/mem: cannot read input script" --headless --frames 1 --data-dir "$work/data" --input /proc/self/mem
# A data folder where no save file can be made.
printf 'x' >"$work/plain"
expect 2 "cannot save in the data folder $work/plain" --headless --frames 1 --data-dir "$work/plain"
expect 2 "cannot save in the data folder /dev/null" --headless --frames 1 --data-dir /dev/null
expect 2 "cannot save in the data folder $work/plain/under" --headless --frames 1 --data-dir "$work/plain/under"
# flock(1) holds the folder's lock as another game process would.
flock "$work/data/quarro.lock" "$quarro" --headless --frames 1 --data-dir "$work/data" >"$work/held.out" 2>&1
held=$?
if [ "$held" -ne 1 ] || ! grep -q "another quarro is already running on the data folder $work/data" "$work/held.out"; then
    echo "FAIL: a held data folder -> exit $held: $(cat "$work/held.out")"
    failures=$((failures + 1))
fi
# An offscreen run where no desktop is open: no library speaks on stderr in the game's place (libwayland
# did when it could not look for a compositor).
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    "$quarro" --screenshot "$work/shot.png" --frames 1 --data-dir "$work/offscreen" 2>"$work/offscreen.err" >/dev/null
if [ ! -s "$work/shot.png" ] || grep -v '^quarro: ' "$work/offscreen.err"; then
    echo "FAIL: an offscreen run: $(cat "$work/offscreen.err")"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "refusals: all cases passed"
exit "$failures"
