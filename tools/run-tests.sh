#!/usr/bin/env bash
# Sets up, builds and runs every test suite (unit, integration, render under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${QUARRO_PRESET:-release}
tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
