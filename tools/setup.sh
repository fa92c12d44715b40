#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libpng-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev nlohmann-json3-dev libsqlite3-dev libnotify-dev libnotify-bin libglm-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang-format python3
  # The record and replay test drives a real X window with xdotool and captures it with xwd.
  xdotool x11-apps
  python3-pil gzip desktop-file-utils appstream man-db groff-base dpkg-dev file mmdebstrap
  glslang-tools clang libclang-rt-14-dev time
  # The desktop's reminders and shares: a private session bus with a recording notification server
  # (python3-dbus on GLib's main loop), and the clipboard's picture through xclip.
  dbus-daemon python3-dbus python3-gi xclip
  # The window test under Xvfb: xwininfo and xprop read the windows, and SDL's message box draws with the
  # X server's core fonts.
  x11-utils xfonts-base
  # The compiler cache the builds go through when it is there (CMakeLists.txt, tools/build-web.sh).
  ccache
  # The package's checks: lintian, and binutils' objcopy and readelf for its debug package.
  lintian binutils
  # The web build: Debian's emscripten and the tools that build its libraries from Debian's source
  # packages (tools/build-web-deps.sh: apt-get source needs dpkg-dev and xz-utils, SQLite's amalgamation
  # tclsh), and headless Chromium with Node.js for its browser tests.
  emscripten binaryen make gcc tcl xz-utils brotli nodejs chromium
)

# npm comes with a nodejs that bundles it (and conflicts with Debian's npm); Debian's nodejs needs it.
ensure_npm() {
  command -v npm >/dev/null && return 0
  echo "setup: installing npm"
  "${apt_get[@]}" install -y -qq --no-install-recommends npm
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# A machine still installing at boot holds the package manager's lock: apt-get waits for it (and says so)
# instead of failing at once.
lock_wait=300
apt_get=("${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_wait")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_npm
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
echo "setup: if another install holds the package manager, waiting up to $((lock_wait / 60)) minutes for it"
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
ensure_npm
echo "setup: done"
