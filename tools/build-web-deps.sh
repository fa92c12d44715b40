#!/usr/bin/env bash
# Builds the web build's third-party libraries (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, Bullet, SQLite,
# freetype, libpng, zlib) as static WebAssembly libraries, from Debian's own source packages
# (apt-get source) with Debian's emscripten, and installs them into a prefix outside the clone.
#
#   tools/build-web-deps.sh                 build what is missing; the last stdout line is the prefix
#   tools/build-web-deps.sh --print-prefix  print the prefix path only, build nothing
# (--build-one is the script's own step that builds one library in a process of its own.)
#
# Cache: ${QUARRO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarro-web}
#   sources/<package>_<version>/   the unpacked Debian source packages, shared by every key
#   <key>/prefix/                  include/, lib/*.a, lib/cmake/, lib/pkgconfig/
#   <key>/build/<library>/         build trees
#   <key>/logs/<library>.log       the full output of each library's build
#   <key>/versions.txt             what the key stands for
# The key names the emscripten version and a digest of every source package version and of this script,
# so a changed package or recipe builds into a new prefix and an unchanged one is reused. One run at a
# time per cache (a lock); a failed library leaves no stamp and is rebuilt by the next run.
#
# QUARRO_WEB_JOBS sets the parallel jobs (default: the cores, at most 8). Measured on 15 shared cores:
# cold 4 to 6.5 min with 8 jobs (by the machine's load), 5.5 min with 2, sources fetched included; most
# of it is SDL2's configure, some 300 compiler checks one after another, while the other libraries
# build beside it. A cache hit takes about 1.5 s.
# shellcheck disable=SC2016 # single-quoted $names are meant literally: pkg-config variables, JS names
set -euo pipefail

script_path=$(readlink -f "${BASH_SOURCE[0]}")
cache_root=${QUARRO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quarro-web}
jobs=${QUARRO_WEB_JOBS:-$(nproc)}
[ "$jobs" -le 8 ] || jobs=8

# Library name, Debian source package.
libraries=(
  zlib:zlib
  libpng:libpng1.6
  sdl2:libsdl2
  sdl2_image:libsdl2-image
  freetype:freetype
  sdl2_ttf:libsdl2-ttf
  sdl2_mixer:libsdl2-mixer
  bullet:bullet
  sqlite:sqlite3
)

say() { echo "web-deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The .dsc names `apt-get source` would fetch for every package (read off its plan, no download).
planned_sources() {
  local entry pkgs=()
  for entry in "${libraries[@]}"; do pkgs+=("${entry#*:}"); done
  { apt-get source --print-uris -qq "${pkgs[@]}" 2>/dev/null || true; } | { grep -o "[^ ']*\.dsc " || true; } |
    tr -d ' '
}

# Adds deb-src entries mirroring the machine's Debian deb entries (same mirrors, same suites) when no
# deb-src entry exists yet, then refreshes the package lists.
ensure_deb_src() {
  local lists=/etc/apt/sources.list.d
  if ! grep -qsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list "$lists"/*.sources "$lists"/*.list; then
    if [ -f "$lists/debian.sources" ]; then
      say "adding deb-src entries like $lists/debian.sources as $lists/quarro-src.sources"
      sed -E 's/^Types:.*/Types: deb-src/' "$lists/debian.sources" | as_root tee "$lists/quarro-src.sources" >/dev/null
    elif grep -qsE '^deb ' /etc/apt/sources.list; then
      say "adding deb-src lines like /etc/apt/sources.list as $lists/quarro-src.list"
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee "$lists/quarro-src.list" >/dev/null
    fi
  fi
  say "refreshing the package lists"
  as_root apt-get update -qq >/dev/null
  [ -n "$(planned_sources)" ] || die "apt-get source finds no source packages: check the deb-src entries"
}

declare -A version package
compute_key() {
  local entry lib pkg manifest dsc plan
  plan=$(planned_sources)
  if [ -z "$plan" ]; then
    ensure_deb_src
    plan=$(planned_sources)
  fi
  command -v emcc >/dev/null || die "emcc is missing: run tools/setup.sh"
  manifest="emscripten $(dpkg-query -W -f='${Version}' emscripten)"$'\n'
  manifest+="llvm $(dpkg-query -W -f='${Version}' llvm-14 2>/dev/null || echo unknown)"$'\n'
  for entry in "${libraries[@]}"; do
    lib=${entry%%:*}
    pkg=${entry#*:}
    dsc=$(grep "^${pkg}_" <<<"$plan" | head -n1) || die "no source package $pkg"
    dsc=${dsc%.dsc}
    version[$lib]=${dsc#"$pkg"_}
    package[$lib]=$pkg
    manifest+="$pkg ${version[$lib]}"$'\n'
  done
  # The recipe is this script less its comment lines: a comment does not change what it builds.
  manifest+="recipe $(grep -vE '^[[:space:]]*#' "$script_path" | sha256sum | cut -c1-16)"$'\n'
  versions_text=$manifest
  local emver
  emver=$(dpkg-query -W -f='${Version}' emscripten)
  key="emscripten-${emver%%~*}-$(printf '%s' "$manifest" | sha256sum | cut -c1-12)"
  work="$cache_root/$key"
  prefix="$work/prefix"
}

# Unpacks a source package (with Debian's patches applied) once per version; prints its folder.
fetch_source() {
  local pkg=$1 ver=$2 dir="$cache_root/sources/${1}_${2}"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    # The .dsc name leaves out the epoch (zlib's 1:) that apt-get wants in pkg=version.
    local full
    full=$(apt-cache showsrc --only-source "$pkg" |
      awk -v want="$ver" '/^Version: / { v = $2; sub(/^[0-9]+:/, "", v); if (v == want) { print $2; exit } }')
    [ -n "$full" ] || die "no version $ver of source package $pkg"
    (cd "$dir" && apt-get source -qq "$pkg=$full") >"$dir.log" 2>&1 || die "apt-get source $pkg=$full failed: see $dir.log"
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_build() {
  local src=$1 build=$2
  shift 2
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

# SDL2_image, SDL2_ttf and SDL2_mixer install a .pc file only when built shared. These name the static
# archives with their dependencies in Libs, so `pkg-config --libs` (and CMake's pkg_check_modules) links
# them whole. Full archive paths, not -l: emcc turns -lSDL2_mixer into its own downloaded port.
write_pc() {
  local name=$1 description=$2 version_number=$3 requires=$4 libs=$5
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description (static, WebAssembly)
Version: $version_number
Requires: $requires
Libs: $libs
Cflags: -I\${includedir}/SDL2
EOF
}

upstream_version() {
  echo "${lib_version%%+*}"
}

build_zlib() {
  local src=$1 build=$2
  rm -rf "$build"
  cp -a "$src" "$build"
  cd "$build"
  CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" --libdir="$prefix/lib"
  emmake make -j "$jobs" libz.a
  emmake make install
}

build_libpng() {
  cmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON
}

# SDL2's JavaScript calls two of emscripten's library functions that a link includes only on request;
# sdl2.pc asks for them, so every program linking SDL2 through pkg-config gets them. A program that sets
# DEFAULT_LIBRARY_FUNCS_TO_INCLUDE itself replaces this list and must name both.
build_sdl2() {
  cmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  local funcs="$prefix/share/quarro-web/sdl2-js-functions.txt"
  mkdir -p "${funcs%/*}"
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$funcs"
  sed -i "s|^Libs: .*|& -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$funcs|" "$prefix/lib/pkgconfig/sdl2.pc"
}

build_sdl2_image() {
  cmake_build "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  write_pc SDL2_image "image loading for SDL2, PNG only" "$(upstream_version)" "sdl2 zlib" \
    '${libdir}/libSDL2_image.a ${libdir}/libpng16.a'
}

# FreeType takes the zlib built here: without it, it compiles its own copy of zlib into ftgzip, whose
# exported symbols then clash with libz (which libpng needs) at link time.
build_freetype() {
  cmake_build "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

build_sdl2_ttf() {
  cmake_build "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  write_pc SDL2_ttf "TrueType fonts for SDL2" "$(upstream_version)" "sdl2 freetype2 zlib" \
    '${libdir}/libSDL2_ttf.a'
}

build_sdl2_mixer() {
  cmake_build "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
  write_pc SDL2_mixer "audio mixer for SDL2, WAV only" "$(upstream_version)" "sdl2" \
    '${libdir}/libSDL2_mixer.a'
}

build_bullet() {
  cmake_build "$1" "$2" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON -DUSE_DOUBLE_PRECISION=OFF -DBULLET2_MULTITHREADING=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_INSTALL_LIBDIR=lib -DLIB_DESTINATION=lib
}

# The amalgamation is generated by the source tree's own native tools (configure && make sqlite3.c),
# then compiled once with emcc. No threads on the web; no extension loading (no dlopen there).
build_sqlite() {
  local src=$1 build=$2 version_number
  rm -rf "$build"
  mkdir -p "$build"
  cd "$build"
  "$src/configure" --disable-tcl >/dev/null
  make -j "$jobs" sqlite3.c sqlite3.h
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_MATH_FUNCTIONS \
    -c sqlite3.c -o sqlite3.o
  emar rcs libsqlite3.a sqlite3.o
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/"
  cp libsqlite3.a "$prefix/lib/"
  version_number=$(sed -n 's/^#define SQLITE_VERSION  *"\(.*\)"/\1/p' sqlite3.h)
  cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine (WebAssembly, no threads)
Version: $version_number
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}

emscripten_env() {
  # Debian's emscripten runs its JavaScript tools with the node on the path, which may not search
  # Debian's node modules (acorn).
  if ! node -e 'require("acorn")' >/dev/null 2>&1; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  fi
  # pkg-config inside the builds sees only the prefix, never the desktop libraries.
  export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
  unset PKG_CONFIG_PATH
}

# Builds one library unless its stamp says it is built; its output goes to its log.
build_one() {
  local lib=$1 pkg=$2 src log start=$SECONDS
  if [ -f "$work/stamps/$lib" ]; then
    say "$lib ${version[$lib]}: cached"
    return 0
  fi
  src=$(fetch_source "$pkg" "${version[$lib]}") || return 1
  log="$work/logs/$lib.log"
  # A process of its own, so that its first failing command stops it (errexit does not hold inside a
  # function whose status is being tested).
  if ! "$script_path" --build-one "$lib" "$src" "$work/build/$lib" "$prefix" "$jobs" "${version[$lib]}" \
    >"$log" 2>&1 </dev/null; then
    tail -n 15 "$log" >&2
    say "$lib ${version[$lib]}: build failed, full log: $log"
    return 1
  fi
  touch "$work/stamps/$lib"
  say "$lib ${version[$lib]}: built in $((SECONDS - start)) s"
}

build_chain() {
  local lib
  for lib in "$@"; do build_one "$lib" "${package[$lib]}" || return 1; done
}

# Ends a process this script started and everything it started in turn, children first.
stop_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}

pending() {
  local lib
  for lib in "$@"; do [ -f "$work/stamps/$lib" ] || return 0; done
  return 1
}

main() {
  local print_only=false
  case "${1:-}" in
    --print-prefix) print_only=true ;;
    --build-one)
      local lib=$2 src=$3 build=$4
      prefix=$5 jobs=$6 lib_version=$7
      emscripten_env
      set -x
      "build_$lib" "$src" "$build"
      return
      ;;
    "") ;;
    *) die "usage: tools/build-web-deps.sh [--print-prefix]" ;;
  esac
  compute_key
  if $print_only; then
    echo "$prefix"
    return
  fi
  mkdir -p "$work/logs" "$work/stamps" "$work/build"
  printf '%s' "$versions_text" >"$work/versions.txt"
  # One run at a time per cache: the unpacked sources are shared by every key.
  exec 9>"$cache_root/lock"
  flock 9

  # SDL2's configure runs some 300 compiler checks one after another, so it runs beside the libraries
  # that do not need it, the cores split between the two; the SDL2 add-ons follow both.
  local sdl2_chain=(sdl2) other_chain=(zlib libpng freetype bullet sqlite)
  local addons=(sdl2_image sdl2_ttf sdl2_mixer) all_jobs=$jobs sdl2_pid status=0
  if pending "${sdl2_chain[@]}" && pending "${other_chain[@]}"; then
    jobs=$(((all_jobs + 1) / 2))
  fi
  build_chain "${sdl2_chain[@]}" &
  sdl2_pid=$!
  if ! build_chain "${other_chain[@]}"; then
    status=1
    stop_tree "$sdl2_pid"
  fi
  wait "$sdl2_pid" || status=1
  [ "$status" -eq 0 ] || die "stopped: a library failed to build"
  jobs=$all_jobs
  build_chain "${addons[@]}" || die "stopped: a library failed to build"
  echo "$prefix"
}

main "$@"
