#!/usr/bin/env bash
# The layer check passes on the real tree, and fails on a tree with an include going upwards.
set -u
check=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

bash "$check" "$source_dir" >/dev/null || { echo "FAIL: the project's own tree breaks the layers"; bash "$check" "$source_dir"; failures=$((failures + 1)); }

mkdir -p "$work/host/core" "$work/framework/core" "$work/game"
echo '#include "host/core/log.h"' >"$work/framework/core/ok.cpp"
bash "$check" "$work" >/dev/null || { echo "FAIL: a downward include was refused"; failures=$((failures + 1)); }
for bad in 'host/core/a.h:#include "framework/core/base.h"' 'host/core/b.cpp:#  include <game/flow/x.h>' \
           'framework/core/c.cpp:#include "game/app/y.h"'; do
  file=${bad%%:*}
  echo "${bad#*:}" >"$work/$file"
  if bash "$check" "$work" >/dev/null; then
    echo "FAIL: $file with '${bad#*:}' passed"
    failures=$((failures + 1))
  fi
  rm "$work/$file"
done
[ "$failures" -eq 0 ] && echo "check-layers: all cases passed"
exit "$failures"
