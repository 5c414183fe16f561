#!/usr/bin/env bash
# Installs what building, playing and testing the game need (Debian packages), and
# what the developer tools in tools/ use: Ninja for quick rebuilds (mutate.py), gdb and
# bc (start-stress.sh), ps (measure-present.sh, compare-wine.sh), git (worktrees).
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev
  libsdl2-dev libgl-dev libopenal-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-i686-dev mingw-w64-x86-64-dev
  xvfb xauth xdotool x11-utils imagemagick sox python3
  wine wine64 libxcomposite-dev
  ninja-build gdb bc procps git
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
