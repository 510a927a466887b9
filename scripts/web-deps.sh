#!/usr/bin/env bash
# Builds the C libraries of the browser build (zlib, libspng, FreeType, SDL2, SDL2_ttf,
# SDL2_mixer) from Debian's source packages with Emscripten, once, into a cache folder outside
# the clone: $VELURIM_WEB_CACHE (default ~/.cache/velurim-web), so that a later `make web`, or a
# fresh clone, reuses them.
#
# The cache, under one folder per emcc version:
#   libs/<name>-<recipe>/   one library's install tree (include/, lib/) and its licence
#                           (share/doc/<name>/copyright and version, from the source package)
#   prefix-<recipes>/       the six libraries merged: the prefix the app's build links from
#   lock                    held (flock) while anything is built or published
#   tmp/                    private work folders of builds under way
#   logs/                   the last log of each library's build
# A library's recipe names how it is made (the emcc version, the source package's version, the
# build function below and its dependencies' recipes): a library whose recipe is unchanged is
# not built again, and one whose recipe changed is built anew beside the old one.
#
# Any number of clones may run this at once. A published folder is never changed: each library
# is fetched, built and installed (DESTDIR) inside a private work folder and renamed into place
# only when complete, and the merged prefix likewise, so a reader sees a whole library or none.
# Building takes the cache's lock: a second build waits, then finds the libraries the first one
# published and builds nothing. A build that is killed leaves only its work folder in tmp/.
#
# Only what the app uses is built: static libraries, no shared ones, no docs, tests, examples
# or samples; SDL2_ttf without HarfBuzz (Portuguese needs no shaping); SDL2_mixer with WAV only
# (every sound is a WAV file). Independent libraries build side by side, sharing $JOBS jobs.
#
#   scripts/web-deps.sh                  # builds what is missing; quiet when all is current
#   scripts/web-deps.sh --print-prefix   # the merged prefix for the current recipes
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
libs="$root/libs"

# What each library is built against (their published folders are merged into its work folder).
declare -A deps=([zlib]="" [libspng]="zlib" [freetype]="zlib" [libsdl2]=""
                 [libsdl2-ttf]="libsdl2 freetype zlib" [libsdl2-mixer]="libsdl2")

# The newest version of a source package the index names (apt-cache is slow: asked once each).
declare -A source_versions=()
source_version() {
  if [ -z "${source_versions[$1]+set}" ]; then
    source_versions[$1]="$(apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n1)"
  fi
  echo "${source_versions[$1]}"
}

# The recipe of one library: its published folder is libs/<name>-<recipe>.
declare -A recipes=()
recipe() {
  local name="$1"
  if [ -z "${recipes[$name]+set}" ]; then
    local d dep_recipes=""
    for d in ${deps[$name]}; do dep_recipes+="$d=$(recipe "$d") "; done
    recipes[$name]="$({
      echo "$emcc_version"
      source_version "$name"
      echo "$dep_recipes"
      declare -f "build_$name" cmake_lib publish_notice
      if [ "$name" = libsdl2 ]; then
        declare -f sdl_version sdl_checks
        cat "$here"/web-checks/libsdl2-*.cmake 2>/dev/null
      fi
      printf '%s\n' "${common_cmake[@]}"
    } | sha256sum | cut -c1-16)"
  fi
  echo "${recipes[$name]}"
}
lib_dir() { echo "$libs/$1-$(recipe "$1")"; }
# The merged prefix: named by every library's recipe.
prefix_dir() {
  local p all=""
  for p in "${packages[@]}"; do all+="$p=$(recipe "$p") "; done
  echo "$root/prefix-$(echo "$all" | sha256sum | cut -c1-16)"
}

# Downloads and unpacks one Debian source package (its patches applied) into $work/src/NAME:
# the newest version first; when the mirror lacks it, the older versions the index names.
fetch() {
  local name="$1" dl="$work/dl"
  mkdir -p "$dl" "$work/src"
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
    dpkg-source --no-check -x "$(ls ./*.dsc | head -n1)" "$work/src/$name" >/dev/null
  )
}

# Runs a step with its output in the work folder's log, showing the log's end when it fails
# (the log is kept as logs/<name>.log either way).
logged() {
  local log="$work/$1.log"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "web-deps: $(basename "$log" .log) failed; the end of its log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

# Set per library by step(): $work (its private folder), $dest (its install prefix: the
# published folder's path, reached through DESTDIR=$work/dest), $deps_prefix (its dependencies,
# merged) and $step_jobs.
common_cmake=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-O2"
)

cmake_lib() {  # name, then options
  local name="$1"
  shift
  emcmake cmake -S "$work/src/$name" -B "$work/build" "${common_cmake[@]}" \
    -DCMAKE_INSTALL_PREFIX="$dest" -DCMAKE_PREFIX_PATH="$deps_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps_prefix" "$@" &&
    cmake --build "$work/build" -j "$step_jobs" &&
    DESTDIR="$work/dest" cmake --install "$work/build"
}

build_zlib() {
  cd "$work/src/zlib" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$dest" &&
    emmake make -j "$step_jobs" && emmake make install DESTDIR="$work/dest"
}
# libspng is one C file, and its CMake file cannot make a static library alone: compiled directly.
build_libspng() {
  local out="$work/dest$dest"
  mkdir -p "$work/build" "$out/include" "$out/lib" &&
    emcc -O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT=1 -I"$deps_prefix/include" \
      -c "$work/src/libspng/spng/spng.c" -o "$work/build/spng.o" &&
    emar rcs "$out/lib/libspng_static.a" "$work/build/spng.o" &&
    cp "$work/src/libspng/spng/spng.h" "$out/include/"
}
build_freetype() {  # over our zlib: its own copy would clash with it at link time
  cmake_lib freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$deps_prefix" -DFT_DISABLE_BZIP2=ON \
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
  v="$(dpkg-parsechangelog -l "$work/src/libsdl2/debian/changelog" -S Version)"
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
        "$work/build/CMakeCache.txt"
    } >"$work/$(basename "$checks")"
    mv -f "$work/$(basename "$checks")" "$root/logs/"
    echo "web-deps: SDL2 ran its configure checks; commit $root/logs/$(basename "$checks")" \
      "as scripts/web-checks/$(basename "$checks") to skip them next time" >&2
  fi
}
build_libsdl2-ttf() {
  cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$deps_prefix/lib/cmake/SDL2"
}
build_libsdl2-mixer() {
  cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$deps_prefix/lib/cmake/SDL2"
}
# The source package's licence notice (debian/copyright) and version, kept with the library:
# the notices of the browser build are made from them (scripts/notices.py).
publish_notice() {
  local doc="$work/dest$dest/share/doc/$1"
  mkdir -p "$doc" && cp "$work/src/$1/debian/copyright" "$doc/copyright" &&
    dpkg-parsechangelog -l "$work/src/$1/debian/changelog" -S Version >"$doc/version"
}

# Copies the published folders of the libraries named into $1 (a new folder).
merge_into() {
  local into="$1" p
  shift
  mkdir -p "$into"
  for p in "$@"; do cp -a "$(lib_dir "$p")/." "$into/"; done
}

# Builds one library with $2 jobs unless it is published: in a private work folder, installed
# under DESTDIR, then renamed into place.
step() {
  local name="$1" step_jobs="$2" dest work deps_prefix t0=$SECONDS
  dest="$(lib_dir "$name")"
  [ -d "$dest" ] && return 0
  work="$(mktemp -d "$root/tmp/$name.XXXXXX")"
  deps_prefix="$work/deps"
  # shellcheck disable=SC2086  # the dependencies are a list of names
  merge_into "$deps_prefix" ${deps[$name]}
  local ok=0
  if logged "$name" fetch "$name" && logged "$name" "build_$name" &&
     logged "$name" publish_notice "$name" && [ -d "$work/dest$dest" ]; then
    # rename(2) refuses to replace a folder that has files: one published meanwhile is kept.
    mv -T "$work/dest$dest" "$dest" 2>/dev/null || [ -d "$dest" ]
    ok=1
  fi
  mv -f "$work/$name.log" "$root/logs/$name.log" 2>/dev/null || true
  rm -rf "$work"
  [ $ok -eq 1 ] || return 1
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

# Every recipe once, in this shell (the steps run in subshells that inherit them).
for p in "${packages[@]}"; do recipe "$p" >/dev/null; done
prefix="$(prefix_dir)"
if [ "${1:-}" = "--print-prefix" ]; then
  echo "$prefix"
  exit 0
fi
[ -d "$prefix" ] && exit 0

mkdir -p "$libs" "$root/tmp" "$root/logs"
exec 9>"$root/lock"
if ! flock -n 9; then
  echo "web-deps: another build of the web libraries holds $root/lock; waiting for it"
  flock 9
fi
# Work folders are made only under the lock: any left now belongs to a build that was killed.
rm -rf "${root:?}/tmp/"*
# The build that held the lock may have published everything this one needs.
if [ ! -d "$prefix" ]; then
  todo=0
  for p in "${packages[@]}"; do [ -d "$(lib_dir "$p")" ] || todo=1; done
  if [ $todo -eq 1 ]; then
    echo "web-deps: building the libraries into $libs (once; later builds reuse them)"
    start=$(date +%s)
    # SDL2 is most of the work (its configure step alone is long): it starts as soon as zlib,
    # which everything else waits for, is done, with all jobs but one (all of them on 1 or 2)
    # beside the two small libraries.
    most=$(( jobs > 2 ? jobs - 1 : jobs ))
    half=$(( jobs > 1 ? jobs / 2 : 1 ))
    phase "zlib:$jobs"
    phase "libsdl2:$most" freetype:1 libspng:1
    phase "libsdl2-mixer:$half" "libsdl2-ttf:$half"
    echo "web-deps: done in $(($(date +%s) - start)) s"
  fi
  work="$(mktemp -d "$root/tmp/prefix.XXXXXX")"
  merge_into "$work/prefix" "${packages[@]}"
  mv -T "$work/prefix" "$prefix" 2>/dev/null || [ -d "$prefix" ]
  rm -rf "$work"
fi
