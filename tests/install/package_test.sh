#!/usr/bin/env bash
# The Debian package as a distribution takes it: installed with apt on a fresh system and played there
# by a user of no privileges (tools/package.sh --fresh, which checks the licence files, the data folder
# and the desktop files too); lintian-clean at --pedantic; and built a second time, from a copy of the
# tree in another folder, to the same bytes, the debug package included.
# usage: tests/install/package_test.sh   (needs root or sudo, and Debian's mirror for the fresh system)
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0 failed=0
check() {
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $*" >&2; fi
}
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

start=$SECONDS
check tools/package.sh --fresh
echo "package test: built, installed on a fresh system and played in $((SECONDS - start)) s"
debs=(build/package/quarro_*.deb build/package/quarro-dbgsym_*.ddeb)
check lintian --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 "${debs[0]}"

# The same tree elsewhere: no path of the first folder may show in what is built.
copy="$tmp/elsewhere/quarro"
mkdir -p "$copy"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
start=$SECONDS
(cd "$copy" && tools/package.sh >"$tmp/second.log" 2>&1) || { cat "$tmp/second.log" >&2; exit 1; }
echo "package test: built again in $copy in $((SECONDS - start)) s"
same() {
  cmp "$1" "$2" && return 0
  # Where they differ, for whoever has to find out why.
  mkdir -p "$tmp/a" "$tmp/b"
  dpkg-deb -R "$1" "$tmp/a" && dpkg-deb -R "$2" "$tmp/b" && diff -rq "$tmp/a" "$tmp/b" >&2
  return 1
}
for deb in "${debs[@]}"; do check same "$deb" "$copy/$deb"; done

echo "package test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
