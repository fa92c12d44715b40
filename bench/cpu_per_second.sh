#!/bin/sh
# CPU per second of wall time of a windowed run, every thread counted (the software rasteriser's too),
# read from /proc/PID/stat over a window of the run that leaves out the start.
#
#   bench/cpu_per_second.sh BINARY SECONDS [game arguments...]
#
# WARMUP (seconds, default 3) is left out before the window; BEFORE_MEASURE, when set, is a command run
# once the warm-up is over (one that minimises the window, say).
# Run it under a display (xvfb-run -a -s "-screen 0 1280x1024x24" bench/cpu_per_second.sh ...) or with
# SDL_VIDEODRIVER=offscreen. Prints "cpu% <percent of one core> over <seconds> s".
set -eu
binary=$1
seconds=$2
shift 2
data=$(mktemp -d)
"$binary" --data-dir "$data" "$@" >/dev/null 2>&1 &
pid=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
sleep "${WARMUP:-3}"
if [ -n "${BEFORE_MEASURE:-}" ]; then sh -c "$BEFORE_MEASURE" >/dev/null; sleep 1; fi
start=$(ticks)
t0=$(date +%s.%N)
sleep "$seconds"
end=$(ticks)
t1=$(date +%s.%N)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
rm -rf "$data"
echo "$start $end $t0 $t1 $hz" | awk '{ printf "cpu%% %.1f over %.1f s\n", ($2 - $1) / $5 / ($4 - $3) * 100, $4 - $3 }'
