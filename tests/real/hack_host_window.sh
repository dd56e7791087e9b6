#!/usr/bin/env bash
# The saver as a hack inside a stand-in for the daemon's window, 700 x 400
# (the size of the settings preview): the scene is laid out for that window
# (every hand marker of 10:35:20 where the layout puts it), shows no pointer,
# follows the window when it is resized to 1280 x 720, maps no window of its
# own on the screen, is not ended by keys or pointer moves (they are the
# daemon's), and ends with status 0 when the window is destroyed. With
# -root alone it lays the scene out for the whole screen, and the desktop
# still shows its pointer after it.
# Usage: hack_host_window.sh VELMORA STAND_IN_HOST SCENE_PLACES MARKER_PLACE_CHECK
set -uo pipefail
VELMORA=$1 STAND_IN_HOST=$2 SCENE_PLACES=$3 MARKER_PLACE_CHECK=$4
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/saver_x_session.sh"
source "$(dirname "$0")/hack_session.sh"

require_commands import
# The server also keeps its screen in a file, with the pointer drawn in.
start_x_server 1600x1000 "$harness_work/fb"
write_settings "[settings]" "4=0"
watch_maps
start_host 700 400 100 50
# The stand-in shows the server's own pointer: the check below can see one.
xdotool mousemove 450 250
[ "$(pointer_pixels "$harness_work/fb")" -gt 0 ] ||
  die "the pointer does not show over the stand-in window: cannot check"
# No '@': the clock stands still, every tick samples 10:35:20 again.
start_saver_at "2026-12-22 10:35:20" hack --window-id "$host_id"
markers_in_place 700 400 10:35:20 100 50 || die "the scene is not laid out for the 700 x 400 window"
[ "$(maps_seen)" = 1 ] || fail "the hack mapped $(($(maps_seen) - 1)) windows of its own on the screen"
outside=$(imagemagick convert "$harness_work/shot.png" -crop 1600x50+0+0 -format '%[max]' info:)
[ "$outside" = 0 ] || fail "the hack drew outside its window"
xdotool mousemove 451 250
shown=$(pointer_pixels "$harness_work/fb")
[ "$shown" = 0 ] || fail "$shown pixels of a pointer show over the hack"

xdotool mousemove 400 300
xdotool mousemove_relative 20 20
xdotool key a
sleep 1
process_alive "$saver" || die "a key or a pointer move ended the hack"

xdotool windowsize "$host_id" 1280 720
markers_in_place 1280 720 10:35:20 100 50 || die "the scene did not follow the window to 1280 x 720"

kill "$host_pid"
wait_for_exit "$saver" 5 && [ "$exit_status" = 0 ] ||
  die "with its window destroyed the hack ended with $exit_status, not 0"

start_saver_at "2026-12-22 10:35:20" root -root
markers_in_place 1600 1000 10:35:20 0 0 || fail "with -root the scene is not laid out for the screen"
kill -TERM "$saver"
wait_for_exit "$saver" 5 && [ "$exit_status" = $((128 + $(kill -l TERM))) ] ||
  fail "-root ended with $exit_status on SIGTERM, not by the signal"
# The desktop keeps its pointer: nothing the hack left on the root hides it.
xdotool mousemove 800 500
[ "$(pointer_pixels "$harness_work/fb")" -gt 0 ] || fail "after -root the desktop shows no pointer"
finish "laid out for its window, resized with it, input left alone, ended with it"
