#!/usr/bin/env bash
# `make test-web`: serves the browser build and drives it in Debian's headless chromium through
# the DevTools protocol (web_test.js). puppeteer-core (npm, pinned by package-lock.json) is
# installed once into the cache beside the web libraries, outside the clone (modules.sh); it
# talks to the system chromium and never downloads a browser.
#
#   web/test/run.sh [WEB_BUILD]          screenshots and logs go to $WEB_BUILD/test-web/
#   web/test/run.sh WEB_BUILD --look     screenshots at a phone's and a tablet's size, for a
#                                        person to look at, into $WEB_BUILD/look/
#   web/test/run.sh WEB_BUILD --bench [NATIVE_VELURIM]   the bucket tap and the first frame in
#                                        the browser beside the native app (bench_tap.js)
#   web/test/run.sh WEB_BUILD --bench-memory [--runs N]   the wasm heap over a ten-picture
#                                        session (bench_memory.js)
#   web/test/run.sh WEB_BUILD --bench-frame  the main thread's time a frame and touch to next
#                                        paint, beside their floors (bench_frame.js)
#   web/test/run.sh WEB_BUILD --bench-idle [SECONDS]     frames and CPU while the app is left
#                                        alone and while a stroke is drawn (bench/idle_frames_web.js)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web_build="$(cd "${1:-build-web}" && pwd)"
source "$here/modules.sh"

chromium="${CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ]; then
  echo "test-web: no chromium (scripts/setup-web.sh installs Debian's)" >&2
  exit 1
fi
if [ "${2:-}" = "--look" ]; then
  exec node "$here/look.js" --build "$web_build" --chromium "$chromium" --out "$web_build/look"
fi
if [ "${2:-}" = "--bench-memory" ]; then
  exec node "$here/bench_memory.js" --build "$web_build" --chromium "$chromium" "${@:3}"
fi
if [ "${2:-}" = "--bench-frame" ]; then
  exec node "$here/bench_frame.js" --build "$web_build" --chromium "$chromium"
fi
if [ "${2:-}" = "--bench" ]; then
  exec node "$here/bench_tap.js" --build "$web_build" --chromium "$chromium" \
    --native "${3:-build/app/velurim}"
fi
if [ "${2:-}" = "--bench-idle" ]; then
  exec node "$here/../../bench/idle_frames_web.js" --build "$web_build" --chromium "$chromium" \
    --seconds "${3:-10}" ${4:+--shot "$4"}
fi
exec node "$here/web_test.js" --build "$web_build" --chromium "$chromium" \
  --out "$web_build/test-web" "${@:2}"
