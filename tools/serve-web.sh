#!/usr/bin/env bash
# Serves build/web/ (building it first when it is missing) and prints the address.
#
#   tools/serve-web.sh [PORT]          on 127.0.0.1 (PORT, else $QUARRO_WEB_PORT, else 8080)
#   tools/serve-web.sh --lan [PORT]    on every network interface, for a phone on the same network
#   tools/serve-web.sh --build ...     build (tools/build-web.sh) even when the page exists
set -euo pipefail
cd "$(dirname "$0")/.."
bind=127.0.0.1
build=0
port=${QUARRO_WEB_PORT:-8080}
for arg in "$@"; do
  case "$arg" in
    --lan) bind=0.0.0.0 ;;
    --build) build=1 ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *[!0-9]* | '') echo "serve-web: unknown argument $arg" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done
if [ "$build" = 1 ] || [ ! -f build/web/index.html ] || [ ! -f build/web/quarro.wasm ]; then
  tools/build-web.sh
fi
if [ "$bind" = 0.0.0.0 ]; then
  for address in $(hostname -I 2>/dev/null); do
    case "$address" in *:*) ;; *) echo "serve-web: on this network: http://$address:$port/" ;; esac
  done
fi
echo "serve-web: http://127.0.0.1:$port/ (Ctrl-C stops)"
# Python's own map knows .wasm as application/wasm, which the browser's streaming compile wants.
exec python3 -m http.server "$port" --bind "$bind" --directory build/web
