#!/usr/bin/env bash
# Builds the Debian package build/package/quarro_<version>_<arch>.deb with CPack.
# --check: then installs it with apt (replacing an installed quarro), runs the installed game headless
# in a fresh folder and validates its desktop files; the package stays installed.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: tools/package.sh [--check]" >&2; exit 2 ;;
esac

tools/setup.sh
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build/package/quarro_*.deb
cpack --preset package >/dev/null
deb=$(ls build/package/quarro_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

if command -v lintian >/dev/null; then
  # Advisory: the package is not meant for the Debian archive, so some tags are expected.
  lintian --tag-display-limit 0 "$deb" || true
fi

[ "$check" = 1 ] || exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq --reinstall "./$deb"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cd "$run"
# Debian keeps games in /usr/games, which root's PATH leaves out: ask the package where it put it.
quarro=$(dpkg -L quarro | grep -E '/(bin|games)/quarro$')
"$quarro" --version
summary=$(env -u QUARRO_ASSETS "$quarro" --headless --frames 120 --data-dir "$run/data")
echo "$summary"
case "$summary" in '{"frames":120,'*) ;; *) echo "package: the installed game printed no summary" >&2; exit 1 ;; esac
desktop-file-validate /usr/share/applications/org.quarro.Quarro.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.quarro.Quarro.metainfo.xml
man -w quarro >/dev/null
echo "package: installed and ran headless in $run"
