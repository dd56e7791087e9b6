#!/usr/bin/env bash
# Without a display the program says so in one line on standard error and
# ends with status 1, instead of Qt's abort. Usage: startup_no_display.sh
# path/to/velmora
set -euo pipefail
VELMORA=${1:?usage: $0 path/to/velmora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export HOME=$work XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number no X server listens on.
free=99
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free + 1)); done

check() {
  local what=$1
  shift
  local status=0
  timeout 20 env "$@" "$VELMORA" /s >"$work/out" 2>"$work/err" || status=$?
  [[ "$status" == 1 ]] || fail "$what: status $status, not 1"
  [[ "$(wc -l <"$work/err")" == 1 ]] || fail "$what: not one line: $(cat "$work/err")"
  grep -q '^velmora: .*display' "$work/err" || fail "$what: the line does not name the display: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$what: wrote to standard output"
}

check "no DISPLAY" -u DISPLAY
check "a display nobody serves" DISPLAY=":$free"
check "the X platform asked for by name" -u DISPLAY QT_QPA_PLATFORM=xcb
echo "PASS: without a display one line and status 1"
