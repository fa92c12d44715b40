#!/usr/bin/env bash
# Builds the Debian package build/package/quarro_<version>_<arch>.deb with CPack, and beside it
# quarro-dbgsym_<version>_<arch>.ddeb with the program's debug information. The build uses Debian's
# hardening flags (dpkg-buildflags, hardening=+all) and takes every time stamp from the last commit
# (SOURCE_DATE_EPOCH), so building the same tree again, in any folder, gives the same bytes.
# QUARRO_PACKAGE_DIR: another build folder (default build/package).
# --check: then installs it with apt on this machine (replacing an installed quarro), runs the installed
#          game headless in a fresh folder and validates its desktop files; the package stays installed.
# --fresh: then makes a minimal system of this machine's release with mmdebstrap (nothing but apt),
#          installs the package there with apt, and has nobody (a user of no privileges) play it in a
#          fresh home folder, headless and offscreen (tools/play_installed.sh); then checks what the runs
#          printed and left, the data folder, the copyright file and the desktop files. This machine is
#          left as it was. Needs root (or sudo).
# Every build is checked by lintian, pedantic tags included: any tag fails it.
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
dir=${QUARRO_PACKAGE_DIR:-build/package}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package: not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 2; }
fi
export SOURCE_DATE_EPOCH
# Debian's flags for this architecture, bind-now included; paths of this checkout are mapped to ".".
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# The cache keeps the flags of an earlier configure; the package is always configured afresh.
rm -rf "$dir"
cmake --preset package -B "$dir" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$dir" --parallel "${QUARRO_JOBS:-6}"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(realpath --relative-to=. "$dir"/quarro_*.deb)
# CPack lists the debug package's file in its md5sums by the build folder's absolute path: the list is
# made relative again, as dpkg has it, and the package put together anew (dpkg-deb takes its times from
# SOURCE_DATE_EPOCH too).
ddeb=$(ls "$dir"/quarro-dbgsym_*.ddeb)
rm -rf "$dir/dbgsym"
dpkg-deb -R "$ddeb" "$dir/dbgsym"
sed -i 's|^\([0-9a-f]*  \)/.*/usr/lib/debug/|\1usr/lib/debug/|' "$dir/dbgsym/DEBIAN/md5sums"
find "$dir/dbgsym/usr" -type f -exec chmod 0644 {} +  # debug files are data, as dh_strip leaves them
dpkg-deb --root-owner-group --build "$dir/dbgsym" "$ddeb" >/dev/null
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

# The package is to pass lintian with its pedantic tags too; any tag fails the build.
lintian --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 "$deb"

if [ "$mode" = fresh ]; then
  . /etc/os-release
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  system=$(mktemp -d)
  trap '"${sudo[@]}" rm -rf "$system"' EXIT
  root="$system/root"
  # The hooks run inside the new system; a failing one fails the whole run. The game is played by
  # nobody (65534), a user who owns nothing but a fresh home folder (not under /tmp, which mmdebstrap
  # empties at the end).
  "${sudo[@]}" mmdebstrap --variant=apt --mode=root --quiet \
    --customize-hook="copy-in $deb tools/play_installed.sh /tmp" \
    --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")" \
    --customize-hook='mkdir "$1/home/player" && chown 65534:65534 "$1/home/player"' \
    --customize-hook='chroot --userspec=65534:65534 "$1" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
      LANG=C.UTF-8 sh /tmp/play_installed.sh /home/player' \
    "$VERSION_CODENAME" "$root"
  player="$root/home/player"
  failures=0
  fail() { echo "package: FAIL: $*" >&2; failures=$((failures + 1)); }
  . tools/desktop_checks.sh
  grep -q '^License: MIT\.' "$player/version.out" || fail "--version names no licence: $(cat "$player/version.out")"
  grep -q '^{"frames":120,' "$player/headless.out" || fail "the headless run printed no summary"
  [ -f "$player/.local/share/quarro/save.db" ] || fail "no save file in the player's data folder"
  [ -s "$player/shot.png" ] || fail "the offscreen run wrote no picture"
  for err in "$player/headless.err" "$player/shot.err"; do
    ! grep -v '^quarro: ' "$err" || fail "$(basename "$err" .err): a diagnostic without the program's name"
  done
  [ -f "$root/usr/share/games/quarro/scenes/main.json" ] || fail "no assets in /usr/share/games/quarro"
  [ ! -e "$root/usr/share/quarro" ] || fail "something installed in /usr/share/quarro"
  check_copyright "$root/usr/share/doc/quarro/copyright" LICENSE || fail "the copyright file"
  validate_desktop_entry "$root/usr/share/applications/org.quarro.Quarro.desktop" || fail "desktop-file-validate"
  validate_metainfo "$root/usr/share/metainfo/org.quarro.Quarro.metainfo.xml" data/screenshots ||
    fail "appstreamcli validate"
  [ "$failures" -eq 0 ] || exit 1
  echo "package: installed with apt on a fresh $PRETTY_NAME; played by a user of no privileges, headless and offscreen"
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
