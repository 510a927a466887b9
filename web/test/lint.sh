#!/usr/bin/env bash
# `make lint` (and the start of `make test-web`): the project's JavaScript checked by eslint
# (eslint.config.cjs) and by prettier (.prettierrc.json), from the packages pinned in
# web/test/package-lock.json. A problem is named with its file and line, and the run fails.
#
#   web/test/lint.sh          check
#   web/test/lint.sh --fix    format the files with prettier and apply eslint's fixes
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/modules.sh"

cd "$repo"
files=(platform/web/*.js web/sw.js.in web/test/*.js bench/*.js eslint.config.cjs)
eslint=(node "$modules/node_modules/eslint/bin/eslint.js" --max-warnings 0)
prettier=(node "$modules/node_modules/prettier/bin/prettier.cjs")
if [ "${1:-}" = "--fix" ]; then
  "${prettier[@]}" --write --log-level warn "${files[@]}"
  "${eslint[@]}" --fix "${files[@]}"
  exit 0
fi
status=0
"${eslint[@]}" "${files[@]}" || status=1
"${prettier[@]}" --check --log-level warn "${files[@]}" || {
  echo "lint: not formatted as prettier formats it (web/test/lint.sh --fix formats it)" >&2
  status=1
}
[ "$status" -eq 0 ] && echo "lint: ${#files[@]} JavaScript files clean (eslint, prettier)"
exit "$status"
