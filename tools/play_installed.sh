#!/bin/sh
# Plays the installed game as the user running this, in the folder OUT (theirs, empty; it is their HOME
# too, so the save file goes to the default data folder): its version, a headless run and a screenshot
# rendered offscreen. What each printed is kept in OUT; tools/package.sh checks it.
# usage: play_installed.sh OUT
set -eu
out=$1
cd "$out"
export HOME="$out"
unset XDG_DATA_HOME QUARRO_ASSETS DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR
# Debian keeps games in /usr/games, on every user's PATH.
quarro --version >version.out
quarro --headless --frames 120 >headless.out 2>headless.err
quarro --screenshot shot.png --frames 30 >shot.out 2>shot.err
