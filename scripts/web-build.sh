#!/usr/bin/env bash
# `make web`: the browser build in $WEB_BUILD (build-web/): index.html, velurim.js,
# velurim.wasm and velurim.data (the assets).
#
# 1. Debian's emscripten, chromium and the tools of the library build (scripts/setup-web.sh),
#    and the native build's packages (scripts/setup.sh): the assets are made by the native
#    host tools (rsvg-convert, velurim_linecheck), so the browser gets the same pixels.
# 2. The C libraries, built once into a cache outside the clone (scripts/web-deps.sh).
# 3. The native assets ($BUILD/assets), then the app with emcmake.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD:-build}"
web_build="${WEB_BUILD:-build-web}"
jobs="${JOBS:-4}"
# Debian's emcc runs its optimizer under the system node, which finds acorn only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

bash scripts/setup.sh
bash scripts/setup-web.sh
JOBS="$jobs" bash scripts/web-deps.sh
prefix="$(bash scripts/web-deps.sh --print-prefix)"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target velurim_assets velurim_fonts

# CMAKE_ARGS: build settings as `make run` takes them (the link sites, say), shell-quoted.
eval "extra=(${CMAKE_ARGS:-})"
emcmake cmake -S . -B "$web_build" -DCMAKE_BUILD_TYPE=Release \
  -DVELURIM_WEB_PREFIX="$prefix" -DVELURIM_WEB_ASSETS="$PWD/$build/assets" "${extra[@]}" >/dev/null
cmake --build "$web_build" -j "$jobs"
echo "web: $web_build/index.html"
