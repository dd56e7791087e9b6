#!/usr/bin/env bash
# Without a display the program says so in one line on standard error and
# ends with status 1, instead of Qt's abort. Usage: startup_no_display.sh
# path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
source "$(dirname "$0")/harness.sh"
require_commands timeout
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A display number no X server listens on.
free=99
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free + 1)); done

check() {
  local what=$1
  shift
  local status=0 out="$harness_work/out" err="$harness_work/err"
  timeout 20 env "$@" "$VELMORA" /s >"$out" 2>"$err" || status=$?
  [[ "$status" == 1 ]] || die "$what: status $status, not 1"
  [[ "$(wc -l <"$err")" == 1 ]] || die "$what: not one line: $(cat "$err")"
  grep -q '^velmora: .*display' "$err" || die "$what: the line does not name the display: $(cat "$err")"
  [[ ! -s "$out" ]] || die "$what: wrote to standard output"
}

check "no DISPLAY" -u DISPLAY
check "a display nobody serves" DISPLAY=":$free"
check "the X platform asked for by name" -u DISPLAY QT_QPA_PLATFORM=xcb
finish "without a display one line and status 1"
