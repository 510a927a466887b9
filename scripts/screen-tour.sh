#!/usr/bin/env bash
# The screen tour at a phone and a tablet size (tools/screentour): record every screen, or
# record again and compare with an earlier recording, pixel for pixel (the PNG coding is
# deterministic, so equal files are equal pixels).
#
#   scripts/screen-tour.sh record BUILD_DIR OUT_DIR
#   scripts/screen-tour.sh compare BUILD_DIR BASE_DIR [OUT_DIR]
#
# Exit status: 0 when every step of the tour ran (and, for compare, every screen is equal and
# none is missing or new).
set -euo pipefail
mode=${1:?record or compare}
build=${2:?build folder}
tour="$build/tools/screentour/velurim_screen_tour"
[[ -x $tour ]] || { echo "no $tour: build the velurim_screen_tour target" >&2; exit 2; }
sizes=(540x960 1536x2048)

record() {
  local out=$1 status=0
  rm -rf "$out"
  for s in "${sizes[@]}"; do
    VELURIM_QUIET=1 "$tour" "$out/$s" "$s" >"$out.$s.log" 2>&1 || {
      echo "tour at $s: steps failed (see $out.$s.log)" >&2
      status=1
    }
  done
  return $status
}

case $mode in
  record)
    record "${3:?out folder}"
    echo "recorded $(find "$3" -name '*.png' | wc -l) screens in $3"
    ;;
  compare)
    base=${3:?base folder}
    out=${4:-$build/screen-tour}
    status=0
    record "$out" || status=1
    differ=0
    while IFS= read -r f; do
      rel=${f#"$base"/}
      if [[ ! -f $out/$rel ]]; then
        echo "missing: $rel"
        differ=1
      elif ! cmp -s "$f" "$out/$rel"; then
        echo "differs: $rel"
        differ=1
      fi
    done < <(find "$base" -name '*.png' | sort)
    while IFS= read -r f; do
      rel=${f#"$out"/}
      [[ -f $base/$rel ]] || { echo "new: $rel"; differ=1; }
    done < <(find "$out" -name '*.png' | sort)
    if ((differ)); then
      echo "the screens differ from $base (this run: $out)"
      status=1
    else
      echo "all $(find "$base" -name '*.png' | wc -l) screens identical to $base"
    fi
    exit $status
    ;;
  *)
    echo "usage: $0 record|compare BUILD_DIR DIR [OUT_DIR]" >&2
    exit 2
    ;;
esac
