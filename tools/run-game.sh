#!/usr/bin/env bash
# Sets up, builds the game (the program alone: the tests and benchmarks are tools/run-tests.sh's) and
# starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quarro
exec build/release/app/quarro "$@"
