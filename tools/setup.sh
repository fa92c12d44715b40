#!/usr/bin/env bash
# Installs every Debian package the project builds, runs or tests with. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev nlohmann-json3-dev libsqlite3-dev libnotify-dev libnotify-bin libglm-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang-format python3
  python3-pil gzip desktop-file-utils appstream man-db groff-base dpkg-dev file mmdebstrap
  glslang-tools clang libclang-rt-14-dev time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
