#!/usr/bin/env bash
# Sets up, builds and runs the test suites (unit, integration, render, content, crash injection).
#
#   tools/run-tests.sh            the release suite
#   tools/run-tests.sh sanitize   the same tests built with address + undefined-behaviour sanitizers,
#                                 assertions on
#   tools/run-tests.sh fuzz       the libFuzzer targets (clang), each a short run over its corpus
#   tools/run-tests.sh all        all three, release first
#   tools/run-tests.sh package    the Debian package: two builds to the same bytes, lintian, and a fresh
#                                 system (mmdebstrap) it is installed on and played in (a few minutes;
#                                 not part of "all")
#
# QUARRO_PRESET=<preset> still picks a single suite by its preset name.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:-${QUARRO_PRESET:-release}}
case "$suite" in
  package) tools/setup.sh && exec tests/install/package_test.sh ;;
  all) presets=(release sanitize fuzz) ;;
  release | sanitize | fuzz | debug) presets=("$suite") ;;
  *) echo "usage: tools/run-tests.sh [release|sanitize|fuzz|all|package]" >&2; exit 2 ;;
esac

tools/setup.sh
for preset in "${presets[@]}"; do
  echo "== $preset suite"
  start=$SECONDS
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  echo "== $preset suite passed in $((SECONDS - start)) s"
done
