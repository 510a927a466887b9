#!/usr/bin/env bash
# Makes <build>/contact_sheet.png: every line art of catalog.txt, scaled down on white, one row
# per gallery group in catalogue order, each picture under its name, its colourable regions
# and its smallest colourable region in pixels (velurim_linecheck stats).
#
# usage: assets/pictures/contact_sheet.sh [build dir] [extra image...]
#   build dir defaults to build; build the velurim_assets target there first.
#   Each extra image (the interface sheet from assets/ui/contact_sheet.sh, say) is appended
#   below the pictures. Needs ImageMagick (montage, convert).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
[ $# -gt 0 ] && shift
sprites=$build/assets/sprites
linecheck=$build/tools/linecheck/velurim_linecheck
out=$build/contact_sheet.png
font=/usr/share/fonts/truetype/andika/Andika-Regular.ttf
[ -f "$font" ] || font=DejaVu-Sans

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row=0
rows=()
while read -r kind rest; do
  case "$kind" in '' | '#'*) continue ;; esac
  title=$kind
  names=$rest
  if [ "$kind" = pack ] || [ "$kind" = limited ]; then
    title="$kind ${rest%% *}"
    names=${rest#* }
  fi
  tiles=()
  count=0
  for name in $names; do
    art=$sprites/${name}lineArt.png
    if [ ! -f "$art" ]; then
      echo "contact_sheet: $art is missing; build the velurim_assets target first" >&2
      exit 1
    fi
    read -r regions smallest _ < <("$linecheck" stats "$art")
    tiles+=(-label "$name\n$regions regions, ${smallest}px" "$art")
    count=$((count + 1))
  done
  row=$((row + 1))
  montage -font "$font" -pointsize 16 -title "$title" "${tiles[@]}" -background white \
    -geometry 160x201+8+8 -tile "${count}x1" "$work/row$(printf %02d $row).png"
  rows+=("$work/row$(printf %02d $row).png")
done < "$here/catalog.txt"

convert "${rows[@]}" "$@" -background white -gravity west -append +repage -depth 8 "$out"
echo "contact_sheet: wrote $out"
