#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs that are missing, then
# configures and builds it. Usage: scripts/setup.sh [--tests | --sanitize]
# Without an option only the program itself is built, in build/, and only
# the packages it needs are installed (its runtime's: Qt 6, libmpg123 and
# libpulse);
# --tests adds the test, tool and bench packages and builds everything
# there. --sanitize installs the same and builds everything again with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/, the fuzz targets too.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$#:$mode" in
  0: | 1:--tests | 1:--sanitize) ;;
  *) echo "usage: scripts/setup.sh [--tests | --sanitize]" >&2; exit 2 ;;
esac

program_packages=(cmake ninja-build g++ pkg-config qt6-base-dev
  libmpg123-dev libpulse-dev libxcb1-dev fonts-dejavu-core
  libxcb-render0-dev libxcb-render-util0-dev libxcb-shm0-dev libxcb-randr0-dev
  libxcb-xfixes0-dev libxcb-xrm-dev libjpeg62-turbo-dev libpixman-1-dev)
# The tests, the asset tool (LAME, libjpeg) and the benches, the real
# servers and tools the tests run the program against, and clang for the
# sanitizer build and its fuzz targets.
test_packages=(libgtest-dev libbenchmark-dev libmp3lame-dev libjpeg-dev libx11-dev libxfixes-dev
  libxcb-res0-dev
  xvfb xauth pulseaudio pulseaudio-utils sox imagemagick xdotool
  x11-utils x11-apps faketime libfaketime strace tzdata xscreensaver x11-xserver-utils
  mate-screensaver dbus-daemon libglib2.0-bin dconf-gsettings-backend
  dpkg-dev lintian devscripts desktop-file-utils libxml2-utils groff-base clang libclang-rt-14-dev)

wanted=("${program_packages[@]}")
[[ -n "$mode" ]] && wanted+=("${test_packages[@]}")

. scripts/install-missing.sh
install_missing "${wanted[@]}"

case "$mode" in
  "")
    folder=build extras=OFF compiler=() ;;
  --tests)
    folder=build extras=ON compiler=() ;;
  --sanitize)
    folder=build-sanitize extras=ON compiler=(-DCMAKE_CXX_COMPILER=clang++ -DVELMORA_SANITIZE=ON) ;;
esac
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_RUNTIME=x11 \
  "${compiler[@]}" \
  -DVELMORA_BUILD_TESTS=$extras -DVELMORA_BUILD_TOOLS=$extras -DVELMORA_BUILD_BENCH=$extras >/dev/null
cmake --build "$folder"
