#!/usr/bin/env bash
# Compiler launcher that appends "<CPU seconds> <output file>" for each compile to $QUARRO_TU_LOG:
#   cmake --preset release -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/bench/build/tu_time.sh
#   QUARRO_TU_LOG=/tmp/tu.log cmake --build --preset release
set -uo pipefail
log=${QUARRO_TU_LOG:-/dev/null}
out=?
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [[ "${args[i]}" == -o ]] && out=${args[i + 1]}
done
times=$(mktemp)
/usr/bin/time -f "%U %S" -o "$times" "$@"
rc=$?
read -r user sys <"$times"
rm -f "$times"
echo "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') $out" >>"$log"
exit $rc
