#!/usr/bin/env bash
# The layer check passes on the real tree, and fails on a tree with an include going upwards: between
# the layers, or between the folders of game/.
set -u
check=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

bash "$check" "$source_dir" >/dev/null || { echo "FAIL: the project's own tree breaks the layers"; bash "$check" "$source_dir"; failures=$((failures + 1)); }

mkdir -p "$work/host/core" "$work/framework/core" "$work/game"
for folder in flow ball skins hole generation ui bot app; do mkdir -p "$work/game/$folder"; done
echo '#include "host/core/log.h"' >"$work/framework/core/ok.cpp"
echo '#include "game/flow/levels_manager.h"' >"$work/game/ball/ok.cpp"
echo '#include "game/ball/player.h"' >"$work/game/generation/ok.cpp"
echo '#include "../hole/obstacle.h"' >"$work/game/generation/ok.h"
echo '#include "game/generation/road.h"' >"$work/game/bot/ok.cpp"
echo '#include "game/ui/store.h"' >"$work/game/app/ok.cpp"
bash "$check" "$work" >/dev/null || { echo "FAIL: a downward include was refused"; bash "$check" "$work"; failures=$((failures + 1)); }
for bad in 'host/core/a.h:#include "framework/core/base.h"' 'host/core/b.cpp:#  include <game/flow/x.h>' \
           'framework/core/c.cpp:#include "game/app/y.h"' \
           'game/flow/d.cpp:#include "game/ball/player.h"' 'game/flow/e.h:#include "../generation/road.h"' \
           'game/hole/f.cpp:#include "game/generation/road.h"' 'game/generation/g.cpp:#include "game/bot/h.h"' \
           'game/ball/h.cpp:#include "game/skins/skin_info.h"' 'game/ui/i.cpp:#include "game/app/j.h"'; do
  file=${bad%%:*}
  echo "${bad#*:}" >"$work/$file"
  if bash "$check" "$work" >/dev/null; then
    echo "FAIL: $file with '${bad#*:}' passed"
    failures=$((failures + 1))
  fi
  rm "$work/$file"
done
# A folder of game/ outside the order could include anything.
mkdir "$work/game/stray"
echo '#include "game/flow/levels_manager.h"' >"$work/game/stray/k.cpp"
bash "$check" "$work" >/dev/null && { echo "FAIL: a game/ folder outside the order passed"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "check-layers: all cases passed"
exit "$failures"
