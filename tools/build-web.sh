#!/usr/bin/env bash
# Builds the web page into build/web/ (index.html, quarro.js, quarro.wasm, the bundles, the icons): the
# third-party libraries first (tools/build-web-deps.sh, cached outside the clone), then the `web` preset.
#
#   tools/build-web.sh          build what changed
#   QUARRO_JOBS=N               parallel compile jobs (default 6)
set -euo pipefail
cd "$(dirname "$0")/.."
# emcc's JavaScript tools need Debian's acorn and terser.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcc >/dev/null || { echo "build-web: emcc is missing: run tools/setup.sh" >&2; exit 1; }
# emcc runs clang through ccache when it is installed, with the native build's settings (CMakeLists.txt).
if command -v ccache >/dev/null && [ "${QUARRO_CCACHE:-ON}" != OFF ]; then
  export EM_COMPILER_WRAPPER=ccache CCACHE_BASEDIR=$PWD
fi
prefix=$(tools/build-web-deps.sh | tail -n1)
[ -f "$prefix/include/SDL2/SDL.h" ] || { echo "build-web: no web libraries in $prefix" >&2; exit 1; }
QUARRO_WEB_DEPS=$prefix cmake --preset web >/dev/null
cmake --build --preset web -j "${QUARRO_JOBS:-6}"
echo "build-web: the page is in $(pwd)/build/web"
