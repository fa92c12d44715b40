#!/usr/bin/env bash
# Builds the Debian package build/package/quarro_<version>_<arch>.deb with CPack.
# --check: then installs it with apt on this machine (replacing an installed quarro), runs the installed
#          game headless in a fresh folder and validates its desktop files; the package stays installed.
# --fresh: then makes a minimal system of this machine's release with mmdebstrap (nothing but apt),
#          installs the package there with apt, and plays it headless and renders a screenshot
#          offscreen in a clean folder; this machine is left as it was. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=build
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  --fresh) mode=fresh ;;
  *) echo "usage: tools/package.sh [--check | --fresh]" >&2; exit 2 ;;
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

if [ "$mode" = fresh ]; then
  . /etc/os-release
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  system=$(mktemp -d)
  trap '"${sudo[@]}" rm -rf "$system"' EXIT
  # The hooks run inside the new system; a failing one fails the whole run.
  "${sudo[@]}" mmdebstrap --variant=apt --mode=root --quiet \
    --customize-hook="copy-in $deb /tmp" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")" \
    --customize-hook='chroot "$1" sh -ec "mkdir /tmp/clean && cd /tmp/clean
      quarro=\$(dpkg -L quarro | grep -E \"/(bin|games)/quarro\$\")
      \$quarro --version
      \$quarro --headless --frames 120 --data-dir /tmp/clean/data | grep \"^{\\\"frames\\\":120,\"
      \$quarro --screenshot /tmp/clean/shot.png --frames 30 --data-dir /tmp/clean/data >/dev/null
      test -s /tmp/clean/shot.png"' \
    "$VERSION_CODENAME" "$system/root"
  echo "package: installed with apt on a fresh $PRETTY_NAME, ran headless and rendered offscreen"
  exit 0
fi
[ "$mode" = check ] || exit 0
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
