#!/bin/bash
# Velmora.scr under Wine on a desktop of two monitors (two_monitors.sh: A,
# 1920 x 1080 at 0, 0, the primary one; B, 1280 x 1024 at 1920, 0) whose
# root window is grey, so that a bare monitor shows:
#  - "/s" puts the saver window on A and one black cover over exactly B;
#    B shows nothing but black, and no pointer over it;
#  - a key pressed with the focus on the cover ends the saver, and so does
#    a move of the pointer over B.
# Wine's X11 driver is told to take its monitors from Xinerama, which the
# X server keeps in step with its RandR monitors: through RandR itself it
# finds one output only, and reports one monitor of the whole screen.
#
# Usage: wine_two_monitors.sh VELMORA.SCR HOST_TOOLS_DIR
# HOST_TOOLS_DIR holds the Linux build's x_cursor_image (build/tests).
set -o pipefail
scr=$(realpath "$1")
tools=$(realpath "$2")
. "$(dirname "$0")/../real/harness.sh"
. "$(dirname "$0")/../real/two_monitors.sh"
. "$(dirname "$0")/wine_session.sh"
require_commands xwd xwininfo xsetroot
[ -x "$tools/x_cursor_image" ] || die "$tools/x_cursor_image is missing: build the Linux tests first"

start_two_monitors
xsetroot -solid '#808080'
cd "$harness_work" || exit 1
make_prefix
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 ||
  die "cannot write the registry"
# The driver reads it as the prefix's server starts.
wineserver -k >/dev/null 2>&1
wineserver -w

# geometry WINDOW: "X,Y WIDTHxHEIGHT" on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x "," y " " w "x" h}'
}

# brightest AREA: the brightest channel of any pixel in AREA (as -crop
# takes it) of the screen, 0 to 255.
brightest() {
  xwd -root -silent >screen.xwd
  imagemagick convert screen.xwd -crop "$1" +repage -format '%[fx:int(255*maxima)]' info:
}

monitor_b=1280x1024+1920+0
[ "$(brightest "$monitor_b")" -gt 0 ] || die "monitor B shows black before the saver starts: cannot check"

xdotool mousemove 2500 500
sleep 0.2
read -r _ _ root_pointer < <("$tools/x_cursor_image") || die "cannot read the cursor image"
(( root_pointer > 0 )) || die "the X server shows no pointer over B before the saver: cannot check"

start_scr covered /s
wait_for_window '^Form1$' "$saver" || die "no saver window appeared"
saver_wid=$window_id
wait_for_window '^Velmora cover$' "$saver" || die "no cover appeared over monitor B"
cover_wid=$window_id
echo "saver window $(geometry "$saver_wid"), cover $(geometry "$cover_wid")"
[ "$(geometry "$saver_wid")" = "0,0 1920x1080" ] || fail "the saver window is not on monitor A"
[ "$(geometry "$cover_wid")" = "1920,0 1280x1024" ] || fail "the cover does not lie over monitor B"
covers=$(xdotool search --onlyvisible --name '^Velmora cover$' | wc -l)
[ "$covers" = 1 ] || fail "$covers covers show, not one"
sleep 1
shown=$(brightest "$monitor_b")
echo "brightest channel on monitor B under the saver: $shown"
[ "$shown" = 0 ] || fail "monitor B shows more than black under the saver"
read -r _ _ cover_pointer < <("$tools/x_cursor_image")
echo "pointer over the cover: $cover_pointer visible pixels"
[ "$cover_pointer" = 0 ] || fail "$cover_pointer pixels of the pointer show over the cover"

if focus "$cover_wid"; then
  echo "the X focus is on the cover"
else
  fail "the cover never took the X focus"
fi
xdotool key a
if wait_for_exit "$saver" 5; then
  [ "$exit_status" = 0 ] || fail "the saver ended with status $exit_status on a key"
else
  fail "a key on the cover did not end the saver"
fi

start_scr moving /s
wait_for_window '^Velmora cover$' "$saver" || die "no cover appeared for the move"
sleep 1
process_alive "$saver" || fail "the saver ended by itself"
xdotool mousemove 2501 500
if wait_for_exit "$saver" 5; then
  [ "$exit_status" = 0 ] || fail "the saver ended with status $exit_status on a move"
else
  fail "a pointer move over monitor B did not end the saver"
fi
finish "Velmora.scr on two monitors: the scene on A, B covered black, input on B ends it"
