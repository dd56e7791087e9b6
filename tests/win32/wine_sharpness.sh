#!/bin/bash
# Velmora.scr under Wine on a 1920 x 1080 X server draws the figure as
# sharp as the Linux build does there: in a screenshot of each at a faked
# 10:35:20 (no chime, the head still, so only the background is drawn
# where it is measured), sharpness_check's mean difference from the ray
# marcher's own render at the drawn size may exceed the Linux build's by a
# tenth of it at most.
#
# Usage: wine_sharpness.sh VELMORA.SCR LINUX_VELMORA HOST_TOOLS_DIR
# HOST_TOOLS_DIR holds the Linux build's sharpness_check (build/tests).
set -o pipefail
scr=$(realpath "$1")
VELMORA=$(realpath "$2")
tools=$(realpath "$3")
. "$(dirname "$0")/../real/harness.sh"
. "$(dirname "$0")/../real/saver_x_session.sh"
. "$(dirname "$0")/wine_session.sh"
require_commands xwd
[ -x "$tools/sharpness_check" ] || die "$tools/sharpness_check is missing: build the Linux tests first"

start_x_server 1920x1080
cd "$harness_work" || exit 1
make_prefix

# difference NAME: the screenshot's difference from the render, as
# sharpness_check prints it, from a shot taken once the saver has drawn.
difference() {
  sleep 2
  process_alive "$saver" || die "the saver ($1) ended by itself"
  screenshot "$1.xwd"
  imagemagick convert "$1.xwd" "$1.png" || die "cannot convert the screenshot of $1"
  QT_QPA_PLATFORM=offscreen "$tools/sharpness_check" "$1.png" >"$1.txt" 2>"$1.check.err"
  show_on_failure "$harness_work/$1.check.err"
  cat "$1.txt" >&2
  sed -n 's/.*: screenshot \([0-9.]*\),.*/\1/p' "$1.txt"
}

write_settings "[settings]" "4=0"
start_saver_at "$(date -u +%F) 10:35:20" linux /s
wait_for_saver_window
linux=$(difference linux)
stop_processes "$saver"

wine reg add 'HKCU\Software\Velmora\settings' /v 4 /t REG_SZ /d 0 /f >/dev/null 2>&1 ||
  die "cannot write the registry"
start_scr_at windows "$(date -u +%F) 10:35:20" /s
wait_for_window '^Form1$' "$saver" || die "no saver window appeared under Wine"
windows=$(difference windows)
stop_processes "$saver"

[ -n "$linux" ] && [ -n "$windows" ] || die "sharpness_check gave no figure"
echo "difference from the render at 1920 x 1080: Linux $linux, Velmora.scr $windows"
awk -v l="$linux" -v w="$windows" 'BEGIN { exit !(w <= 1.1 * l) }' ||
  fail "Velmora.scr's figure differs from the render by $windows, more than a tenth above Linux's $linux"
finish "Velmora.scr at 1920 x 1080 is as sharp as the Linux build"
