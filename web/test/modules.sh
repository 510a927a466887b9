# Sourced by run.sh and lint.sh: the npm packages of package-lock.json (puppeteer-core, eslint,
# prettier), installed once into the cache beside the web libraries, outside the clone, in a
# folder named for the lock's contents; sets `modules` to it and NODE_PATH to its node_modules.
# Nothing installed here downloads a browser (--ignore-scripts).
cache="${VELURIM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velurim-web}"
key="$(cat "$here/package.json" "$here/package-lock.json" | sha256sum | cut -c1-12)"
modules="$cache/npm-$key"
mkdir -p "$cache"
# One install at a time (a lint and a browser test started together share the folder).
(
  flock 9
  if [ ! -f "$modules/installed" ]; then
    echo "web: installing the npm packages of web/test/package-lock.json into $modules (once)"
    rm -rf "$modules"
    mkdir -p "$modules"
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    touch "$modules/installed"
  fi
) 9>"$modules.lock"
export NODE_PATH="$modules/node_modules"
