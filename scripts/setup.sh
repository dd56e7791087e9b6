#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs that are missing, then
# configures and builds it in build/.  Usage: scripts/setup.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev
  libmpg123-dev libmp3lame-dev libgtest-dev libbenchmark-dev libx11-dev
  fonts-dejavu-core)
test_packages=(xvfb xauth pulseaudio pulseaudio-utils sox imagemagick xdotool
  x11-utils x11-apps faketime libfaketime strace)

wanted=("${build_packages[@]}")
[[ "${1:-}" == "--tests" ]] && wanted+=("${test_packages[@]}")

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
