#!/usr/bin/env bash
# `make test-web-deps`: two builds of the web libraries started together into one new, private
# cache folder (never the shared one) must both succeed, the libraries built once between them
# (the second waits on the cache's lock, then finds them published), the same prefix printed for
# both, and nothing left half made. A third run must then build nothing and print nothing.
#
#   scripts/web-deps-test.sh [FOLDER]   the cache is made inside FOLDER (default: /tmp), and
#                                       removed when the test passes
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="$(mktemp -d "${1:-${TMPDIR:-/tmp}}/velurim-web-deps-test.XXXXXX")"
export VELURIM_WEB_CACHE="$cache"
fail() { echo "web-deps-test: FAIL: $*" >&2; echo "(the cache and the logs stay in $cache)" >&2; exit 1; }

echo "web-deps-test: two builds at once into $cache"
JOBS=2 bash "$here/web-deps.sh" >"$cache/a.out" 2>&1 & a=$!
JOBS=2 bash "$here/web-deps.sh" >"$cache/b.out" 2>&1 & b=$!
ra=0; rb=0
wait $a || ra=$?
wait $b || rb=$?
for x in a b; do sed "s/^/  $x: /" "$cache/$x.out"; done
[ $ra -eq 0 ] && [ $rb -eq 0 ] || fail "the builds ended with $ra and $rb"

builders=$(cat "$cache/a.out" "$cache/b.out" | grep -c 'building the libraries' || true)
waiters=$(cat "$cache/a.out" "$cache/b.out" | grep -c 'waiting for it' || true)
[ "$builders" -eq 1 ] && [ "$waiters" -eq 1 ] || fail "$builders builders and $waiters waiters, not 1 and 1"
for p in zlib libspng freetype libsdl2 libsdl2-ttf libsdl2-mixer; do
  n=$(cat "$cache/a.out" "$cache/b.out" | grep -c "^web-deps: $p in " || true)
  [ "$n" -eq 1 ] || fail "$p was built $n times"
done

pa="$(bash "$here/web-deps.sh" --print-prefix)"
[ -d "$pa" ] || fail "the printed prefix $pa does not exist"
for lib in SDL2 SDL2_ttf SDL2_mixer freetype spng_static z; do
  [ -s "$pa/lib/lib$lib.a" ] || fail "no lib$lib.a in $pa"
done
for p in zlib libspng freetype libsdl2 libsdl2-ttf libsdl2-mixer; do
  [ -s "$pa/share/doc/$p/copyright" ] && [ -s "$pa/share/doc/$p/version" ] ||
    fail "no licence notice of $p in $pa"
done
root="$(dirname "$pa")"
[ -z "$(ls -A "$root/tmp")" ] || fail "work folders left: $(ls "$root/tmp")"
[ "$(ls "$root/libs" | wc -l)" -eq 6 ] || fail "libs/ holds $(ls "$root/libs" | tr '\n' ' ')"

out="$(JOBS=2 bash "$here/web-deps.sh" 2>&1)" || fail "the third run failed: $out"
[ -z "$out" ] || fail "the third run printed: $out"
echo "web-deps-test: ok (one build, one wait, every library published once)"
rm -rf "$cache"
