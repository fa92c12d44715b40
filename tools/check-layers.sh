#!/usr/bin/env bash
# The layers include only downwards: host/ nothing of framework/ or game/, framework/ nothing of game/.
# Prints every offending include with its file and line; exits 1 when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0
check() {
  local layer=$1 forbidden=$2
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($forbidden)/" "$layer" || true)
  if [ -n "$found" ]; then
    echo "$layer/ must not include ${forbidden//|// or }/:"
    echo "$found"
    status=1
  fi
}
check host 'framework|game'
check framework 'game'
[ "$status" -eq 0 ] && echo "layers: host/ and framework/ include only downwards"
exit "$status"
