#!/usr/bin/env bash
# Sets up, builds and runs the test suites (unit, integration, render, content, crash injection).
#
#   tools/run-tests.sh            the release suite
#   tools/run-tests.sh sanitize   the same tests built with address + undefined-behaviour sanitizers,
#                                 assertions on
#   tools/run-tests.sh fuzz       the libFuzzer targets (clang), each a short run over its corpus
#   tools/run-tests.sh web        the web build (tools/build-web.sh) in headless Chromium, against the
#                                 native release binary (build/release/app/quarro, built by the release suite)
#   tools/run-tests.sh all        all four, release first
#   tools/run-tests.sh package    the Debian package: two builds to the same bytes, lintian, and a fresh
#                                 system (mmdebstrap) it is installed on and played in (about nine
#                                 minutes; not part of "all")
#
# QUARRO_PRESET=<preset> still picks a single suite by its preset name.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:-${QUARRO_PRESET:-release}}
case "$suite" in
  package) tools/setup.sh && exec tests/install/package_test.sh ;;
  all) presets=(release sanitize fuzz web) ;;
  release | sanitize | fuzz | debug | web) presets=("$suite") ;;
  *) echo "usage: tools/run-tests.sh [release|sanitize|fuzz|web|all|package]" >&2; exit 2 ;;
esac

# The browser tests: build the page, install the pinned test packages, run them with Node's runner.
web_suite() {
  [[ -x "${QUARRO_NATIVE:-build/release/app/quarro}" ]] || {
    echo "web suite: no native build to compare with; run tools/run-tests.sh release first" >&2
    return 1
  }
  [[ -x tools/build-web.sh ]] || { echo "web suite: tools/build-web.sh is missing" >&2; return 1; }
  tools/build-web.sh
  (cd tests/web && npm ci --no-audit --no-fund && node --test ./*.test.mjs)
}

tools/setup.sh
for preset in "${presets[@]}"; do
  echo "== $preset suite"
  start=$SECONDS
  if [[ "$preset" == web ]]; then
    web_suite
  else
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
  fi
  echo "== $preset suite passed in $((SECONDS - start)) s"
done
