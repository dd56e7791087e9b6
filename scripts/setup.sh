#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs that are missing, then
# configures and builds it in build/.  Usage: scripts/setup.sh [--tests]
# Without --tests only the program itself is built, and only the packages
# it needs are installed (its runtime's: Qt 6 and libmpg123); --tests adds
# the test, tool and bench packages and builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=no
case $# in
  0) ;;
  1) [[ $1 == --tests ]] || { echo "setup.sh: unknown argument $1; usage: scripts/setup.sh [--tests]" >&2; exit 2; }
     with_tests=yes ;;
  *) echo "usage: scripts/setup.sh [--tests]" >&2; exit 2 ;;
esac

program_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev
  libmpg123-dev libxcb1-dev fonts-dejavu-core)
# The tests, the asset tool (LAME, libjpeg) and the benches, and the real
# servers and tools the tests run the program against.
test_packages=(libgtest-dev libbenchmark-dev libmp3lame-dev libjpeg-dev libx11-dev libxfixes-dev
  xvfb xauth pulseaudio pulseaudio-utils sox imagemagick xdotool
  x11-utils x11-apps faketime libfaketime strace tzdata xscreensaver x11-xserver-utils
  dpkg-dev lintian desktop-file-utils libxml2-utils groff-base)

wanted=("${program_packages[@]}")
[[ $with_tests == yes ]] && wanted+=("${test_packages[@]}")

. scripts/install-missing.sh
install_missing "${wanted[@]}"

if [[ $with_tests == yes ]]; then
  extras=ON
else
  extras=OFF
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_RUNTIME=qt \
  -DVELMORA_BUILD_TESTS=$extras -DVELMORA_BUILD_TOOLS=$extras -DVELMORA_BUILD_BENCH=$extras >/dev/null
cmake --build build
