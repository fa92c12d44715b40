#!/bin/sh
# Start-up time: wall time from exec to the end of a run of one presented frame (`--frames 1`, so the
# figure also holds the shutdown after it: an upper bound of exec to the first frame), N runs, each in
# a fresh data folder. Prints the sorted times in ms, then the median and maximum.
#
#   DISPLAY=:N bench/first_frame.sh BINARY RUNS
set -eu
binary=$1
runs=$2
i=0
while [ "$i" -lt "$runs" ]; do
    data=$(mktemp -d)
    t0=$(date +%s%N)
    "$binary" --data-dir "$data" --frames 1 >/dev/null 2>&1
    t1=$(date +%s%N)
    rm -rf "$data"
    echo $(((t1 - t0) / 1000000))
    i=$((i + 1))
done | sort -n | awk '{ v[NR] = $1; printf "%s ", $1 } END { printf "\nmedian %d ms, max %d ms over %d runs\n", v[int((NR + 1) / 2)], v[NR], NR }'
