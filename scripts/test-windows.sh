#!/usr/bin/env bash
# The Windows build's tests on Debian 12: cross-builds Velmora.scr and its
# tests (scripts/build-windows.sh --tests) and runs them under Wine with
# ctest: the logic's virtual-runtime tests and the day's digest, the
# resources read back from the .scr, its import list, and the behaviour of
# the saver under Wine on Xvfb (tests/win32/wine_behaviour.sh, which makes
# its own prefix). The Wine prefix of the other tests is made here, in a
# folder of its own, and removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-windows.sh --tests

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-windows-tests.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display for these: nothing here opens a window.
unset DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1

ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
