#!/usr/bin/env bash
# Builds the C libraries of the browser build (zlib, libspng, FreeType, SDL2, SDL2_ttf,
# SDL2_mixer) from Debian's source packages with Emscripten, once, into a cache folder outside
# the clone: $VELURIM_WEB_CACHE (default ~/.cache/velurim-web), so that a later `make web`, or a
# fresh clone, reuses them.
#
# Each library has a stamp in the cache that names its recipe (the emcc version, the source
# package's version and the build function below): a library whose recipe is unchanged is not
# built again, and one whose recipe changed is rebuilt alone.
#
# Only what the app uses is built: static libraries, no shared ones, no docs, tests, examples
# or samples; SDL2_ttf without HarfBuzz (Portuguese needs no shaping); SDL2_mixer with WAV only
# (every sound is a WAV file). Independent libraries build side by side, sharing $JOBS jobs.
#
#   scripts/web-deps.sh                  # builds what is missing; quiet when all is current
#   scripts/web-deps.sh --print-prefix   # the install prefix: "$VELURIM_WEB_CACHE/<emcc>/prefix"
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
cache="${VELURIM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velurim-web}"
jobs="${JOBS:-4}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

packages=(zlib libspng freetype libsdl2 libsdl2-ttf libsdl2-mixer)

emcc_version="$(emcc --version 2>/dev/null | head -n1)"
if [ -z "$emcc_version" ]; then
  echo "web-deps: emcc not found (scripts/setup-web.sh installs Debian's emscripten)" >&2
  exit 1
fi
root="$cache/$(echo "$emcc_version" | sha256sum | cut -c1-12)"
prefix="$root/prefix"

if [ "${1:-}" = "--print-prefix" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$root/src" "$root/build" "$root/logs" "$root/stamps" "$prefix"

# The recipe of one library: what its stamp must hold for the build in the cache to be reused.
recipe() {
  local name="$1" fn="build_$1"
  {
    echo "$emcc_version"
    apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1
    declare -f "$fn" cmake_lib
    if [ "$name" = libsdl2 ]; then
      declare -f sdl_version sdl_checks
      cat "$here"/web-checks/libsdl2-*.cmake 2>/dev/null
    fi
    printf '%s\n' "${common_cmake[@]}"
  } | sha256sum | cut -c1-16
}
current() { [ -f "$root/stamps/$1" ] && [ "$(cat "$root/stamps/$1")" = "$(recipe "$1")" ]; }

# Downloads and unpacks one Debian source package (its patches applied) into $root/src/NAME:
# the newest version first; when the mirror lacks it, the older versions the index names.
fetch() {
  local name="$1" dl="$root/dl/$1"
  rm -rf "$dl" "$root/src/$name"
  mkdir -p "$dl"
  (
    cd "$dl"
    if ! apt-get source --download-only -qq "$name" >/dev/null 2>&1; then
      local ok=0
      for v in $(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -u -r -V); do
        rm -rf ./*
        if apt-get source --download-only -qq "$name=$v" >/dev/null 2>&1; then ok=1; break; fi
      done
      [ $ok -eq 1 ] || { echo "web-deps: cannot download the source package $name" >&2; exit 1; }
    fi
    dpkg-source --no-check -x "$(ls ./*.dsc | head -n1)" "$root/src/$name" >/dev/null
  )
}

# Runs a step with its output in a log, showing the log's end when the step fails.
logged() {
  local log="$root/logs/$1.log"
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "web-deps: $(basename "$log" .log) failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

common_cmake=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-O2"
)
rm_build() { rm -rf "$root/build/$1"; }

cmake_lib() {  # name, then options
  local name="$1"
  shift
  rm_build "$name"
  emcmake cmake -S "$root/src/$name" -B "$root/build/$name" "${common_cmake[@]}" "$@" &&
    cmake --build "$root/build/$name" -j "$step_jobs" &&
    cmake --install "$root/build/$name"
}

build_zlib() {
  cd "$root/src/zlib" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$1" install
}
# libspng is one C file, and its CMake file cannot make a static library alone: compiled directly.
build_libspng() {
  local out="$root/build/libspng"
  rm_build libspng
  mkdir -p "$out" "$prefix/include" "$prefix/lib" &&
    emcc -O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT=1 -I"$prefix/include" \
      -c "$root/src/libspng/spng/spng.c" -o "$out/spng.o" &&
    emar rcs "$prefix/lib/libspng_static.a" "$out/spng.o" &&
    cp "$root/src/libspng/spng/spng.h" "$prefix/include/"
}
build_freetype() {  # over our zlib: its own copy would clash with it at link time
  cmake_lib freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
# SDL2's configure runs about 190 checks of the C library, each a compile and link with emcc
# (1 to 1.5 s each on two cores): most of the cold build. Their results depend only on emcc and
# on SDL2's source, so they are recorded once per pair in scripts/web-checks/ and handed to
# CMake as an initial cache (-C), which skips every check it holds. A pair with no file yet runs
# the checks and leaves the file to commit in $root/logs/. The subsystems the app does not use
# (joystick, haptic, HIDAPI, power, sensors, locale) are left out.
# SDL2's upstream version: a new Debian revision of the same release keeps its checks.
sdl_version() {
  local v
  v="$(dpkg-parsechangelog -l "$root/src/libsdl2/debian/changelog" -S Version)"
  v="${v#*:}"
  echo "${v%-*}"
}
sdl_checks() {  # the committed check file for this emcc and this SDL2 upstream version
  local v
  v="$(sdl_version)"
  echo "$here/web-checks/libsdl2-$(printf '%s\n%s\n' "$emcc_version" "$v" | sha256sum | cut -c1-12).cmake"
}
build_libsdl2() {
  local checks seed=()
  checks="$(sdl_checks)"
  [ -f "$checks" ] && seed=(-C "$checks")
  cmake_lib libsdl2 "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF || return 1
  if [ ! -f "$checks" ]; then
    {
      echo "# The results of SDL2's configure checks for SDL2 $(sdl_version) under"
      echo "# $emcc_version"
      echo "# (scripts/web-deps.sh, from a configure that ran them)."
      sed -n -E 's/^((HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=(.*))$/set(\2 "\3" CACHE INTERNAL "")/p' \
        "$root/build/libsdl2/CMakeCache.txt"
    } >"$root/logs/$(basename "$checks")"
  fi
}
build_libsdl2-ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}
build_libsdl2-mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

# Builds one library with $2 jobs unless its stamp is current: fetch, build, stamp.
step() {
  local name="$1" step_jobs="$2"
  current "$name" && return 0
  local t0=$SECONDS
  logged "$name" fetch "$name" && logged "$name-build" "build_$name" "$step_jobs" &&
    recipe "$name" >"$root/stamps/$name" &&
    echo "web-deps: $name in $((SECONDS - t0)) s"
}

# Runs the steps "name:jobs" side by side; fails when any fails.
phase() {
  local pids=() failed=0
  for entry in "$@"; do
    step "${entry%%:*}" "${entry##*:}" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

todo=0
for p in "${packages[@]}"; do current "$p" || todo=1; done
[ $todo -eq 1 ] || exit 0
echo "web-deps: building the libraries into $prefix (once; later builds reuse them)"
start=$(date +%s)
# SDL2 is most of the work (its configure step alone is long): it starts as soon as zlib, which
# everything else waits for, is done, with all jobs but one (all of them on 1 or 2) beside the
# two small libraries.
most=$(( jobs > 2 ? jobs - 1 : jobs ))
half=$(( jobs > 1 ? jobs / 2 : 1 ))
phase "zlib:$jobs"
phase "libsdl2:$most" freetype:1 libspng:1
phase "libsdl2-mixer:$half" "libsdl2-ttf:$half"
echo "web-deps: done in $(($(date +%s) - start)) s"
if [ ! -f "$(sdl_checks)" ]; then
  echo "web-deps: SDL2 ran its configure checks; commit $root/logs/$(basename "$(sdl_checks)")" \
    "as scripts/web-checks/$(basename "$(sdl_checks)") to skip them next time"
fi
