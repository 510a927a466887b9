#!/usr/bin/env bash
# Makes <build>/ui_contact_sheet.png: every interface sprite on a grey checkered background (so
# white-on-transparent shapes show), the brush stamps enlarged, a few sprites tinted the way the
# app tints them, and test strokes painted with each stamp.
#
# usage: assets/ui/contact_sheet.sh [build dir]     (default: build; run after building the
#        velurim_assets target there). Needs ImageMagick (montage, convert); the strokes also
#        need python3 and are left out without it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
sprites=$build/assets/sprites
out=$build/ui_contact_sheet.png
font=/usr/share/fonts/truetype/andika/Andika-Regular.ttf
[ -f "$font" ] || font=DejaVu-Sans

if [ ! -d "$sprites" ]; then
  echo "contact_sheet: $sprites is missing; build the velurim_assets target first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=()
for svg in "$here"/svg/*.svg; do
  name=$(basename "$svg" .svg)
  [ "$name" = common ] && continue
  names+=("$name")
done

missing=0
for name in "${names[@]}"; do
  if [ ! -f "$sprites/$name.png" ]; then
    echo "contact_sheet: $name.png was not built" >&2
    missing=1
  fi
done
[ $missing -eq 0 ] || exit 1

checker=(-background '#9a9a9a' -texture pattern:checkerboard)
label=(-font "$font" -pointsize 15 -fill '#202020')

# 1. interface sprites, each fitted into a 180 px box, with its name and pixel size
tiles=()
for name in "${names[@]}"; do
  size=$(identify -format '%wx%h' "$sprites/$name.png")
  tiles+=(-label "$name $size" "$sprites/$name.png")
done
montage "${label[@]}" "${tiles[@]}" "${checker[@]}" -geometry '180x180>+8+8' -tile 10x \
  "$work/1_sprites.png"

# 2. brush stamps, scaled up without smoothing: 4x, small ones to 64 px, large ones 2x
tiles=()
for n in $(seq -w 0 24); do
  f=$sprites/stamp$n.png
  size=$(identify -format '%w' "$f")
  scale=$((size <= 16 ? 6400 / size : (size <= 64 ? 400 : 200)))
  convert "$f" -filter point -resize "${scale}%" "$work/stamp$n.png"
  tiles+=(-label "stamp$n ${size}px" "$work/stamp$n.png")
done
montage "${label[@]}" "${tiles[@]}" "${checker[@]}" -geometry '256x256>+8+8' -tile 5x "$work/2_stamps.png"

# 3. tinting as the app does it (image colour multiplies the sprite): tool icon with its colour
#    overlay, colour buttons, a pressed gate digit, the eyedropper ring
tint() { convert "$1" -channel RGB -fill "$2" -colorize 100 +channel "$3"; }
multiply() { convert "$1" \( -size "$(identify -format '%wx%h' "$1")" xc:"$2" \) \
  -compose Multiply -composite "$1" -compose Dst_In -composite "$3"; }
tiles=()
colours=('#E8334A' '#FF9F1C' '#2E9E4F' '#1F6FE0' '#8E5CF7' '#FF70A6' '#222222')
for i in 0 1 2 3 4 5 6; do
  tint "$sprites/toolColor$i.png" "${colours[$i]}" "$work/c$i.png"
  convert "$sprites/toolIcon$i.png" "$work/c$i.png" -composite "$work/tool$i.png"
  tiles+=(-label "toolIcon$i+toolColor$i" "$work/tool$i.png")
done
for c in '#FFFFFF' '#E8334A' '#FFD23F' '#202020'; do
  multiply "$sprites/colorButton.png" "$c" "$work/btn$c.png"
  convert "$work/btn$c.png" "$sprites/colorCheck.png" -composite "$work/btnc$c.png"
  tiles+=(-label "colorButton $c" "$work/btnc$c.png")
done
multiply "$sprites/digit5.png" '#FFEB04' "$work/digit.png"
tiles+=(-label "digit5 pressed" "$work/digit.png")
multiply "$sprites/colorRingFill.png" '#3DC46E' "$work/fill.png"
convert "$work/fill.png" "$sprites/colorRingBorder.png" -composite "$work/ring.png"
tiles+=(-label "colour ring" "$work/ring.png")
montage "${label[@]}" "${tiles[@]}" "${checker[@]}" -geometry '180x180>+8+8' -tile 10x \
  "$work/3_tinted.png"

# 4. strokes painted with the stamps
parts=("$work/1_sprites.png" "$work/3_tinted.png" "$work/2_stamps.png")
if command -v python3 >/dev/null; then
  python3 "$here/stroke_preview.py" "$sprites" "$work/4_strokes.png"
  parts+=("$work/4_strokes.png")
fi

convert "${parts[@]}" -background '#9a9a9a' -gravity center -append +repage -depth 8 "$out"
echo "contact_sheet: wrote $out"
