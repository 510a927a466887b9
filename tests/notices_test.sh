#!/usr/bin/env bash
# scripts/notices.py: the desktop program's notices name the libraries it links and the font;
# a linked library without a notice (an archive it knows no package for, or whose package left
# no copyright file) makes it fail and write nothing.
#   tests/notices_test.sh SOURCE_DIR PROGRAM
set -euo pipefail
src="$1" program="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
font=/usr/share/doc/fonts-sil-andika/copyright
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$src/scripts/notices.py" --out "$tmp/desktop" --font "$font" --binary "$program"
for name in libSDL2-2.0 libSDL2_ttf libSDL2_mixer libspng libfreetype libz 'Andika (font)'; do
  grep -q -- "^- .*$name" "$tmp/desktop" || fail "the desktop notices do not list $name"
done
grep -q "Open Font License" "$tmp/desktop" || fail "no font licence text"

# A browser prefix with zlib's notice only: zlib passes, libspng (no notice) and an archive
# of an unknown library fail.
mkdir -p "$tmp/prefix/share/doc/zlib"
echo "zlib copyright text" >"$tmp/prefix/share/doc/zlib/copyright"
echo "1:1.2.13" >"$tmp/prefix/share/doc/zlib/version"
em=/usr/share/doc/emscripten/copyright
if [ -f "$em" ]; then
  python3 "$src/scripts/notices.py" --out "$tmp/web" --font "$font" --web-prefix "$tmp/prefix" \
    --emscripten "$em" /x/libz.a || fail "zlib alone was refused"
  grep -q "zlib copyright text" "$tmp/web" || fail "zlib's notice is missing"
  grep -q "Emscripten Authors" "$tmp/web" || fail "Emscripten's notice is missing"
  for extra in /x/libspng_static.a /x/libunknown.a; do
    if python3 "$src/scripts/notices.py" --out "$tmp/bad" --font "$font" --web-prefix "$tmp/prefix" \
         --emscripten "$em" /x/libz.a "$extra" 2>"$tmp/err"; then
      fail "$extra was linked without a notice and passed"
    fi
    grep -q "$(basename "$extra")" "$tmp/err" || fail "the failure does not name $extra: $(cat "$tmp/err")"
    [ ! -e "$tmp/bad" ] || fail "a notices file was written despite $extra"
  done
fi
echo ok
