#!/usr/bin/env bash
# Installs what the browser build and its tests need: Debian's emscripten, chromium, node/npm,
# and the tools to fetch and build the C libraries' Debian source packages. Idempotent: when
# everything is present it only runs dpkg-query and exits.
set -euo pipefail

packages=(
  emscripten binaryen chromium python3
  dpkg-dev cmake make pkg-config xz-utils
  fonts-sil-andika
)
# node and npm may come from another packaging of node (whose npm conflicts with Debian's):
# only ask for Debian's when the commands are missing.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Other setups on the same machine may run apt at the same time: one at a time, by this lock.
apt_lock=()
command -v flock >/dev/null && apt_lock=(flock /tmp/apt.lock)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The libraries are built from Debian's own source packages, so the source lines must be on for
# the archives that are already configured (deb822 files and one-line lists alike).
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "setup-web: enabling source packages for the configured archives"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    "${sudo_cmd[@]}" sed -i -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$f"
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/velurim-src.list >/dev/null
  fi
  need_update=1
fi

if [ ${#missing[@]} -ne 0 ] || [ $need_update -eq 1 ]; then
  "${apt_lock[@]}" "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  "${apt_lock[@]}" "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
fi
