#!/usr/bin/env bash
# The layers include only downwards: host/ nothing of framework/ or game/, framework/ nothing of game/.
# Inside game/ the folders have an order of their own (game_tiers below, lowest first): a folder
# includes only folders of lower tiers, none of its own tier but itself; a folder with no tier fails.
# Prints every offending include with its file and line; exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0

game_tiers=(
  "flow"
  "ball skins audio daily"
  "hole"
  "generation"
  "ui bot"
  "app"
)

# Includes in <dir> of a path that starts with <prefix> (a pattern) and then one of <forbidden> (an
# alternation).
includes() {
  local dir=$1 prefix=$2 forbidden=$3
  [ -d "$dir" ] || return 0
  grep -rnE --include='*.h' --include='*.cpp' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]${prefix}($forbidden)/" "$dir" || true
}

report() {
  local what=$1 found=$2
  if [ -n "$found" ]; then
    echo "$what:"
    echo "$found"
    status=1
  fi
}

report "host/ must not include framework/ or game/" "$(includes host '' 'framework|game')"
report "framework/ must not include game/" "$(includes framework '' 'game')"

order=""
for tier in "${game_tiers[@]}"; do order+="${order:+ < }${tier// /, }"; done
for ((i = 0; i < ${#game_tiers[@]}; i++)); do
  for folder in ${game_tiers[i]}; do
    forbidden=""
    for ((j = i; j < ${#game_tiers[@]}; j++)); do
      for other in ${game_tiers[j]}; do
        [ "$other" = "$folder" ] || forbidden+="${forbidden:+|}$other"
      done
    done
    [ -n "$forbidden" ] || continue
    report "game/$folder/ must include only game/ folders below it ($order)" \
      "$(includes "game/$folder" '(game/|\.\./)' "$forbidden")"
  done
done
if [ -d game ]; then
  for dir in game/*/; do
    [ -d "$dir" ] || continue
    folder=$(basename "$dir")
    if [[ " ${game_tiers[*]} " != *" $folder "* ]]; then
      echo "game/$folder/ has no place in the folder order of game/ (game_tiers in tools/check-layers.sh)"
      status=1
    fi
  done
fi

[ "$status" -eq 0 ] && echo "layers: host/ and framework/ include only downwards; game/: $order"
exit "$status"
