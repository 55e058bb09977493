#!/usr/bin/env bash
# Installs every Debian package the build, the content pipeline and the tests need.
# Runs apt-get only when something is missing, so a second call costs a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libbox2d-dev libtinyxml-dev libsqlite3-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libstb-dev libfreetype-dev zlib1g-dev libpng-dev libpixman-1-dev
  googletest libgtest-dev
  emscripten chromium dpkg-dev tcl
  libcairo2-dev fonts-comfortaa fonts-quicksand fonts-dejavu-core
  fluidsynth fluid-soundfont-gm vorbis-tools lame
  libx11-dev xvfb xdotool
  default-jdk-headless
  time strace
  clang-14 libclang-rt-14-dev
)
# The browser test's driver comes from npm; Debian's npm when the machine has none.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
