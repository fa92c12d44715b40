#!/bin/sh
# CPU per second of each still screen and of play, for one or more builds run one after the other on
# each screen (so that a pair shares the machine's load), through bench/cpu_per_second.sh.
#
#   bench/cpu_screens.sh SECONDS BINARY [BINARY...]
#
# Screens: the title; the store, the daily rewards and the settings opened from it; the failure screen
# (one tap, no steering: the ball breaks on level 1); play (the bot); and, with MINIMISE set to a
# command that takes the window off the screen, the title minimised. Prints one line per screen and
# binary: "<screen> <binary> cpu% <percent of one core> over <seconds> s".
set -eu
seconds=$1
shift
here=$(dirname "$0")
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT
printf '30 click StoreButton\n' >"$scripts/store"
printf '30 click DailyButton\n' >"$scripts/daily"
printf '30 click SettingsButton\n' >"$scripts/settings"
printf '30 down 270 800\n31 up\n' >"$scripts/fail"
run() {
    screen=$1
    shift
    for binary in $binaries; do
        echo "$screen $binary $("$here/cpu_per_second.sh" "$binary" "$seconds" "$@")"
    done
}
binaries="$*"
# Past the start (which takes one to two seconds on a loaded machine) and the screen's entrance.
export WARMUP=6
run title
run store --input "$scripts/store"
run daily --input "$scripts/daily"
run settings --input "$scripts/settings"
export WARMUP=12  # the ball breaks about 5 s in; then the screen comes in
run fail --input "$scripts/fail"
export WARMUP=6
run play --autoplay --levels 50
if [ -n "${MINIMISE:-}" ]; then
    export BEFORE_MEASURE="$MINIMISE"
    run minimised
fi
