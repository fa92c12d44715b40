#!/bin/sh
# Start-up time: wall time from exec to the first presented frame (the first SDL_GL_SwapWindow returning,
# recorded by the preloaded first_frame_probe.so, which ends the process there), and to the end of a
# whole `--frames 1` run (the frame and the shutdown after it), RUNS of each alternating, every run in
# a fresh data folder. Prints the median and maximum of both.
#
#   DISPLAY=:N bench/first_frame.sh BINARY RUNS [--cold | --fresh-shaders]
#
# --fresh-shaders: every run gets a fresh, empty Mesa shader cache (MESA_SHADER_CACHE_DIR).
# --cold: that, and each run first drops from the page cache the program, every shared library it and
# the GL driver load, the assets and the fonts (dd iflag=nocache; pages that another running process
# has mapped stay in memory).
# The probe is found beside the benchmarks (build/<preset>/bench/first_frame_probe.so) or in
# QUARRO_FIRST_FRAME_PROBE.
set -eu
binary=$1
runs=$2
cold=${3:-}
here=$(dirname "$0")
probe=${QUARRO_FIRST_FRAME_PROBE:-$(dirname "$binary")/../bench/first_frame_probe.so}
[ -f "$probe" ] || { echo "no probe at $probe (build the first_frame_probe target)" >&2; exit 2; }
assets=${QUARRO_ASSETS:-$(cd "$here/.." && pwd)/assets}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

evict() {
    driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
    for f in "$binary" $(ldd "$binary" "$driver" 2>/dev/null | awk '/=>/ { print $3 }' | sort -u) "$driver"; do
        [ -f "$f" ] && dd if="$f" iflag=nocache count=0 status=none 2>/dev/null || true
    done
    find "$assets" /usr/share/fonts/truetype/dejavu /var/cache/fontconfig -type f 2>/dev/null |
        while read -r f; do dd if="$f" iflag=nocache count=0 status=none 2>/dev/null || true; done
}

i=0
while [ "$i" -lt "$runs" ]; do
    for kind in frame exit; do
        data=$(mktemp -d)
        cache=""
        if [ -n "$cold" ]; then
            cache=$(mktemp -d)
            [ "$cold" = "--cold" ] && evict
        fi
        t0=$(date +%s%N)
        if [ "$kind" = frame ]; then
            env ${cache:+MESA_SHADER_CACHE_DIR=$cache} QUARRO_FIRST_FRAME_FILE="$work/at" LD_PRELOAD="$probe" \
                "$binary" --data-dir "$data" --frames 1 >/dev/null 2>&1
            t1=$(cat "$work/at")
        else
            env ${cache:+MESA_SHADER_CACHE_DIR=$cache} "$binary" --data-dir "$data" --frames 1 >/dev/null 2>&1
            t1=$(date +%s%N)
        fi
        rm -rf "$data" ${cache:+"$cache"}
        echo "$kind $(((t1 - t0) / 1000000))" >>"$work/times"
    done
    i=$((i + 1))
done
for kind in frame exit; do
    grep "^$kind " "$work/times" | cut -d' ' -f2 | sort -n | awk -v kind="$kind" '
        { v[NR] = $1 }
        END { printf "%s: median %d ms, max %d ms over %d runs\n",
              kind == "frame" ? "exec to first frame" : "exec to exit   ", v[int((NR + 1) / 2)], v[NR], NR }'
done
