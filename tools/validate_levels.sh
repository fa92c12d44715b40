#!/usr/bin/env bash
# Level validation. The autoplay bot plays each authored level and the random levels 6 to 10 composed
# with seeds 1 to 20, headless, each in a fresh data folder. Each level is then played again on the same
# composition with one tap and no steering, and each random level with a blind sweep (the hole dragged
# from one side to the other and back, the whole range in each 40 frames): both must break the ball.
# Each group of the random pool is played alone in a level the same three ways. The pool's groups must
# also hold at least as many solids as the fourth level's groups on average, use all eight obstacle
# kinds, and be both turning and standing ones. Prints the runs, the pool's groups and the figures;
# exits non-zero on any problem, naming it.
#
#   tools/validate_levels.sh [path/to/quarro]     (default: build/release/app/quarro)
#   QUARRO_VALIDATE_JOBS=N runs N games at once (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/validate_levels.py "${1:-build/release/app/quarro}"
