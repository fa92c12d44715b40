#!/usr/bin/env bash
# Renders the metainfo's screenshots with the game's own --screenshot, into data/screenshots/ (published
# under the homepage's screenshots/). Each run starts from a fresh data folder with a fixed seed.
# usage: tools/make_screenshots.sh [QUARRO]   (default: build/release/app/quarro)
set -euo pipefail
cd "$(dirname "$0")/.."
quarro=${1:-build/release/app/quarro}
out=data/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# name, then the arguments of its run.
shots=(
  "title --frames 40"
  "play --frames 330 --autoplay --seed 3"
)
for shot in "${shots[@]}"; do
  read -r name args <<<"$shot"
  # shellcheck disable=SC2086 # the arguments are words
  "$quarro" --screenshot "$work/$name.png" $args --data-dir "$work/data-$name" >/dev/null
  mv "$work/$name.png" "$out/$name.png"
  echo "make_screenshots: wrote $out/$name.png"
done
