#!/usr/bin/env bash
# Cross-builds the Windows screen saver build-windows/Velmora.scr on Debian 12
# with mingw-w64 (x86_64, posix threads, -static: one file, no DLL beside
# it), installing the Debian packages it needs that are missing.
# Usage: scripts/build-windows.sh [--tests]
# With --tests it also installs Wine and builds the Windows tests, which
# `ctest --test-dir build-windows` runs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

program_packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix
  gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
# GoogleTest's sources (built for Windows) and Wine to run the tests.
test_packages=(libgtest-dev wine wine64)

wanted=("${program_packages[@]}")
[[ "${1:-}" == "--tests" ]] && wanted+=("${test_packages[@]}")

. scripts/install-missing.sh
install_missing "${wanted[@]}"

if [[ "${1:-}" == "--tests" ]]; then
  tests=ON
else
  tests=OFF
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake \
  -DVELMORA_BUILD_TESTS=$tests >/dev/null
cmake --build build-windows
echo "Built $(pwd)/build-windows/Velmora.scr"
