#!/usr/bin/env bash
# "/s" on two monitors: the scene is laid out on the primary one (the hand
# markers of 10:35:20 where the layout puts them on 1920 x 1080), the other
# is covered black (on a white desktop), and a one-pixel move or a key with
# the pointer over the second one ends the saver. A monitor that goes while
# the saver runs is let go, one that comes is covered.
# Usage: standalone_monitors.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 SCENE_PLACES=$3 MARKER_PLACE_CHECK=$4
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"
source "$(dirname "$0")/two_monitors.sh"
require_commands xsetroot

start_two_monitors
xsetroot -solid white
write_settings "[settings]" "4=0"

# brightest AREA: the brightest value in that area of the last screenshot
# (0 black, 65535 white).
brightest() {
  imagemagick convert "$harness_work/shot.png" -crop "$1" -format '%[max]' info:
}

# is_black AREA: waits up to five seconds for the area to turn black.
turns_black() {
  for _ in $(seq 20); do
    screenshot "$harness_work/shot.xwd"
    imagemagick convert "$harness_work/shot.xwd" "$harness_work/shot.png"
    [ "$(brightest "$1")" = 0 ] && return 0
    sleep 0.25
  done
  return 1
}

xdotool mousemove 2500 500
start_saver_at "2026-12-22 10:35:20" saver /s
markers_in_place 1920 1080 10:35:20 0 0 || die "the primary monitor does not show the scene of 10:35:20"
turns_black 1280x1024+1920+0 || fail "monitor B is not covered black"
[ "$(brightest 1280x56+1920+1024)" = 0 ] && fail "the strip under B, on no monitor, was covered too"
sleep 0.5
process_alive "$saver" || die "the saver ended by itself with the pointer over B"
xdotool mousemove_relative 1 0
wait_for_exit "$saver" 5 && [ "$exit_status" = 0 ] ||
  die "a one-pixel move over B left the saver $exit_status"

start_saver key /s
wait_for_saver_window
turns_black 1280x1024+1920+0 || fail "monitor B is not covered black the second time"
sleep 0.5
xdotool key a
wait_for_exit "$saver" 5 && [ "$exit_status" = 0 ] ||
  die "a key with the pointer over B left the saver $exit_status"

start_saver changes /s
wait_for_saver_window
turns_black 1280x1024+1920+0 || fail "monitor B is not covered black the third time"
xrandr --delmonitor B
sleep 1
screenshot "$harness_work/shot.xwd"
imagemagick convert "$harness_work/shot.xwd" "$harness_work/shot.png"
[ "$(brightest 1280x1024+1920+0)" = 0 ] && fail "the cover of monitor B stayed after B went"
xrandr --setmonitor C 640/169x480/127+1920+0 none
turns_black 640x480+1920+0 || fail "monitor C, added while the saver runs, is not covered"
[ "$(brightest 640x544+1920+480)" = 0 ] && fail "more than monitor C was covered"
process_alive "$saver" || die "the saver ended while monitors came and went"
finish "the primary monitor shows the scene, the others are covered and end it"
